#pragma once

#include "core/corecontext.h"
#include "repository/iconlist.h"
#include "repository/itemtable.h"
#include "repository/repositorysaver.h"

#include <functional>
#include <mutex>

namespace quorvo {

// The application's shared state, passed by reference to every subsystem: what the main
// window and the globals hold (folder globals, Settings, the item table, the icon list and
// the flags that keep re-entry harmless).
struct AppState : CoreContext
{
    // Wires the item table's after-post and after-delete hooks to the saver.
    AppState();
    AppState(const AppState &) = delete;
    AppState &operator=(const AppState &) = delete;

    ItemTable cdsClipboardData;          // the item table
    IconList icons;                      // the pictures `ContentType` indexes
    std::recursive_mutex RepositoryLock; // taken by LoadRepository and SaveRepository
    // Set when the repository file could neither be read nor moved aside: saving would
    // destroy it, so nothing is saved until a load succeeds.
    bool RepositoryReadOnly = false;
    // How SaveRepository waits between attempts; empty: the thread sleeps.
    std::function<void(int milliseconds)> SaveRetryWait;
    // Saves the item table's changes (journal, checkpoints); after the table, so that it
    // goes first.
    RepositorySaver Saver{*this};

    bool CopyFromWithin = false; // the program itself is writing the clipboard
    bool UpdateHKMenu = false;   // the hot-key menu must be rebuilt
    // The picture or HTML item copy back has just put on the clipboard, 0 for none: the
    // watcher cannot tell it by its content, which comes back re-encoded (a picture) or
    // rebuilt (the HTML block), and marks this item used instead.
    std::int32_t ItemCopiedBack = 0;
    int fCurrentSelectedRow = -1; // row whose preview is shown; -1 forces a rebuild
    bool fCloseForUpdate = false; // the next close needs no confirmation
    bool VersionChecked = false;
    int UpdateRetries = 0;
    int fCurrentDay = 0;
};

} // namespace quorvo
