#pragma once

#include "repository/itemrecord.h"

#include <vector>

namespace quorvo {

struct AppState;
struct Folders;

// What deleted items leave of themselves outside the item table and their content files:
// their kept versions, the unpacked copies made to preview or copy them back, the preview's
// work files and a document's converted form, and their own pictures in the icon list.
// Removed once their rows are gone, so that nothing of a deleted item stays in the data
// folder after the next checkpoint has folded the journal's earlier records away.
void ForgetItemTraces(AppState &state, const std::vector<ItemRecord> &gone);

// Removes the preview's work files ("playable.html", "hItem.html", "hItem1.html") from
// SettingsFolder: they hold the page of the item last previewed.
void DeletePreviewWorkFiles(const Folders &folders);

} // namespace quorvo
