#pragma once

#include "core/librarytexts.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace quorvo {

class ItemModel;

// One condition of the table view's filter, picked from a column's filter drop-down.
struct ColumnCondition
{
    enum class Kind { Blanks, NonBlanks, Value, DateRange };
    Kind kind = Kind::Value;
    // Value: the cell's display text; in a date column the day, as an ISO date.
    QString value;
    // DateRange: which of the relative ranges.
    LibraryText range = LibraryText::RangeToday;

    bool operator==(const ColumnCondition &) const = default;

    // Does the value in column of the item at the item table's row meet the condition, seen
    // on today?
    bool accepts(int column, int row, const ItemModel &model, const QDate &today,
                 Qt::DayOfWeek firstDayOfWeek) const;
};

// An entry of a filter drop-down; no condition stands for "(All)".
struct ColumnFilterEntry
{
    QString text;
    std::optional<ColumnCondition> condition;
};

// The entries of a column's drop-down: "(All)", "(Blanks)", "(NonBlanks)", for a date column
// the ranges that lie in the past or include today (none that lies in the future), then the
// column's values in order, at most maxValues of them.
QList<ColumnFilterEntry> columnFilterEntries(int column, const ItemModel &model,
                                             const LibraryTexts &texts, int maxValues = 200);

} // namespace quorvo
