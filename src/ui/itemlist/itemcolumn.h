#pragma once

#include "repository/itemrecord.h"

#include <QString>

namespace quorvo {

// The columns of the item views, in the table view's designed order. The item model serves
// one column per entry; fields that no view shows (`TheContent`, `TimesUsed`, `EventType`)
// have none.
enum ItemColumn : int {
    colContentType,
    colProtected,
    colCaption,
    colCopiedFrom,
    colApplicationName,
    colLastUsed,
    colGroup,
    colItemSize,
    colWithReminder,
    colFavorite,
    colID,
    colReminderDate,
    ItemColumnCount
};

// What the views need to know about a column.
struct ItemColumnInfo
{
    const char *caption; // header caption, before translation
    int width;           // designed width in pixels
    bool fixedWidth;     // the user cannot resize it
    bool customizable;   // offered in the column menu (hidden ones are not)
    bool groupable;
    bool filterable; // has a filter drop-down
    bool iconOnly;   // shows a picture, no text
};

const ItemColumnInfo &columnInfo(int column);

// Does the column hold a date, grouped relative to today?
constexpr bool isDateColumn(int column)
{
    return column == colLastUsed || column == colReminderDate;
}

} // namespace quorvo
