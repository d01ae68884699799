#include "ui/commands/itemcommands.h"

#include "core/translation.h"
#include "online/facebookshare.h"
#include "online/secretstore.h"
#include "platform/xdg/xdgdesktopopener.h"
#include "repository/appstate.h"
#include "repository/contentfiles.h"
#include "repository/itemtraces.h"
#include "ui/itemlist/groupingmodel.h"
#include "ui/itemlist/itemcolumn.h"
#include "ui/itemlist/itemlist.h"
#include "ui/itemlist/itemmodel.h"
#include "ui/itemlist/knowngroups.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"
#include "ui/preview/pdfpreview.h"
#include "ui/preview/previewpanel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <algorithm>
#include <functional>
#include <vector>

namespace quorvo {

namespace {

// Menu texts show names exactly as typed: an "&" would otherwise mark an accelerator.
QString menuText(const QString &name)
{
    QString text = name;
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

ItemCommands::ItemCommands(AppState &state, TfrmMain &frm, ItemList &list, PreviewPanel &preview,
                           DesktopOpener *opener)
    : QObject(&frm), m_state(state), m_frm(frm), m_list(list), m_preview(preview), m_opener(opener)
{
    setObjectName(QStringLiteral("ItemCommands"));
    if (!m_opener) {
        m_ownOpener = std::make_unique<XdgDesktopOpener>();
        m_opener = m_ownOpener.get();
    }
    createMenu();
    connect(&list, &ItemList::itemMenuRequested, m_pmItem,
            [this](const QPoint &at) { m_pmItem->popup(at); });
    connect(&list, &ItemList::deleteSelectedRequested, this, &ItemCommands::dxNavBar1DeleteClick);
    connect(&list, &ItemList::flagCellPressed, this, &ItemCommands::flagCellClick);
    if (QAction *del = frm.dxNavBar1()->item(QStringLiteral("dxNavBar1Delete")))
        connect(del, &QAction::triggered, this, &ItemCommands::dxNavBar1DeleteClick);
}

ItemCommands::~ItemCommands() = default;

// ---------------------------------------------------------------- the popup menu

QAction *ItemCommands::addEntry(QMenu *menu, const char *objectName, const char *text)
{
    QAction *entry = menu->addAction(QString::fromLatin1(text));
    entry->setObjectName(QString::fromLatin1(objectName));
    return entry;
}

void ItemCommands::createMenu()
{
    // Owned by the window, so that the window's translation reaches the entries.
    m_pmItem = new QMenu(&m_frm);
    m_pmItem->setObjectName(QStringLiteral("pmItem"));
    connect(m_pmItem, &QMenu::aboutToShow, this, &ItemCommands::pmItemPopup);

    // These three are the navigation items' commands, in the state the items are in.
    const auto navEntry = [this](const char *objectName, const char *text, const char *navName) {
        QAction *entry = addEntry(m_pmItem, objectName, text);
        QAction *nav = m_frm.dxNavBar1()->item(QString::fromLatin1(navName));
        if (nav) {
            entry->setIcon(nav->icon());
            connect(entry, &QAction::triggered, nav, [nav] { nav->trigger(); });
        }
        return entry;
    };
    m_copy = navEntry("pmItemCopyClipboard", "Copy to clipboard", "dxNavBar1CopyClipboard");
    m_openEdit = navEntry("pmItemOpenEdit", "Open/Edit content", "dxNavBar1OpenEdit");
    m_delete = navEntry("pmItemDelete", "Delete Selected", "dxNavBar1Delete");
    m_reminder = addEntry(m_pmItem, "pmItemReminder", "Set/Cancel A Reminder");
    m_reminder->setIcon(flagIcon(FlagPicture::Reminder));
    connect(m_reminder, &QAction::triggered, this, &ItemCommands::SetAsReminder1Click);
    m_facebook = addEntry(m_pmItem, "pmItemShareFacebook", "Share on Facebook");
    connect(m_facebook, &QAction::triggered, this, &ItemCommands::ShareonFacebook1Click);
    m_versions = m_pmItem->addMenu(QStringLiteral("Versions"));
    m_versions->setObjectName(QStringLiteral("pmItemVersions"));
    m_pmItem->addSeparator();

    m_setGroup = m_pmItem->addMenu(QStringLiteral("Set Group Name"));
    m_setGroup->setObjectName(QStringLiteral("pmItemSetGroup"));
    m_newGroup = addEntry(m_setGroup, "pmItemNewGroup", "New Group");
    connect(m_newGroup, &QAction::triggered, this, [this] { SetGroupOfSelected(m_newGroup); });
    m_clearGroup = addEntry(m_setGroup, "pmItemClearGroup", "Clear Group");
    m_clearGroup->setData(QString());
    connect(m_clearGroup, &QAction::triggered, this, [this] { SetGroupOfSelected(m_clearGroup); });
    m_setGroup->addSeparator();

    m_protect = addEntry(m_pmItem, "pmItemProtect", "Protect");
    connect(m_protect, &QAction::triggered, this, [this] { SetProtectedOfSelected(true); });
    m_unprotect = addEntry(m_pmItem, "pmItemUnprotect", "Unprotect");
    connect(m_unprotect, &QAction::triggered, this, [this] { SetProtectedOfSelected(false); });
    QAction *favorite = addEntry(m_pmItem, "pmItemFavorite", "Favorite");
    connect(favorite, &QAction::triggered, this, [this] { SetFavoriteOfSelected(true); });
    QAction *unfavorite = addEntry(m_pmItem, "pmItemUnfavorite", "Unfavorite");
    connect(unfavorite, &QAction::triggered, this, [this] { SetFavoriteOfSelected(false); });
}

bool ItemCommands::groupRowSelected() const
{
    // Only the table view has group rows.
    if (m_list.shownView() != ItemList::View::Table)
        return false;
    const QModelIndexList selected = m_list.selectedEntries();
    return std::any_of(selected.cbegin(), selected.cend(), [this](const QModelIndex &entry) {
        return m_list.tableModel().isGroupRow(entry);
    });
}

void ItemCommands::pmItemPopup()
{
    const bool groupRow = groupRowSelected();
    fillVersions(!groupRow && m_list.selectedEntries().size() == 1);
    NavBar *nav = m_frm.dxNavBar1();
    for (const auto &[entry, navName] :
         {std::pair{m_copy, "dxNavBar1CopyClipboard"}, std::pair{m_openEdit, "dxNavBar1OpenEdit"},
          std::pair{m_delete, "dxNavBar1Delete"}}) {
        const QAction *item = nav->item(QString::fromLatin1(navName));
        entry->setEnabled(item && item->isEnabled());
    }
    m_setGroup->menuAction()->setEnabled(!groupRow);
    m_reminder->setEnabled(m_list.shownView() == ItemList::View::Table &&
                           m_list.selectedEntries().size() == 1 && !groupRow);
    m_protect->setEnabled(!groupRow);
    m_unprotect->setEnabled(!groupRow);
    const QList<int> rows = m_list.selectedTableRows();
    m_facebook->setEnabled(!groupRow && m_list.selectedEntries().size() == 1 && rows.size() == 1 &&
                           TlsLibrariesReady() &&
                           CanShareOnFacebook(m_state.cdsClipboardData.at(rows[0])));
    fillGroupEntries();
}

void ItemCommands::ShareonFacebook1Click()
{
    const QList<int> rows = m_list.selectedTableRows();
    if (rows.size() != 1)
        return;
    if (!m_share) {
        m_keyring = std::make_unique<SecretStore>();
        m_share =
            new FacebookShare(m_state, *m_keyring, *m_opener, FacebookConfig::fromBuild(), this);
        connect(m_share, &FacebookShare::loginStarted, this, [this] {
            m_frm.cxLabel1()->setText(Translate(
                m_state,
                QStringLiteral("Log in to Facebook in your web browser to share the item")));
        });
        connect(m_share, &FacebookShare::finished, this, [this](bool, const QString &message) {
            m_frm.cxLabel1()->setText(Translate(m_state, message));
        });
    }
    m_share->ShareonFacebook1Click(ShareContentOf(m_state, m_state.cdsClipboardData.at(rows[0])));
}

void ItemCommands::fillVersions(bool offered)
{
    m_versions->clear();
    m_versions->setIcon(QIcon());
    const QList<int> rows = m_list.selectedTableRows();
    const ItemRecord *item =
        offered && rows.size() == 1 ? &m_state.cdsClipboardData.at(rows[0]) : nullptr;
    if (!item || !isFileKind(item->ContentType)) {
        m_versions->menuAction()->setEnabled(false);
        return;
    }
    const QIcon icon(m_list.model().contentTypePicture(item->ContentType));
    m_versions->setIcon(icon);
    const QString folder = m_state.folders.VersionsFolder;
    for (const QString &name : KeptVersionFiles(folder, item->Caption)) {
        QAction *entry = m_versions->addAction(icon, menuText(name));
        const QString path = folder + name;
        entry->setData(path);
        // Opened beside the program; the item itself stays as it is.
        connect(entry, &QAction::triggered, this, [this, path] { m_opener->openPath(path); });
    }
    m_versions->menuAction()->setEnabled(!m_versions->isEmpty());
}

void ItemCommands::fillGroupEntries()
{
    const QList<QAction *> entries = m_setGroup->actions();
    // "New Group", "Clear Group" and the separator stay.
    for (qsizetype i = 3; i < entries.size(); ++i) {
        m_setGroup->removeAction(entries[i]);
        delete entries[i];
    }
    for (const QString &name : m_list.groups().names()) {
        QAction *entry = m_setGroup->addAction(flagIcon(FlagPicture::Group), menuText(name));
        entry->setData(name);
        connect(entry, &QAction::triggered, this, [this, entry] { SetGroupOfSelected(entry); });
    }
}

// ---------------------------------------------------------------- flags and groups

namespace {

// Each selected data row or card in selection order, each change posted (and so saved) at
// once.
void editSelected(AppState &state, const ItemList &list,
                  const std::function<void(ItemRecord &)> &change)
{
    for (const int row : list.selectedTableRows())
        state.cdsClipboardData.Edit(row, change);
}

} // namespace

void ItemCommands::SetFavoriteOfSelected(bool value)
{
    editSelected(m_state, m_list, [value](ItemRecord &r) { r.Favorite = value; });
    quickListsChanged();
}

void ItemCommands::SetProtectedOfSelected(bool value)
{
    editSelected(m_state, m_list, [value](ItemRecord &r) { r.Protected = value; });
}

void ItemCommands::SetGroupOfSelected(QAction *entry)
{
    if (!entry)
        return;
    // Taken before the name is asked for: rows may move while the box is open.
    const std::vector<std::int32_t> chosen = selectedIds();
    QString name = entry->data().toString();
    const bool isNew = entry == m_newGroup;
    if (isNew) {
        if (!m_state.prompter)
            return;
        const std::optional<QString> entered = m_state.prompter->inputBox(
            Translate(m_state, QStringLiteral("Group name")) + u':', QString());
        if (!entered)
            return;
        // The list offers the name the items get, which the field holds at its width.
        name = cutToWidth(*entered, GroupWidth);
        m_newGroup->setData(name);
    }
    ItemTable &table = m_state.cdsClipboardData;
    if (isNew && !chosen.empty())
        m_list.groups().add(name);
    for (const std::int32_t id : chosen) {
        if (const int row = table.rowOfId(id); row >= 0)
            table.Edit(row, [&name](ItemRecord &r) { r.Group = name; });
    }
    m_list.SyncGroupLists();
}

QString DeleteQuestion(const AppState &state, qsizetype going, qsizetype staying)
{
    QString question = Translate(state, QStringLiteral("Are you sure")) + QStringLiteral("?\r\n") +
                       Translate(state, QStringLiteral("Items to delete")) + QStringLiteral(": ") +
                       QString::number(going) + QStringLiteral("\r\n") +
                       Translate(state, QStringLiteral("Protected items will remain"));
    if (staying > 0)
        question += QStringLiteral(": ") + QString::number(staying);
    return question + QStringLiteral("\r\n") +
           Translate(state, QStringLiteral("Groups cannot be deleted"));
}

std::vector<std::int32_t> ItemCommands::selectedIds() const
{
    std::vector<std::int32_t> ids;
    const ItemTable &table = m_state.cdsClipboardData;
    for (const int row : m_list.selectedTableRows())
        ids.push_back(table.at(row).ID);
    return ids;
}

void ItemCommands::flagCellClick(int tableRow, int column)
{
    ItemTable &table = m_state.cdsClipboardData;
    if (tableRow < 0 || tableRow >= table.size())
        return;
    if (column == colFavorite) {
        table.Edit(tableRow, [](ItemRecord &r) { r.Favorite = !r.Favorite; });
        quickListsChanged();
    } else if (column == colProtected) {
        // Rows may move before the queued toggle runs; the item is found again by its `ID`.
        const std::int32_t id = table.at(tableRow).ID;
        QMetaObject::invokeMethod(
            this, [this, id] { toggleProtected(id); }, Qt::QueuedConnection);
    } else if (column == colWithReminder) {
        postReminderToggle(tableRow);
    }
}

void ItemCommands::SetAsReminder1Click()
{
    // Also when the "Reminder" column is hidden: the command is the cell's, not the column's.
    const int row = m_list.focusedTableRow();
    if (row >= 0)
        postReminderToggle(row);
}

void ItemCommands::postReminderToggle(int tableRow)
{
    // The dialog opens after the grid has finished with the click; the item is found by its
    // `ID` then, as rows may have moved.
    const std::int32_t id = m_state.cdsClipboardData.at(tableRow).ID;
    QMetaObject::invokeMethod(
        this, [this, id] { Q_EMIT reminderToggleRequested(id); }, Qt::QueuedConnection);
}

void ItemCommands::toggleProtected(std::int32_t id)
{
    ItemTable &table = m_state.cdsClipboardData;
    const int row = table.rowOfId(id);
    if (row >= 0)
        table.Edit(row, [](ItemRecord &r) { r.Protected = !r.Protected; });
}

void ItemCommands::quickListsChanged()
{
    m_state.UpdateHKMenu = true;
    Q_EMIT quickListsRefreshRequested();
}

// ---------------------------------------------------------------- deletion

void ItemCommands::dxNavBar1DeleteClick()
{
    QAbstractItemView *view = m_list.shownGridView();
    if (!view || m_list.selectedEntries().isEmpty() || !m_state.prompter)
        return;
    // Clipboard changes handled while the question is open insert and move rows: the answer
    // applies to the items selected when it was asked, whatever rows they sit in by then.
    const std::vector<std::int32_t> chosen = selectedIds();
    ItemTable &table = m_state.cdsClipboardData;
    const auto protectedCount = std::count_if(chosen.cbegin(), chosen.cend(), [&](auto id) {
        return table.at(table.rowOfId(id)).Protected;
    });
    const qsizetype going = qsizetype(chosen.size()) - protectedCount;
    if (going > 0) {
        if (m_state.prompter->messageBox(DeleteQuestion(m_state, going, protectedCount),
                                         MessageButtons::YesNo,
                                         MessageKind::Question) != MessageAnswer::Yes)
            return;
    } else if (protectedCount > 0) {
        m_frm.cxLabel1()->setText(
            Translate(m_state, QStringLiteral("Nothing was deleted: protected items stay until "
                                              "they are unprotected")));
    }

    const GroupingModel &model = *m_list.shownModel();
    for (const QModelIndex &entry : m_list.selectedEntries()) {
        const int row = model.tableRow(entry);
        if (row < 0 || table.at(row).Protected)
            view->selectionModel()->select(entry, QItemSelectionModel::Deselect |
                                                      QItemSelectionModel::Rows);
    }
    std::vector<int> doomed;
    std::vector<ItemRecord> gone;
    for (const std::int32_t id : chosen) {
        const int row = table.rowOfId(id);
        if (row < 0 || table.at(row).Protected)
            continue; // gone meanwhile, or protected
        // The document viewer may hold the item's file.
        m_preview.ocOfficeViewer()->closeDocument();
        const ItemRecord &item = table.at(row);
        const OpResult removed = DeleteContentFiles(m_state, item.ContentType, item.Caption);
        if (!removed.ok) {
            // The items before this one have lost their content already and are deleted
            // below; this one and the rest stay.
            m_state.prompter->messageBox(removed.message, MessageButtons::Ok, MessageKind::Error);
            break;
        }
        doomed.push_back(row);
        gone.push_back(item);
    }
    if (doomed.empty())
        return;
    // The rows are deleted in one step that rebuilds the groups: the open groups and the
    // place in the list are taken along, so the user goes on where the items were.
    const std::int32_t neighbour =
        m_list.neighbourOutside(QList<int>(doomed.cbegin(), doomed.cend()));
    const QStringList expanded = m_list.expandedGroups();
    m_state.fCurrentSelectedRow = -1;
    table.deleteRows(std::move(doomed));
    ForgetItemTraces(m_state, gone);
    m_list.expandGroups(expanded);
    if (table.isEmpty())
        m_preview.ClearPreview();
    else if (neighbour == 0 || !m_list.FocusTableRow(table.rowOfId(neighbour)))
        m_list.FocusFirstRecord();
    quickListsChanged();
}

} // namespace quorvo
