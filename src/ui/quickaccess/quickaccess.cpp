#include "ui/quickaccess/quickaccess.h"

#include "core/settingkeys.h"
#include "platform/desktopplatform.h"
#include "platform/globalhotkey.h"
#include "platform/keyinjector.h"
#include "repository/appstate.h"
#include "ui/commands/editcommands.h"
#include "ui/commands/previewcommands.h"
#include "ui/itemlist/itemlist.h"
#include "ui/itemlist/itemmodel.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/programmenu.h"
#include "ui/preview/previewpanel.h"
#include "ui/quickaccess/fSideBar.h"
#include "ui/quickaccess/hotkeycode.h"
#include "ui/quickaccess/menuhost.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QTimer>
#include <QWidgetAction>
#include <QWindow>
#include <memory>

namespace quorvo {

namespace {

// There is one hot key; the desktop reports it under this id.
constexpr int HotKeyId = 1;
// A menu taller than the screen scrolls: the search lists no more hits than fit easily.
constexpr int MostSearchHits = 15;
// The tray menu's entries show this much of a caption, the hint all of it.
constexpr int TrayCaptionLength = 40;

QMenu *submenu(QMenu *parent, const char *objectName, const char *caption)
{
    auto *menu = new QMenu(QString::fromLatin1(caption), parent);
    menu->setObjectName(QString::fromLatin1(objectName));
    menu->setToolTipsVisible(true);
    parent->addMenu(menu);
    return menu;
}

} // namespace

QuickAccess::QuickAccess(AppState &state, TfrmMain &frm, ItemList &list, PreviewCommands &preview,
                         EditCommands &edit, GlobalHotKey &hotKey, KeyInjector &keys)
    : QObject(&frm), m_state(state), m_list(list), m_preview(preview), m_edit(edit),
      m_hotKey(hotKey), m_keys(keys), m_favoriteRows(state.cdsClipboardData)
{
    m_pmHK = new QMenu(&frm);
    m_pmHK->setObjectName(QStringLiteral("pmHK"));
    m_search = new QLineEdit(m_pmHK);
    m_search->setObjectName(QStringLiteral("edHKSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search"));
    m_search->setClearButtonEnabled(true);
    m_search->setAccessibleName(QStringLiteral("Search the quick lists"));
    m_search->setAccessibleDescription(
        QStringLiteral("Lists the items whose caption holds the text; Enter pastes the first"));
    m_searchAction = new QWidgetAction(m_pmHK);
    m_searchAction->setObjectName(QStringLiteral("pmHKSearch"));
    m_searchAction->setDefaultWidget(m_search);
    m_pmHK->addAction(m_searchAction);
    m_pmHK->addSeparator()->setObjectName(QStringLiteral("pmHKHitsEnd"));
    m_lastUsed = submenu(m_pmHK, "pmHKLastUsed", "Last Used");
    m_mostUsed = submenu(m_pmHK, "pmHKMostUsed", "Most Used");
    m_favorites = submenu(m_pmHK, "pmHKFavorites", "Favorites");
    m_pmHK->addSeparator();
    QAction *cancel = m_pmHK->addAction(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("pmHKCancel"));
    connect(m_pmHK, &QMenu::aboutToShow, this, &QuickAccess::pmHKPopup);
    connect(m_search, &QLineEdit::textChanged, this, &QuickAccess::searchMenu);
    connect(m_search, &QLineEdit::returnPressed, this, &QuickAccess::pickFirstHit);
    connect(&m_hotKey, &GlobalHotKey::hotKeyPressed, this, &QuickAccess::WMHotKey);
    m_tray = frm.pmMain();
    if (m_tray)
        connect(m_tray, &QMenu::aboutToShow, this, &QuickAccess::pmMainPopup);
}

QuickAccess::~QuickAccess()
{
    ReleaseHotKey();
    DestroySideBar();
    delete m_menuHost.data();
}

void QuickAccess::ApplyHotKey()
{
    m_state.UpdateHKMenu = false;
    ReleaseHotKey();
    const std::optional<HotKeyCode> code = hotKeyCode(readSetting(*m_state.Settings, keys::HotKey));
    if (!code)
        return;
    m_hk1 = HotKeyId;
    // A combination another program holds is not an error the user hears of: the platform
    // layer logs it and the key simply does nothing.
    m_hotKey.RegisterHotKey(m_hk1, code->modifiers, code->virtualKey);
    m_state.UpdateHKMenu = true;
}

void QuickAccess::ReleaseHotKey()
{
    m_hotKey.UnregisterHotKey(m_hk1);
    m_hk1 = 0;
}

void QuickAccess::WMHotKey(int id)
{
    if (id == 0 || id != m_hk1)
        return;
    PopupMenu();
}

void QuickAccess::PopupMenu()
{
    if (!PopupNeedsWindowInFront()) {
        m_pmHK->popup(QCursor::pos());
        return;
    }
    if (!m_menuHost)
        m_menuHost = new MenuHost(*m_pmHK);
    m_menuHost->popup();
}

void QuickAccess::pmHKPopup()
{
    const SettingsStore &settings = *m_state.Settings;
    m_lastUsed->menuAction()->setVisible(readSetting(settings, keys::LastUsed));
    m_mostUsed->menuAction()->setVisible(readSetting(settings, keys::MostUsed));
    m_favorites->menuAction()->setVisible(readSetting(settings, keys::Favorites));
    if (m_state.UpdateHKMenu) {
        m_menuLists = currentLists();
        fill(m_lastUsed, m_menuLists.lastUsed);
        fill(m_mostUsed, m_menuLists.mostUsed);
        fill(m_favorites, m_menuLists.favorites);
        m_state.UpdateHKMenu = false;
    }
    // Every opening starts with an empty search, and the keyboard in the search field.
    m_search->clear();
    searchMenu(QString());
    QTimer::singleShot(0, m_search, [this] {
        if (!m_pmHK->isVisible())
            return;
        m_pmHK->setActiveAction(m_searchAction);
        m_search->setFocus(Qt::PopupFocusReason);
    });
}

QAction *QuickAccess::entryAction(QMenu *menu, const QuickEntry &entry, const QString &text)
{
    auto *action =
        new QAction(QIcon(m_list.model().contentTypePicture(entry.contentType)), text, menu);
    action->setToolTip(entry.hint);
    action->setData(entry.id);
    return action;
}

void QuickAccess::fill(QMenu *menu, const QList<QuickEntry> &entries)
{
    menu->clear();
    for (const QuickEntry &entry : entries) {
        QAction *action = entryAction(menu, entry, MenuText(entry.caption));
        menu->addAction(action);
        // Queued: the menu has closed and given the keyboard back before the paste is sent.
        connect(
            action, &QAction::triggered, this, [this, id = entry.id] { PickQuickItem(id); },
            Qt::QueuedConnection);
    }
}

void QuickAccess::clearHits()
{
    qDeleteAll(std::exchange(m_hits, {}));
}

void QuickAccess::searchMenu(const QString &text)
{
    clearHits();
    const bool searching = !text.trimmed().isEmpty();
    const QList<QuickEntry> hits = SearchQuickLists(m_menuLists, text);
    QSet<std::int32_t> found;
    for (const QuickEntry &hit : hits)
        found.insert(hit.id);
    QAction *end = m_pmHK->findChild<QAction *>(QStringLiteral("pmHKHitsEnd"));
    for (const QuickEntry &hit : hits.mid(0, MostSearchHits)) {
        QAction *action = entryAction(m_pmHK, hit, MenuText(hit.caption));
        action->setObjectName(QStringLiteral("pmHKHit"));
        m_pmHK->insertAction(end, action);
        connect(
            action, &QAction::triggered, this, [this, id = hit.id] { PickQuickItem(id); },
            Qt::QueuedConnection);
        m_hits.append(action);
    }
    if (searching && hits.isEmpty()) {
        auto *none = new QAction(QStringLiteral("No items match"), m_pmHK);
        none->setObjectName(QStringLiteral("pmHKNoMatch"));
        none->setEnabled(false);
        m_pmHK->insertAction(end, none);
        m_hits.append(none);
    }
    // The submenus keep the hits only, and a list without any is left out.
    const SettingsStore &settings = *m_state.Settings;
    const std::pair<QMenu *, const BoolKey *> lists[] = {{m_lastUsed, &keys::LastUsed},
                                                         {m_mostUsed, &keys::MostUsed},
                                                         {m_favorites, &keys::Favorites}};
    for (const auto &[menu, key] : lists) {
        bool any = false;
        for (QAction *entry : menu->actions()) {
            const bool shown = !searching || found.contains(entry->data().toInt());
            entry->setVisible(shown);
            any = any || shown;
        }
        menu->menuAction()->setVisible(readSetting(settings, *key) && (any || !searching));
    }
}

void QuickAccess::pickFirstHit()
{
    if (m_hits.isEmpty() || !m_hits.first()->isEnabled())
        return;
    const std::int32_t id = m_hits.first()->data().toInt();
    m_pmHK->hide();
    // The search field holds the keyboard until the menu's window is gone at the display
    // server: a paste sent before the focus has left the program would reach the menu, not
    // the program in front. Waited for half a second at most: the focus may come back to
    // one of the program's own windows, which then keeps it.
    auto *wait = new QTimer(this);
    wait->setInterval(10);
    auto tries = std::make_shared<int>(0);
    connect(wait, &QTimer::timeout, this, [this, wait, tries, id] {
        if (QGuiApplication::focusWindow() && ++*tries < 50)
            return;
        wait->deleteLater();
        wait->stop();
        PickQuickItem(id);
    });
    wait->start();
}

void QuickAccess::pmMainPopup()
{
    qDeleteAll(std::exchange(m_recent, {}));
    delete std::exchange(m_recentRule, nullptr);
    const int count = readSetting(*m_state.Settings, keys::TrayRecentCount);
    if (count <= 0 || !m_tray)
        return;
    const QList<QuickEntry> newest = BuildQuickLists(m_state.cdsClipboardData, count, 0).lastUsed;
    if (newest.isEmpty())
        return;
    QAction *first = m_tray->actions().value(0);
    for (const QuickEntry &entry : newest) {
        QAction *action = entryAction(m_tray, entry, MenuCaption(entry.hint, TrayCaptionLength));
        action->setObjectName(QStringLiteral("pmMainRecent"));
        m_tray->insertAction(first, action);
        connect(
            action, &QAction::triggered, this, [this, id = entry.id] { CopyRecentItem(id); },
            Qt::QueuedConnection);
        m_recent.append(action);
    }
    m_recentRule = m_tray->insertSeparator(first);
}

void QuickAccess::CopyRecentItem(std::int32_t id)
{
    if (!m_edit.mayLeave())
        return;
    m_list.beFilterPropertiesButtonClick(1);
    if (!selectItem(id))
        return;
    m_preview.dxNavBar1CopyClipboardClick(true);
}

QuickLists QuickAccess::currentLists() const
{
    const SettingsStore &settings = *m_state.Settings;
    return BuildQuickLists(m_state.cdsClipboardData, readSetting(settings, keys::LastUsedCount),
                           readSetting(settings, keys::MostUsedCount), &m_favoriteRows);
}

bool QuickAccess::selectItem(std::int32_t id)
{
    ItemTable &table = m_state.cdsClipboardData;
    const int row = table.rowOfId(id);
    if (row < 0 || !table.setCurrentRow(row))
        return false;
    m_list.FocusTableRow(row);
    return true;
}

CopyBackResult QuickAccess::copyForPaste()
{
    PasteModeScope pasteMode(m_preview.panel().copyBack());
    return m_preview.dxNavBar1CopyClipboardClick(true);
}

void QuickAccess::PickQuickItem(std::int32_t id)
{
    // Staying with an edit leaves the focus on the edited item: nothing is pasted.
    if (!m_edit.mayLeave())
        return;
    m_list.beFilterPropertiesButtonClick(1);
    if (!selectItem(id))
        return;
    const CopyBackResult copied = copyForPaste();
    QCoreApplication::processEvents();
    // Nothing new on the clipboard: a paste would give the program whatever was there.
    if (copied.written)
        m_keys.SendPaste();
    m_list.RefreshFocusedItem();
}

void QuickAccess::RefreshQuickLists()
{
    if (m_frmSB)
        m_frmSB->fill(currentLists());
}

void QuickAccess::CreateSideBar()
{
    DestroySideBar();
    m_frmSB = new TfrmSideBar(m_state, [this](int contentType) {
        return m_list.model().contentTypePicture(contentType);
    });
    connect(m_frmSB, &TfrmSideBar::itemPicked, this, &QuickAccess::lvFavsDblClick);
    m_frmSB->show();
    m_frmSB->raise();
    RefreshQuickLists();
}

void QuickAccess::DestroySideBar()
{
    delete m_frmSB.data();
}

void QuickAccess::lvFavsDblClick(std::int32_t id)
{
    // An edit in the preview is saved, dropped or kept, as for a click in the list.
    if (!m_edit.mayLeave())
        return;
    m_list.beFilterPropertiesButtonClick(1);
    m_list.ClearSelection();
    if (!selectItem(id))
        return;
    switch (readSetting(*m_state.Settings, keys::DoubleClickOption)) {
    case 0:
        copyForPaste();
        break;
    case 1:
        m_edit.OpenContent();
        break;
    default:
        break;
    }
}

} // namespace quorvo
