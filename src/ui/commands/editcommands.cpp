#include "ui/commands/editcommands.h"

#include "capture/contentclassification.h"
#include "capture/textlines.h"
#include "core/settingkeys.h"
#include "core/translation.h"
#include "output/previewbuilder.h"
#include "output/rtfdocument.h"
#include "output/saveitem.h"
#include "platform/clipboardwriter.h"
#include "platform/desktopplatform.h"
#include "platform/xdg/xdgdesktopopener.h"
#include "repository/appstate.h"
#include "repository/contentfiles.h"
#include "ui/commands/openitem.h"
#include "ui/itemlist/itemcardview.h"
#include "ui/itemlist/itemlist.h"
#include "ui/itemlist/itemtableview.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"
#include "ui/preview/previewpanel.h"
#include "ui/preview/textpreview.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

namespace quorvo {

namespace {

constexpr int OpenContentOption = 1;

QString translated(const AppState &state, const char *text)
{
    return Translate(state, QString::fromLatin1(text));
}

} // namespace

EditCommands::EditCommands(AppState &state, TfrmMain &frm, ItemList &list, PreviewPanel &panel,
                           ClipboardWriter *writer, DesktopOpener *opener)
    : QObject(&frm), m_state(state), m_frm(frm), m_list(list), m_panel(panel), m_writer(writer),
      m_opener(opener), m_session(state)
{
    if (!m_writer) {
        m_ownWriter = CreateClipboardWriter();
        m_writer = m_ownWriter.get();
    }
    if (!m_opener) {
        m_ownOpener = std::make_unique<XdgDesktopOpener>();
        m_opener = m_ownOpener.get();
    }
    NavBar *nav = frm.dxNavBar1();
    const auto onTrigger = [&](const char *name, void (EditCommands::*handler)()) {
        if (QAction *a = nav->item(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, handler);
    };
    onTrigger("dxNavBar1OpenEdit", &EditCommands::dxNavBar1OpenEditClick);
    onTrigger("dxNavBar1AddText", &EditCommands::dxNavBar1AddTextClick);
    onTrigger("dxNavBar1SaveItem", &EditCommands::dxNavBar1SaveItemClick);
    connect(panel.btnSaveChanges(), &QPushButton::clicked, this,
            &EditCommands::btnSaveChangesClick);
    list.setLeaveGuard([this] { return mayLeave(); });
    // Ctrl+S and Escape belong to the editor while it is being edited.
    TextPreview *editor = panel.mClipboardItemContent();
    auto *save =
        new QShortcut(QKeySequence::Save, editor, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    save->setObjectName(QStringLiteral("scSaveChanges"));
    connect(save, &QShortcut::activated, this, [this] {
        if (m_mode != EditMode::None)
            btnSaveChangesClick();
    });
    editor->installEventFilter(this);
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(list.cxGrid1DBTableView1()),
                                    static_cast<QAbstractItemView *>(list.cxGrid1DBCardView1())}) {
        connect(view, &QAbstractItemView::doubleClicked, this, &EditCommands::doubleClick);
    }
}

EditCommands::~EditCommands() = default;

void EditCommands::setMode(EditMode mode)
{
    m_mode = mode;
    m_panel.setEditing(mode != EditMode::None);
}

bool EditCommands::editedDataRow(int &row) const
{
    if (m_mode != EditMode::EditingItem)
        return focusedDataRow(row);
    row = m_state.cdsClipboardData.rowOfId(m_editedId);
    return row >= 0;
}

bool EditCommands::focusedDataRow(int &row) const
{
    row = m_list.focusedTableRow();
    return row >= 0 && row < m_state.cdsClipboardData.size();
}

void EditCommands::doubleClick()
{
    if (readSetting(*m_state.Settings, keys::DoubleClickOption) == OpenContentOption)
        OpenContent();
}

void EditCommands::dxNavBar1OpenEditClick()
{
    // A group row of the table view has nothing to open.
    int row = -1;
    if (focusedDataRow(row))
        OpenContent();
}

void EditCommands::OpenContent()
{
    int row = -1;
    if (!focusedDataRow(row))
        return;
    const std::int32_t kind = m_state.cdsClipboardData.at(row).ContentType;
    if (kind != ctText && kind != ctRtf)
        openOutside(row);
    else if (m_mode == EditMode::None)
        startEditing(row);
}

void EditCommands::openOutside(int row)
{
    m_list.RefreshFocusedItem();
    const ItemRecord item = m_state.cdsClipboardData.at(row);
    const QString &caption = item.Caption;
    // Opening is silent: an archive that cannot be unpacked leaves nothing to open.
    QString unpackError;
    const QString folder = UnpackItemContent(m_state, item, unpackError);
    OpenCaptionOutside(*m_opener, folder, caption);
    // The rebuild above replaced whatever was being edited; no mode stays behind it.
    setMode(EditMode::None);
}

void EditCommands::startEditing(int row)
{
    m_list.RefreshFocusedItem();
    if (m_list.focusedTableRow() != row)
        return;
    TextPreview *editor = m_panel.mClipboardItemContent();
    editor->beginEditing();
    editor->show();
    m_editedId = m_state.cdsClipboardData.at(row).ID;
    setMode(EditMode::EditingItem);
    editor->setFocus();
}

void EditCommands::dxNavBar1AddTextClick()
{
    if (m_mode != EditMode::None)
        return;
    m_panel.ClearPreview();
    TextPreview *editor = m_panel.mClipboardItemContent();
    editor->beginNewText();
    editor->show();
    setMode(EditMode::NewText);
    editor->setFocus();
}

void EditCommands::btnSaveChangesClick()
{
    switch (m_mode) {
    case EditMode::NewText:
        storeNewText();
        break;
    case EditMode::EditingItem:
        SaveEdit();
        break;
    case EditMode::None:
        break;
    }
    setMode(EditMode::None);
}

bool EditCommands::mayLeave()
{
    if (m_mode == EditMode::None)
        return true;
    const bool modified = m_panel.mClipboardItemContent()->document()->isModified();
    switch (m_session.leaving(modified)) {
    case EditSession::Leave::Save:
        btnSaveChangesClick();
        return true;
    case EditSession::Leave::Discard:
        dropEdit();
        return true;
    case EditSession::Leave::Stay:
        break;
    }
    m_panel.mClipboardItemContent()->setFocus();
    return false;
}

void EditCommands::dropEdit()
{
    // The preview is rebuilt from the stored item at the next refresh.
    m_state.fCurrentSelectedRow = -1;
    setMode(EditMode::None);
}

void EditCommands::discardEdit()
{
    if (m_mode == EditMode::None)
        return;
    const bool modified = m_panel.mClipboardItemContent()->document()->isModified();
    if (m_session.discardRequested(modified) != EditSession::Leave::Discard)
        return;
    dropEdit();
    m_list.RefreshFocusedItem();
}

bool EditCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_mode != EditMode::None &&
        watched == m_panel.mClipboardItemContent()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            discardEdit();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void EditCommands::storeNewText()
{
    TextPreview *editor = m_panel.mClipboardItemContent();
    editor->setReadOnly(true);
    const QString text = TrimControls(editor->plainText());
    if (text.isEmpty()) {
        m_list.RefreshFocusedItem();
        return;
    }
    editor->showPlainText(text);
    QString error;
    if (!addText(text, &error))
        m_state.prompter->messageBox(error, MessageButtons::Ok, MessageKind::Error);
}

bool EditCommands::addText(const QString &text, QString *error)
{
    // The clipboard watcher stores it like any copied text, or marks the item that already
    // holds it as used.
    const QString trimmed = TrimControls(text);
    ClipboardOffer offer;
    offer.text = trimmed;
    QString problem = trimmed.isEmpty() ? QStringLiteral("there is no text") : QString();
    const bool written = !trimmed.isEmpty() && m_writer->write(offer, problem);
    if (error)
        *error = problem;
    return written;
}

void EditCommands::SaveEdit()
{
    m_frm.cxLabel1()->clear();
    TextPreview *editor = m_panel.mClipboardItemContent();
    // Only the start of a long text is shown: saved as it stands, it would cut the item.
    if (editor->isReadOnly() || editor->isCut())
        return;
    editor->setReadOnly(true);
    int row = -1;
    if (!editedDataRow(row))
        return;
    ItemTable &table = m_state.cdsClipboardData;
    const ItemRecord &item = table.at(row);
    if (item.ContentType == ctRtf) {
        // The RTF written back is our own form of the document, never byte for byte the
        // stored one; whether the user changed anything is what the editor knows.
        if (!editor->document()->isModified())
            return;
        const QString rtf = QString::fromUtf8(DocumentToRtf(*editor->document()));
        table.Edit(row, [&](ItemRecord &r) {
            r.TheContent = rtf;
            r.ItemSize = rtf.size() / 1024.0;
        });
    } else if (item.ContentType == ctText) {
        const QString edited = NormalizeLines(editor->plainText());
        if (edited == NormalizeLines(item.TheContent))
            return;
        // An item is never emptied.
        const QString trimmed = TrimControls(edited);
        if (trimmed.isEmpty())
            return;
        editor->showPlainText(trimmed);
        const QString content = NormalizeLines(trimmed);
        table.Edit(row, [&](ItemRecord &r) {
            r.TheContent = content;
            r.Caption = SplitLines(trimmed).value(0);
            r.ItemSize = content.size() / 1024.0;
        });
    }
}

void EditCommands::dxNavBar1SaveItemClick()
{
    int row = -1;
    if (!focusedDataRow(row))
        return;
    const ItemRecord item = m_state.cdsClipboardData.at(row);
    const SaveProposal proposal = ProposeSaveName(item);
    Prompter &prompter = *m_state.prompter;
    QString target;
    QString question;
    int fileType = 0;
    if (proposal.folder) {
        const std::optional<QString> folder = prompter.folderName();
        if (!folder)
            return;
        target = QDir(*folder).filePath(item.Caption);
        question = translated(m_state, "Folder exists, overwrite");
    } else {
        const std::optional<QString> chosen =
            prompter.saveFileName(proposal.name, proposal.extension, proposal.fileTypes, &fileType);
        if (!chosen)
            return;
        target = SaveTargetPath(item, *chosen);
        question = translated(m_state, "File exists, overwrite");
    }
    const bool exists = QFileInfo::exists(target) || QFileInfo(target).isSymLink();
    if (exists && prompter.messageBox(question + u'?', MessageButtons::YesNo,
                                      MessageKind::Question) != MessageAnswer::Yes)
        return;
    const OpResult saved = SaveItemReplacing(m_state, item, target, fileType);
    if (!saved) {
        prompter.messageBox(saved.message, MessageButtons::Ok, MessageKind::Error);
        return;
    }
    m_frm.cxLabel1()->setText(translated(m_state, "The item was saved successfully"));
}

} // namespace quorvo
