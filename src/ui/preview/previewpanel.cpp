#include "ui/preview/previewpanel.h"

#include "core/settingkeys.h"
#include "core/translation.h"
#include "output/previewbuilder.h"
#include "platform/clipboardwriter.h"
#include "platform/desktopplatform.h"
#include "platform/foregroundprogram.h"
#include "repository/appstate.h"
#include "ui/mainwindow/notificationwindow.h"
#include "ui/preview/fPreview.h"
#include "ui/preview/pdfpreview.h"
#include "ui/preview/picturepreview.h"
#include "ui/preview/textpreview.h"
#include "ui/preview/webpreview.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace quorvo {

namespace {

// Restores the normal cursor however a rebuild ends.
struct BusyCursor
{
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// Is the engine's address the page asked for? The engine writes an address without a path
// with "/" ("http://host" is at "http://host/"), and a page may jump to one of its parts.
bool samePage(QUrl engine, QUrl asked)
{
    for (QUrl *url : {&engine, &asked}) {
        if (url->path().isEmpty() && !url->host().isEmpty())
            url->setPath(QStringLiteral("/"));
    }
    return engine.matches(asked, QUrl::StripTrailingSlash | QUrl::RemoveFragment);
}

} // namespace

PreviewPanel::PreviewPanel(AppState &state, QWidget *parent, ClipboardWriter *writer,
                           ForegroundProgram *foreground, DocumentConverter *converter)
    : QWidget(parent), m_state(state), m_converter(converter)
{
    setObjectName(QStringLiteral("PreviewPanel"));
    if (!writer) {
        m_ownWriter = CreateClipboardWriter();
        writer = m_ownWriter.get();
    }
    if (!foreground) {
        m_ownForeground = CreateForegroundProgram();
        foreground = m_ownForeground.get();
    }
    if (!m_converter) {
        m_ownConverter = std::make_unique<LibreOfficeConverter>();
        m_converter = m_ownConverter.get();
    }
    m_copyBack = std::make_unique<CopyBack>(state, *writer, *foreground);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_btnSaveChanges = new QPushButton(QStringLiteral("Save changes"), this);
    m_btnSaveChanges->setObjectName(QStringLiteral("btnSaveChanges"));
    m_btnSaveChanges->hide();
    column->addWidget(m_btnSaveChanges, 0, Qt::AlignLeft);
    m_btnLoadPage = new QPushButton(QStringLiteral("Load page"), this);
    m_btnLoadPage->setObjectName(QStringLiteral("btnLoadPage"));
    m_btnLoadPage->hide();
    connect(m_btnLoadPage, &QPushButton::clicked, this, &PreviewPanel::btnLoadPageClick);
    column->addWidget(m_btnLoadPage, 0, Qt::AlignLeft);
    m_gbVersions = new QGroupBox(this);
    m_gbVersions->setObjectName(QStringLiteral("gbVersions"));
    auto *versionsLayout = new QVBoxLayout(m_gbVersions);
    m_lvVersions = new QListWidget(m_gbVersions);
    m_lvVersions->setObjectName(QStringLiteral("lvVersions"));
    m_lvVersions->setAccessibleName(QStringLiteral("Versions"));
    m_lvVersions->setAccessibleDescription(
        QStringLiteral("Earlier versions of the file; a click shows one, a double click opens it"));
    m_lvVersions->setFlow(QListView::LeftToRight);
    m_lvVersions->setFixedHeight(64);
    versionsLayout->addWidget(m_lvVersions);
    m_gbVersions->hide();
    column->addWidget(m_gbVersions);

    // The controls share one cell; the HTML view, when shown, lies on top.
    m_stack = new QGridLayout;
    m_editor = new TextPreview(this);
    m_picture = new PicturePreview(this);
    m_document = new PdfPreview(this);
    for (QWidget *w : {static_cast<QWidget *>(m_editor), static_cast<QWidget *>(m_picture),
                       static_cast<QWidget *>(m_document)}) {
        m_stack->addWidget(w, 0, 0);
        w->hide();
    }
    column->addLayout(m_stack, 1);

    connect(m_lvVersions, &QListWidget::itemClicked, this, &PreviewPanel::lvVersionsClick);
    connect(m_lvVersions, &QListWidget::itemDoubleClicked, this, &PreviewPanel::lvVersionsDblClick);
}

PreviewPanel::~PreviewPanel()
{
    closeNotice();
}

WebPreview *PreviewPanel::wbClipboardItem()
{
    // The web engine waits until a page is to be shown.
    if (!m_html) {
        m_html = new WebPreview(this);
        m_html->hide();
        m_stack->addWidget(m_html, 0, 0);
        connect(m_html, &WebPreview::pageLoaded, this, [this](bool ok) {
            if (!m_shown.loadingNotice.isEmpty())
                closeNotice();
            pageLoaded(ok);
        });
        connect(m_html, &WebPreview::downloadRefused, this, [this] {
            RefuseDownload(m_state, m_shown);
            present(m_shown);
        });
    }
    return m_html;
}

void PreviewPanel::pageLoaded(bool ok)
{
    // Only the outcome of the page this item shows counts: leaving a page that is still
    // loading ends it as failed too.
    if (!m_shown.htmlShown || m_shown.htmlUrl.isLocalFile() ||
        !samePage(m_html->url(), m_shown.htmlUrl))
        return;
    if (ok) {
        m_editor->hide();
        m_html->show();
        return;
    }
    // A white pane says nothing; the address and what happened do.
    EditorContent failure;
    failure.text = Translate(m_state, QStringLiteral("The page could not be loaded")) +
                   QStringLiteral(":\r\n") + m_shown.htmlUrl.toString();
    m_editor->setContent(failure);
    m_html->hide();
    m_editor->show();
}

void PreviewPanel::setEditing(bool editing)
{
    m_editing = editing;
    m_editor->setReadOnly(!editing);
    m_btnSaveChanges->setVisible(editing);
}

void PreviewPanel::setTextSize(int pointSize)
{
    m_editor->setTextSize(pointSize);
}

void PreviewPanel::showClipboardPicture(const QImage &picture)
{
    m_picture->setPicture(picture);
}

void PreviewPanel::showNotice(const QString &text)
{
    auto *window = new NotificationWindow(text);
    m_notices.append(window);
    window->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void PreviewPanel::closeNotice()
{
    // The oldest notice still open is closed.
    while (!m_notices.isEmpty()) {
        QPointer<NotificationWindow> window = m_notices.takeFirst();
        if (window) {
            window->close();
            return;
        }
    }
}

void PreviewPanel::ClearPreview()
{
    m_state.fCurrentSelectedRow = -1;
    m_picture->hide();
    m_document->hide();
    m_document->closeDocument();
    m_editor->hide();
    closeNotice();
    if (m_html) {
        m_html->hide();
        m_html->clearPage();
    }
    if (m_shown.emailShown)
        Q_EMIT emailComposerClosed();
    m_shown = PreviewState{};
    m_btnLoadPage->hide();
    m_shownRow = -1;
    m_gbVersions->hide();
}

void PreviewPanel::cxGrid1DBTableView1CellClick(int focusedIndex, int tableRow)
{
    if (focusedIndex == m_state.fCurrentSelectedRow && focusedIndex >= 0)
        return;
    RefreshFocusedItem(focusedIndex, tableRow);
}

void PreviewPanel::RefreshFocusedItem(int focusedIndex, int tableRow)
{
    ClearPreview();
    m_state.fCurrentSelectedRow = focusedIndex;
    if (tableRow < 0 || tableRow >= m_state.cdsClipboardData.size())
        return;
    showItem(tableRow);
}

void PreviewPanel::showItem(int tableRow)
{
    BusyCursor busy;
    const ItemRecord item = m_state.cdsClipboardData.at(tableRow);
    m_caption = item.Caption;
    m_shownRow = tableRow;
    PreviewContext pc{m_state, m_converter, [this](const QString &t) { showNotice(t); },
                      [this] { closeNotice(); }};
    const PreviewState state = BuildPreview(pc, item);
    present(state);
    if (!state.error.isEmpty())
        m_state.prompter->messageBox(state.error, MessageButtons::Ok, MessageKind::Error);
}

void PreviewPanel::btnLoadPageClick()
{
    if (!m_shown.pageOnRequest)
        return;
    PreviewState asked = m_shown;
    asked.pageOnRequest = false;
    asked.htmlShown = true;
    present(asked);
}

void PreviewPanel::present(const PreviewState &state)
{
    m_shown = state;
    m_btnLoadPage->setVisible(state.pageOnRequest);
    m_editor->setVisible(false);
    if (state.editorShown) {
        m_editor->setContent(
            state.editor,
            Translate(m_state, QStringLiteral("… (only the start of this text is shown here; "
                                              "the item is kept whole)")));
        m_editor->show();
    }
    m_editor->setReadOnly(!m_editing || m_editor->isCut());
    m_picture->setVisible(state.pictureShown && m_picture->load(state.picturePath));
    if (state.documentShown && m_document->open(state.documentPdf))
        m_document->show();
    else
        m_document->hide();
    if (state.htmlShown) {
        if (!state.loadingNotice.isEmpty())
            showNotice(state.loadingNotice);
        WebPreview *html = wbClipboardItem();
        html->showUrl(state.htmlUrl, state.htmlMediaFile);
        html->show();
        html->raise();
    } else if (m_html) {
        m_html->hide();
    }
    if (state.emailShown)
        Q_EMIT emailComposerRequested(state.emailAddress, state.emailEnabled);

    m_lvVersions->clear();
    m_gbVersions->setTitle(state.versionsCaption);
    // Every entry shows the item's picture.
    const int kind = m_shownRow >= 0 && m_shownRow < m_state.cdsClipboardData.size()
                         ? m_state.cdsClipboardData.at(m_shownRow).ContentType
                         : -1;
    const QIcon icon = kind >= 0 && kind < m_state.icons.count()
                           ? QIcon(QPixmap::fromImage(m_state.icons.picture(kind)))
                           : QIcon();
    for (const VersionEntry &v : state.versions) {
        auto *entry = new QListWidgetItem(icon, v.caption, m_lvVersions);
        entry->setData(Qt::UserRole, v.path);
        if (v.current) {
            QFont bold = entry->font();
            bold.setBold(true);
            entry->setFont(bold);
        }
    }
    m_gbVersions->setVisible(state.versionsShown());
}

void PreviewPanel::lvVersionsClick(QListWidgetItem *entry)
{
    const QString path = entry->data(Qt::UserRole).toString();
    if (!QFileInfo(path).isFile())
        return;
    PreviewState state = m_shown;
    state.editorShown = state.pictureShown = state.documentShown = state.htmlShown = false;
    PreviewFile(PreviewContext{m_state, m_converter, [this](const QString &t) { showNotice(t); },
                               [this] { closeNotice(); }},
                path, state);
    present(state);
}

void PreviewPanel::lvVersionsDblClick(QListWidgetItem *entry)
{
    const QString path = m_state.folders.VersionsFolder + entry->text();
    if (QFileInfo::exists(path))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

CopyBackResult PreviewPanel::dxNavBar1CopyClipboardClick(int focusedIndex, int tableRow)
{
    if (tableRow < 0 || tableRow >= m_state.cdsClipboardData.size())
        return {};
    RefreshFocusedItem(focusedIndex, tableRow);
    return copyShownItem(tableRow);
}

CopyBackResult PreviewPanel::copyShownItem(int tableRow)
{
    if (tableRow < 0 || tableRow >= m_state.cdsClipboardData.size())
        return {};
    const ItemRecord item = m_state.cdsClipboardData.at(tableRow);
    const CopyBackResult r = m_copyBack->CopyItem(item, m_shown);
    if (r.shown == CopyBackResult::Shown::Editor) {
        EditorContent text;
        text.text = r.editorText;
        m_editor->setContent(text);
        m_editor->show();
        m_picture->hide();
    } else if (r.shown == CopyBackResult::Shown::Picture) {
        m_picture->show();
        m_editor->hide();
    }
    if (!r.result)
        m_state.prompter->messageBox(r.result.message, MessageButtons::Ok, MessageKind::Error);
    return r;
}

QWidget *PreviewPanel::dxNavBar1DetachClick()
{
    auto *window = TfrmPreview::CreatePreview(m_caption, DetachMode(m_shown), *this);
    window->show();
    return window;
}

} // namespace quorvo
