#pragma once

#include "repository/opresult.h"

#include <QByteArray>
#include <optional>

namespace quorvo {

struct CoreContext;

inline constexpr char GridLayoutFileName[] = "DataLayout.stm";

// The table view's layout (columns, order, widths, grouping, sorting, filter, summaries) as
// the view records it; this layer keeps it without looking inside. Stored enciphered in
// SettingsFolder + DataLayout.stm through a temporary file. A failure comes back.
OpResult SaveGridLayout(const CoreContext &ctx, const QByteArray &layout);

// The stored layout; nullopt when the file is missing or not a layout (the designed layout
// then stays).
std::optional<QByteArray> LoadGridLayout(const CoreContext &ctx);

} // namespace quorvo
