#pragma once

#include "ui/quickaccess/quicklists.h"

#include <QObject>
#include <cstdint>

class QMenu;

namespace quorvo {

struct AppState;
class GlobalHotKey;
class ItemList;
class KeyInjector;
class PreviewCommands;
class TfrmMain;

// Reaching items without the main window: the system-wide hot key, the hot-key menu `pmHK`
// at the pointer with its "Last Used", "Most Used" and "Favorites" submenus, and the paste
// into the program in front. The menu is rebuilt lazily, at its next opening after
// UpdateHKMenu was set.
class QuickAccess final : public QObject
{
    Q_OBJECT

public:
    // The menu is a child of frm, so that it is translated with the main window.
    QuickAccess(AppState &state, TfrmMain &frm, ItemList &list, PreviewCommands &preview,
                GlobalHotKey &hotKey, KeyInjector &keys);
    ~QuickAccess() override;

    // Gives the current hot key back and registers the one the HotKey setting names.
    void ApplyHotKey();
    // Gives the hot key back for good (the close sequence).
    void ReleaseHotKey();
    // The desktop reports the hot key with this id: the menu at the pointer, the main window
    // left as it is.
    void WMHotKey(int id);
    // Just before the menu shows: the submenus follow their settings and are refilled when
    // UpdateHKMenu is set.
    void pmHKPopup();
    // An entry of the menu: the item of that ID on the clipboard, pasted into the program
    // in front. Nothing when the item was deleted meanwhile.
    void PickQuickItem(std::int32_t id);
    // The lists of the sidebar, when there is one.
    void RefreshQuickLists();

    QMenu *pmHK() const { return m_pmHK; }
    QMenu *lastUsedMenu() const { return m_lastUsed; }
    QMenu *mostUsedMenu() const { return m_mostUsed; }
    QMenu *favoritesMenu() const { return m_favorites; }
    // The id the hot key is registered under, 0 while none is.
    int hk1() const { return m_hk1; }

private:
    void fill(QMenu *menu, const QList<QuickEntry> &entries);

    AppState &m_state;
    ItemList &m_list;
    PreviewCommands &m_preview;
    GlobalHotKey &m_hotKey;
    KeyInjector &m_keys;
    QMenu *m_pmHK = nullptr;
    QMenu *m_lastUsed = nullptr;
    QMenu *m_mostUsed = nullptr;
    QMenu *m_favorites = nullptr;
    int m_hk1 = 0;
};

} // namespace quorvo
