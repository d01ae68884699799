#include "ui/itemlist/itemcolumn.h"

#include <array>

namespace quorvo {

namespace {

// Widths of the fixed columns are the least that shows their content; the text columns get
// room for a typical entry and can be resized.
constexpr std::array<ItemColumnInfo, ItemColumnCount> Columns{{
    {"*", 31, true, true, true, false, true},
    {"Protected", 60, true, true, true, false, true},
    {"Caption", 220, false, true, true, true, false},
    {"Copied From", 150, false, true, true, true, false},
    {"Application Name", 120, false, true, true, true, false},
    {"Last Used", 110, true, true, true, true, false},
    {"Group", 90, false, true, true, true, false},
    {"Size (KB)", 66, true, true, false, true, false},
    {"Reminder", 68, true, true, true, true, true},
    {"Favorite", 60, true, true, true, true, true},
    {"ID", 50, false, false, false, false, false},
    {"Reminder Date", 110, false, false, false, false, false},
}};

} // namespace

const ItemColumnInfo &columnInfo(int column)
{
    return Columns.at(static_cast<size_t>(column));
}

} // namespace quorvo
