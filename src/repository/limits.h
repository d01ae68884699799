#pragma once

#include "repository/opresult.h"

namespace quorvo {

struct AppState;

// Makes room for one more item under "LimitItems" and "LimitKB": removes the items used
// longest ago that are not protected, content first, one at a time (each deletion saved),
// until the limits hold or only protected items are left. Fails, keeping what was removed
// so far, when an item's content cannot be removed.
OpResult CheckLimits(AppState &state);

// Removes at start-up the unprotected items last used before midnight "OlderThanDays" days
// before today, content first, and saves the repository once. Values of 0 or less keep
// every item. Fails like CheckLimits; the deletions made are saved also then.
OpResult DeleteOldItems(AppState &state);

} // namespace quorvo
