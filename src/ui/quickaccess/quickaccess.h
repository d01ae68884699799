#pragma once

#include "ui/quickaccess/fSideBar.h"
#include "ui/quickaccess/quicklists.h"

#include <QObject>
#include <QPointer>
#include <cstdint>

class QLineEdit;
class QMenu;
class QWidgetAction;

namespace quorvo {

struct AppState;
struct CopyBackResult;
class EditCommands;
class GlobalHotKey;
class ItemList;
class KeyInjector;
class MenuHost;
class PreviewCommands;
class TfrmMain;

// Reaching items without the main window: the system-wide hot key, the hot-key menu `pmHK`
// at the pointer with a search field over its "Last Used", "Most Used" and "Favorites"
// submenus, the paste into the program in front, the sidebar with the same three lists and
// the newest items at the top of the tray menu. The menu is rebuilt lazily, at its next
// opening after UpdateHKMenu was set; the sidebar at once.
class QuickAccess final : public QObject
{
    Q_OBJECT

public:
    // The menu is a child of frm, so that it is translated with the main window.
    QuickAccess(AppState &state, TfrmMain &frm, ItemList &list, PreviewCommands &preview,
                EditCommands &edit, GlobalHotKey &hotKey, KeyInjector &keys);
    ~QuickAccess() override;

    // Gives the current hot key back and registers the one the HotKey setting names.
    void ApplyHotKey();
    // Gives the hot key back for good (the close sequence).
    void ReleaseHotKey();
    // The desktop reports the hot key with this id: the menu at the pointer, the main window
    // left as it is.
    void WMHotKey(int id);
    // The menu at the pointer, as for the hot key: what `quorvo --menu` asks for where the
    // desktop's own key bindings stand in for the hot key (Wayland).
    void PopupMenu();
    // Just before the menu shows: the submenus follow their settings and are refilled when
    // UpdateHKMenu is set.
    void pmHKPopup();
    // An entry of the menu: the item of that ID on the clipboard, pasted into the program
    // in front. Nothing when the item was deleted meanwhile.
    void PickQuickItem(std::int32_t id);
    // The lists of the sidebar, when there is one.
    void RefreshQuickLists();

    // Typing in the menu's search field: the entries of the three lists whose caption holds
    // the text are listed at the top of the menu (the submenus keep only those), "No items
    // match" when none does.
    void searchMenu(const QString &text);
    // Enter in the search field: the first hit is pasted, as a click on it would.
    void pickFirstHit();
    // Just before the tray menu shows: its newest items (TrayRecentCount) at the top.
    void pmMainPopup();
    // An entry of those: the item of that ID on the clipboard, without a paste.
    void CopyRecentItem(std::int32_t id);

    // A new sidebar in place of any existing one, shown folded and filled.
    void CreateSideBar();
    void DestroySideBar();
    // The sidebar, null while there is none (also after it was closed by the desktop).
    TfrmSideBar *frmSB() const { return m_frmSB; }
    // A double click on a sidebar entry: the item of that ID copied (DoubleClickOption 0,
    // in paste mode but without a paste) or opened (1). Nothing beyond clearing the search
    // and the selection when the item was deleted meanwhile.
    void lvFavsDblClick(std::int32_t id);

    QMenu *pmHK() const { return m_pmHK; }
    QMenu *lastUsedMenu() const { return m_lastUsed; }
    QMenu *mostUsedMenu() const { return m_mostUsed; }
    QMenu *favoritesMenu() const { return m_favorites; }
    QLineEdit *searchField() const { return m_search; }
    // The search's hits at the top of the menu, in their order.
    QList<QAction *> searchHits() const { return m_hits; }
    // The tray menu's entries of the newest items, in their order.
    QList<QAction *> recentEntries() const { return m_recent; }
    // The id the hot key is registered under, 0 while none is.
    int hk1() const { return m_hk1; }

private:
    void fill(QMenu *menu, const QList<QuickEntry> &entries);
    QAction *entryAction(QMenu *menu, const QuickEntry &entry, const QString &text);
    void clearHits();
    QuickLists currentLists() const;
    // The item of that ID becomes the current and focused one; false when there is none.
    bool selectItem(std::int32_t id);
    CopyBackResult copyForPaste();

    AppState &m_state;
    ItemList &m_list;
    PreviewCommands &m_preview;
    EditCommands &m_edit;
    GlobalHotKey &m_hotKey;
    KeyInjector &m_keys;
    QMenu *m_pmHK = nullptr;
    QMenu *m_lastUsed = nullptr;
    QMenu *m_mostUsed = nullptr;
    QMenu *m_favorites = nullptr;
    QWidgetAction *m_searchAction = nullptr;
    QLineEdit *m_search = nullptr;
    QList<QAction *> m_hits;
    QMenu *m_tray = nullptr;
    QList<QAction *> m_recent;
    QAction *m_recentRule = nullptr;
    // The lists the menu was last filled with, which the search looks through.
    QuickLists m_menuLists;
    int m_hk1 = 0;
    QPointer<TfrmSideBar> m_frmSB;
    // The window the menu opens over where a pop-up needs one in front; made at first use.
    QPointer<MenuHost> m_menuHost;
    FavoriteRows m_favoriteRows;
};

} // namespace quorvo
