#pragma once

namespace quorvo {

struct AppState;

// What LoadProgramData did, for the window parts that follow the table.
struct ProgramDataResult
{
    bool folderChanged = false; // DataFolder moved to the configured working folder
    bool tableReloaded = false; // the item table and what derives from it were reloaded
};

// Loads the settings of the local data folder, follows a configured working folder that
// exists and holds a "VelmoraSettings" subfolder (its settings then replace the local ones
// when it has a settings file), and reloads the item table when asked or when the folder
// changed. Shows the busy cursor meanwhile.
ProgramDataResult LoadProgramData(AppState &state, bool reloadTable);

} // namespace quorvo
