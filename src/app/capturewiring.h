#pragma once

#include "capture/capturecontext.h"
#include "capture/captureview.h"
#include "platform/clipboardreader.h"
#include "platform/mediasoundplayer.h"
#include "platform/windowinfo.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace quorvo {

struct AppState;
class ClipboardWatcher;
class NotificationWindow;
class TfrmMain;

// Joins the capture logic to the main window: the clipboard watcher (owned by the window),
// files dropped on the window, the "Add Image Item" command and the "Last copied:" list.
// What the item views and quick lists do after a capture reaches them through the signals.
class CaptureWiring final : public QObject, public CaptureView
{
    Q_OBJECT

public:
    CaptureWiring(AppState &state, TfrmMain &frmMain);
    ~CaptureWiring() override;

    // Leaves the clipboard: no change is handled after this.
    void stop();
    // A clipboard change or a drop is being handled (captureSettled() follows its end).
    bool handlingChange() const;
    CaptureContext &context() { return m_ctx; }

    // The "Add Image Item" command.
    void dxNavBar1AddImageClick();

    bool captureActive() const override;
    void showLastCopied(const QString &caption, int contentType) override;
    void clearLastCopied() override;
    void clearSelection() override { Q_EMIT selectionClearRequested(); }
    void RefreshFocusedItem() override { Q_EMIT focusedItemRefreshRequested(); }
    void focusCapturedItem() override { Q_EMIT capturedItemFocusRequested(); }
    void FocusFirstRecord() override { Q_EMIT firstRecordFocusRequested(); }
    void RefreshQuickLists() override { Q_EMIT quickListsRefreshRequested(); }
    void restoreAndRaise() override;
    void showProgress(const QString &text) override;
    void closeProgress() override;
    void showClipboardPicture(const QImage &picture) override
    {
        Q_EMIT clipboardPictureShown(picture);
    }
    void showStatus(const QString &text) override;

Q_SIGNALS:
    void selectionClearRequested();
    void focusedItemRefreshRequested();
    void capturedItemFocusRequested();
    void firstRecordFocusRequested();
    void quickListsRefreshRequested();
    void captureSettled();
    void clipboardPictureShown(const QImage &picture);
    // "Add Image Item" has made its picture the current item: copy it back, without the
    // table view's test for a focused data row.
    void storedImageCopyRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Said once, at the start, where the desktop hides the clipboard from programs in the
    // background (GNOME under Wayland): in the status line and as a notification.
    void tellClipboardNotWatched();

    AppState &m_state;
    TfrmMain &m_frmMain;
    std::unique_ptr<ClipboardReader> m_clipboard;
    std::unique_ptr<WindowInfo> m_windowInfo;
    MediaSoundPlayer m_sound;
    CaptureContext m_ctx;
    QPointer<ClipboardWatcher> m_watcher; // a child of the main window
    QPointer<NotificationWindow> m_progress;
    bool m_dropping = false;
};

} // namespace quorvo
