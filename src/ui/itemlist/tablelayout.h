#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

namespace quorvo {

// The arrangement of the table view that "Save Layout" keeps: column order, widths, hidden
// columns, grouping and sorting. The bytes are what the repository stores in
// DataLayout.stm; data that is not such a layout (a damaged or foreign file) is refused.
struct TableLayout
{
    QList<int> order;            // logical columns in visual order, all of them
    QList<int> widths;           // per logical column
    QList<bool> hidden;          // per logical column
    QList<int> grouping;         // grouped columns, outermost first
    QList<bool> groupDescending; // per grouped column
    int sortColumn = -1;
    bool sortDescending = false;

    bool operator==(const TableLayout &) const = default;

    QByteArray toBytes() const;
    static std::optional<TableLayout> fromBytes(const QByteArray &bytes);
};

} // namespace quorvo
