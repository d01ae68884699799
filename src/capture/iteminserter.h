#pragma once

#include "repository/opresult.h"

#include <QString>
#include <cstdint>

namespace quorvo {

struct CaptureContext;
class ItemTable;

// What AddItem did with a content.
enum class AddItemOutcome {
    Added,     // a new row, now the current row
    Excluded,  // the source program is in AppsNotToStore; nothing was done
    NoCaption, // the content gave no caption; no row
    TooLarge,  // above what one item can hold; the user was told, no row
};

struct AddItemResult
{
    OpResult result; // a failure of the limits; the content was not stored
    AddItemOutcome outcome = AddItemOutcome::NoCaption;
};

// Where an item comes from: a copy the clipboard watcher saw, or the program itself (its
// own FAQ link), which names Quorvo as the source program and no source window.
enum class ItemOrigin { Clipboard, Program };

// The one way a captured content becomes an item: source program and window, exclusion,
// limits, caption and size by kind, then the row is appended and saved. captionOrPath is
// the caption of a rich-text item, or for the file kinds the path to measure (a bare name is
// taken in DataFolder).
AddItemResult AddItem(CaptureContext &ctx, const QString &content, std::int32_t kind,
                      const QString &captionOrPath, bool focusAfter,
                      ItemOrigin origin = ItemOrigin::Clipboard);

// The clipboard owner's executable name; the program's own when the clipboard has no owner
// that can be named.
QString SourceApplicationName(CaptureContext &ctx);
// The foreground window's title, trimmed.
QString ForegroundWindowTitle(CaptureContext &ctx);

// Whether some row's content equals text exactly; that row (the first in storage order)
// becomes current. Otherwise the current row stays.
bool FindItemByContent(ItemTable &table, const QString &text);

// Marks the current row used: LastUsed now, TimesUsed + 1, saved; with showAsLastCopied
// the "Last copied:" list shows it. Nothing when there is no current row.
void TouchCurrentItem(CaptureContext &ctx, bool showAsLastCopied);

// The address of the vendor's FAQ page.
QString FaqAddress();
// When the table holds exactly one row: adds the FAQ page as a link item and focuses the
// first row.
OpResult AddFaqItemOnFirst(CaptureContext &ctx);

} // namespace quorvo
