#pragma once

#include "core/corecontext.h"
#include "repository/itemtable.h"

#include <mutex>

namespace quorvo {

// The application's shared state, passed by reference to every subsystem: what the main
// window and the globals hold (folder globals, Settings, the item table, the icon list and
// the flags that keep re-entry harmless).
struct AppState : CoreContext
{
    ItemTable cdsClipboardData;                // the item table
    std::recursive_mutex RepositoryLock;       // taken by LoadRepository and SaveRepository

    bool CopyFromWithin = false;     // the program itself is writing the clipboard
    bool UpdateHKMenu = false;       // the hot-key menu must be rebuilt
    int fCurrentSelectedRow = -1;    // row whose preview is shown; -1 forces a rebuild
    bool fCloseForUpdate = false;    // the next close needs no confirmation
    bool VersionChecked = false;
    int UpdateRetries = 0;
    int fCurrentDay = 0;
};

} // namespace quorvo
