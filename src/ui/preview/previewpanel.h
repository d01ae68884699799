#pragma once

#include "output/copyback.h"
#include "output/documentconverter.h"
#include "output/previewstate.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QGridLayout;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace quorvo {

struct AppState;
class ClipboardWriter;
class ForegroundProgram;
class NotificationWindow;
class PdfPreview;
class PicturePreview;
class TextPreview;
class WebPreview;

// The preview of the focused item in the main window's preview area: the editor, the
// picture, the document viewer, the HTML view (made on first use, on top of the others) and
// the versions box above them. It shows what the preview logic builds for an item, and runs
// copy back on what it shows.
class PreviewPanel final : public QWidget
{
    Q_OBJECT

public:
    // writer and foreground: the desktop's clipboard and window when not given.
    PreviewPanel(AppState &state, QWidget *parent = nullptr, ClipboardWriter *writer = nullptr,
                 ForegroundProgram *foreground = nullptr, DocumentConverter *converter = nullptr);
    ~PreviewPanel() override;

    // The preview part of a click on a row or card: rebuilt only when focusedIndex differs
    // from the row shown (fCurrentSelectedRow); tableRow is the item table row, -1 for none.
    void cxGrid1DBTableView1CellClick(int focusedIndex, int tableRow);
    // Rebuilds the preview of the item table row whatever is shown.
    void RefreshFocusedItem(int focusedIndex, int tableRow);
    void ClearPreview();

    // "Copy To Clipboard" on the item table row, after its preview is rebuilt. A failure is
    // reported to the user.
    CopyBackResult dxNavBar1CopyClipboardClick(int focusedIndex, int tableRow);
    // Copy back of the item table row whose preview has just been built.
    CopyBackResult copyShownItem(int tableRow);
    // "Detach Preview": a window of its own with a copy of the preview.
    QWidget *dxNavBar1DetachClick();

    void setTextSize(int pointSize);
    // The picture the clipboard watcher has just taken, in the preview picture until the
    // preview is rebuilt.
    void showClipboardPicture(const QImage &picture);
    CopyBack &copyBack() { return *m_copyBack; }
    const PreviewState &shown() const { return m_shown; }
    // The item table row shown, -1 for none.
    int shownRow() const { return m_shownRow; }
    QString shownCaption() const { return m_caption; }

    TextPreview *mClipboardItemContent() const { return m_editor; }
    PicturePreview *imgClipboardItem() const { return m_picture; }
    PdfPreview *ocOfficeViewer() const { return m_document; }
    WebPreview *wbClipboardItem();
    QGroupBox *gbVersions() const { return m_gbVersions; }
    // "Save changes", above the preview; shown only while the editor is being edited.
    QPushButton *btnSaveChanges() const { return m_btnSaveChanges; }
    // "Load page", above the preview of a link whose page waits to be asked for.
    QPushButton *btnLoadPage() const { return m_btnLoadPage; }
    void btnLoadPageClick();
    // While an edit mode is active a rebuild leaves the editor editable; otherwise every
    // rebuild makes it read-only.
    void setEditing(bool editing);
    bool editing() const { return m_editing; }
    QListWidget *lvVersions() const { return m_lvVersions; }

Q_SIGNALS:
    // The e-mail composer for an address caption; enabled when a mail server is set.
    void emailComposerRequested(const QString &address, bool enabled);
    void emailComposerClosed();

private:
    void showItem(int tableRow);
    void present(const PreviewState &state);
    void pageLoaded(bool ok);
    void showNotice(const QString &text);
    void closeNotice();
    void lvVersionsClick(QListWidgetItem *entry);
    void lvVersionsDblClick(QListWidgetItem *entry);

    AppState &m_state;
    std::unique_ptr<ClipboardWriter> m_ownWriter;
    std::unique_ptr<ForegroundProgram> m_ownForeground;
    std::unique_ptr<DocumentConverter> m_ownConverter;
    DocumentConverter *m_converter = nullptr;
    std::unique_ptr<CopyBack> m_copyBack;

    PreviewState m_shown;
    QString m_caption;
    int m_shownRow = -1;
    TextPreview *m_editor = nullptr;
    PicturePreview *m_picture = nullptr;
    PdfPreview *m_document = nullptr;
    WebPreview *m_html = nullptr;
    QGroupBox *m_gbVersions = nullptr;
    QPushButton *m_btnSaveChanges = nullptr;
    QPushButton *m_btnLoadPage = nullptr;
    bool m_editing = false;
    QListWidget *m_lvVersions = nullptr;
    QGridLayout *m_stack = nullptr;
    QList<QPointer<NotificationWindow>> m_notices;
};

} // namespace quorvo
