#pragma once

#include "core/clock.h"
#include "core/folders.h"
#include "core/librarytexts.h"
#include "core/prompter.h"
#include "core/settingsstore.h"

#include <memory>

namespace quorvo {

// What the application core shares with every subsystem: the folder globals, the global
// settings store and the seams to the person and the clock. The application state of the
// upper layers extends it; tests build one over a temporary folder.
struct CoreContext
{
    Folders folders;
    // The global `Settings`; created empty at start, destroyed at shutdown after the last
    // save. Code that may run after that checks it before writing.
    std::unique_ptr<SettingsStore> Settings = std::make_unique<SettingsStore>();
    Prompter *prompter = nullptr;
    const Clock *clock = nullptr;
    // The grid, filter and date editors' texts, translated after the main window.
    LibraryTexts libraryTexts;
};

} // namespace quorvo
