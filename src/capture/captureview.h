#pragma once

#include <QImage>
#include <QString>

namespace quorvo {

// What the capture logic asks of the main window and its views. The main window gives the
// real one; tests record the calls.
class CaptureView
{
public:
    virtual ~CaptureView() = default;

    // The "Active" switch: while it is off the clipboard is not captured.
    virtual bool captureActive() const = 0;
    // The "Last copied:" list: cleared, then one entry with the caption and the picture of
    // the content type; or only cleared.
    virtual void showLastCopied(const QString &caption, int contentType) = 0;
    virtual void clearLastCopied() = 0;
    // Before a row is added: the table view's selection is cleared.
    virtual void clearSelection() = 0;
    // The preview of the focused item is rebuilt.
    virtual void RefreshFocusedItem() = 0;
    // After a handled change: the card view focuses its first card, the table view selects
    // only the focused row.
    virtual void focusCapturedItem() = 0;
    virtual void FocusFirstRecord() = 0;
    virtual void RefreshQuickLists() = 0;
    // The application's windows are restored and brought to the front (before a question).
    virtual void restoreAndRaise() = 0;
    // A notification that stays while files are copied, and the busy cursor with it.
    virtual void showProgress(const QString &text) = 0;
    virtual void closeProgress() = 0;
    // The main window's preview picture shows a picture taken from the clipboard.
    virtual void showClipboardPicture(const QImage &picture) = 0;
    // The status line of the main window says text.
    virtual void showStatus(const QString &text) = 0;
};

} // namespace quorvo
