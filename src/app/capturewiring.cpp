#include "app/capturewiring.h"

#include "capture/clipboardwatcher.h"
#include "capture/filecapture.h"
#include "capture/imagecapture.h"
#include "core/translation.h"
#include "platform/dbus/dbusnotifier.h"
#include "platform/desktopplatform.h"
#include "repository/appstate.h"
#include "ui/capture/fCaptureForm.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"
#include "ui/mainwindow/notificationwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QScreen>

namespace quorvo {

namespace {

// The local files of a drag, or none.
QStringList droppedFiles(const QMimeData *mime)
{
    QStringList files;
    if (!mime)
        return files;
    const QList<QUrl> urls = mime->urls();
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

// The progress notice stays until the files are copied.
constexpr int ProgressLifetimeMs = 24 * 60 * 60 * 1000;

} // namespace

CaptureWiring::CaptureWiring(AppState &state, TfrmMain &frmMain)
    : m_state(state), m_frmMain(frmMain), m_clipboard(CreateClipboardReader()),
      m_windowInfo(CreateWindowInfo()), m_ctx{state,   *m_windowInfo, *m_windowInfo,
                                              m_sound, *this,         {}}
{
    m_watcher = new ClipboardWatcher(m_ctx, *m_clipboard, &m_frmMain);
    if (!m_clipboard->watchesInBackground())
        tellClipboardNotWatched();
    connect(m_watcher, &ClipboardWatcher::settled, this, &CaptureWiring::captureSettled);

    m_frmMain.setAcceptDrops(true);
    m_frmMain.installEventFilter(this);
    if (QAction *addImage = m_frmMain.dxNavBar1()->item(QStringLiteral("dxNavBar1AddImage")))
        connect(addImage, &QAction::triggered, this, &CaptureWiring::dxNavBar1AddImageClick);
}

CaptureWiring::~CaptureWiring()
{
    stop();
    m_frmMain.removeEventFilter(this);
    closeProgress();
}

void CaptureWiring::stop()
{
    delete m_watcher;
}

bool CaptureWiring::handlingChange() const
{
    return m_dropping || (m_watcher && m_watcher->handling());
}

bool CaptureWiring::captureActive() const
{
    return m_frmMain.cbActive()->isChecked();
}

void CaptureWiring::showLastCopied(const QString &caption, int contentType)
{
    QListWidget *list = m_frmMain.lvSelected();
    list->clear();
    auto *entry = new QListWidgetItem(caption, list);
    if (contentType >= 0 && contentType < m_state.icons.count())
        entry->setIcon(QIcon(QPixmap::fromImage(m_state.icons.picture(contentType))));
}

void CaptureWiring::clearLastCopied()
{
    m_frmMain.lvSelected()->clear();
}

void CaptureWiring::restoreAndRaise()
{
    if (m_frmMain.isMinimized() || !m_frmMain.isVisible())
        m_frmMain.showNormal();
    m_frmMain.raise();
    m_frmMain.activateWindow();
}

void CaptureWiring::showProgress(const QString &text)
{
    closeProgress();
    m_progress = new NotificationWindow(text, ProgressLifetimeMs);
    m_progress->setAttribute(Qt::WA_DeleteOnClose);
    m_progress->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CaptureWiring::tellClipboardNotWatched()
{
    const QString text = QStringLiteral("This desktop does not let programs watch the clipboard; "
                                        "copy back and the hot-key menu still work");
    showStatus(text);
    DBusNotifier(QStringLiteral("Quorvo")).notify(QStringLiteral("Quorvo"), text);
}

void CaptureWiring::showStatus(const QString &text)
{
    m_frmMain.cxLabel1()->setText(text);
}

void CaptureWiring::closeProgress()
{
    if (!m_progress)
        return;
    m_progress->close();
    QApplication::restoreOverrideCursor();
}

bool CaptureWiring::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_frmMain)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        if (droppedFiles(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList files = droppedFiles(drop->mimeData());
        if (files.isEmpty())
            return false;
        drop->acceptProposedAction();
        m_dropping = true;
        const OpResult r = WMDropFiles(m_ctx, files);
        m_dropping = false;
        if (!r && m_state.prompter)
            m_state.prompter->messageBox(r.message, MessageButtons::Ok, MessageKind::Error);
        Q_EMIT captureSettled();
        return true;
    }
    default:
        return false;
    }
}

void CaptureWiring::dxNavBar1AddImageClick()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QImage frozen = screen->grabWindow(0).toImage();
    if (m_state.prompter)
        m_state.prompter->messageBox(
            Translate(m_state,
                      QStringLiteral("Click \"OK\" to start. 1) Drag the mouse to define "
                                     "the borders or 2) Press the \"ESC\" key to cancel.")),
            MessageButtons::Ok, MessageKind::Information);
    QRect dragRect;
    if (!TfrmCaptureForm::Execute(dragRect, frozen))
        return;
    const StoreImageResult r = StoreScreenRegion(m_ctx, frozen, dragRect);
    if (!r.result) {
        if (m_state.prompter)
            m_state.prompter->messageBox(r.result.message, MessageButtons::Ok, MessageKind::Error);
        return;
    }
    if (r.itemCurrent)
        Q_EMIT storedImageCopyRequested();
}

} // namespace quorvo
