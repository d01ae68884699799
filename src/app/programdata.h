#pragma once

#include <QString>
#include <functional>

namespace quorvo {

struct AppState;

// What LoadProgramData did, for the window parts that follow the table.
struct ProgramDataResult
{
    bool folderChanged = false; // DataFolder moved to the configured working folder
    bool tableReloaded = false; // the item table and what derives from it were reloaded
    // The working folder that was not switched to because another program uses it, and
    // what holds it; the table was not loaded then.
    QString refusedFolder;
    QString holder;
};

// Takes the data folder whose settings folder is given for this program, before anything
// of it is read or written; false, with what holds it in *holder, when another program has
// it.
using FolderClaim = std::function<bool(const QString &settingsFolder, QString *holder)>;

// Loads the settings of the local data folder, follows a configured working folder that
// exists, holds a "VelmoraSettings" subfolder and can be claimed (its settings then replace
// the local ones when it has a settings file), and reloads the item table when asked or
// when the folder changed. Shows the busy cursor meanwhile.
ProgramDataResult LoadProgramData(AppState &state, bool reloadTable,
                                  const FolderClaim &claim = {});

} // namespace quorvo
