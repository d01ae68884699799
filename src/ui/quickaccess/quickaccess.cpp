#include "ui/quickaccess/quickaccess.h"

#include "core/settingkeys.h"
#include "platform/globalhotkey.h"
#include "platform/keyinjector.h"
#include "repository/appstate.h"
#include "ui/commands/editcommands.h"
#include "ui/commands/previewcommands.h"
#include "ui/itemlist/itemlist.h"
#include "ui/itemlist/itemmodel.h"
#include "ui/mainwindow/fMain.h"
#include "ui/preview/previewpanel.h"
#include "ui/quickaccess/fSideBar.h"
#include "ui/quickaccess/hotkeycode.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMenu>

namespace quorvo {

namespace {

// There is one hot key; the desktop reports it under this id.
constexpr int HotKeyId = 1;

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
    m_lastUsed = submenu(m_pmHK, "pmHKLastUsed", "Last Used");
    m_mostUsed = submenu(m_pmHK, "pmHKMostUsed", "Most Used");
    m_favorites = submenu(m_pmHK, "pmHKFavorites", "Favorites");
    m_pmHK->addSeparator();
    QAction *cancel = m_pmHK->addAction(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("pmHKCancel"));
    connect(m_pmHK, &QMenu::aboutToShow, this, &QuickAccess::pmHKPopup);
    connect(&m_hotKey, &GlobalHotKey::hotKeyPressed, this, &QuickAccess::WMHotKey);
}

QuickAccess::~QuickAccess()
{
    ReleaseHotKey();
    DestroySideBar();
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
    m_pmHK->popup(QCursor::pos());
}

void QuickAccess::pmHKPopup()
{
    const SettingsStore &settings = *m_state.Settings;
    m_lastUsed->menuAction()->setVisible(readSetting(settings, keys::LastUsed));
    m_mostUsed->menuAction()->setVisible(readSetting(settings, keys::MostUsed));
    m_favorites->menuAction()->setVisible(readSetting(settings, keys::Favorites));
    if (!m_state.UpdateHKMenu)
        return;
    const QuickLists lists = currentLists();
    fill(m_lastUsed, lists.lastUsed);
    fill(m_mostUsed, lists.mostUsed);
    fill(m_favorites, lists.favorites);
    m_state.UpdateHKMenu = false;
}

void QuickAccess::fill(QMenu *menu, const QList<QuickEntry> &entries)
{
    menu->clear();
    for (const QuickEntry &entry : entries) {
        // A caption is the item's text, not a menu text: "&" stays visible.
        QString caption = entry.caption;
        caption.replace(u'&', QStringLiteral("&&"));
        QAction *action =
            menu->addAction(QIcon(m_list.model().contentTypePicture(entry.contentType)), caption);
        action->setToolTip(entry.hint);
        action->setData(entry.id);
        // Queued: the menu has closed and given the keyboard back before the paste is sent.
        connect(
            action, &QAction::triggered, this, [this, id = entry.id] { PickQuickItem(id); },
            Qt::QueuedConnection);
    }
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
