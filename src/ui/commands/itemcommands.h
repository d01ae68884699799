#pragma once

#include <QObject>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace quorvo {

struct AppState;
class DesktopOpener;
class FacebookShare;
class SecretStore;
class ItemList;
class PreviewPanel;
class TfrmMain;

// The question before a deletion: how many items go, and how many protected ones stay.
QString DeleteQuestion(const AppState &state, qsizetype going, qsizetype staying);

// The commands on the items selected in the list: the item popup menu `pmItem`, the group
// names, the `Protected` and `Favorite` flags (also through a press on their cells) and the
// deletion ("Delete Selected", the popup entry and the Delete key).
class ItemCommands final : public QObject
{
    Q_OBJECT

public:
    // opener: the desktop's "open" action for kept versions; the freedesktop tools when not
    // given.
    ItemCommands(AppState &state, TfrmMain &frm, ItemList &list, PreviewPanel &preview,
                 DesktopOpener *opener = nullptr);
    ~ItemCommands() override;

    QMenu *pmItem() const { return m_pmItem; }
    // Brings the popup's entries in step with the selection; runs each time it opens.
    void pmItemPopup();

    void SetFavoriteOfSelected(bool value);
    void SetProtectedOfSelected(bool value);
    // Gives every selected item the group name the entry carries: "Clear Group" an empty
    // one, "New Group" the name the user enters now, a group entry its own name.
    void SetGroupOfSelected(QAction *entry);
    void dxNavBar1DeleteClick();
    // A press on a flag cell of the item table row: `Favorite` toggles at once, `Protected`
    // and the reminder once the grid has finished with the click.
    void flagCellClick(int tableRow, int column);
    // "Set/Cancel A Reminder": what a click on the focused row's "Reminder" cell does.
    void SetAsReminder1Click();
    // "Share on Facebook": the focused item goes to Facebook, after a login in the desktop's
    // browser when there is no token; the outcome shows in the status label.
    void ShareonFacebook1Click();

Q_SIGNALS:
    // The reminder of the item with that `ID` is to be set or cancelled.
    void reminderToggleRequested(std::int32_t id);
    // The favorites or the items changed: the quick-access lists are out of date.
    void quickListsRefreshRequested();

private:
    void createMenu();
    QAction *addEntry(QMenu *menu, const char *objectName, const char *text);
    void fillVersions(bool offered);
    void fillGroupEntries();
    bool groupRowSelected() const;
    void quickListsChanged();
    void toggleProtected(std::int32_t id);
    void postReminderToggle(int tableRow);
    // The `ID`s of the selected items (group rows left out), in selection order.
    std::vector<std::int32_t> selectedIds() const;

    AppState &m_state;
    TfrmMain &m_frm;
    ItemList &m_list;
    PreviewPanel &m_preview;
    std::unique_ptr<DesktopOpener> m_ownOpener;
    DesktopOpener *m_opener = nullptr;

    QMenu *m_pmItem = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_openEdit = nullptr;
    QAction *m_delete = nullptr;
    QAction *m_reminder = nullptr;
    QAction *m_facebook = nullptr;
    // Made at the first share: the keyring is asked only then.
    std::unique_ptr<SecretStore> m_keyring;
    FacebookShare *m_share = nullptr;
    QMenu *m_versions = nullptr;
    QMenu *m_setGroup = nullptr;
    QAction *m_newGroup = nullptr;
    QAction *m_clearGroup = nullptr;
    QAction *m_protect = nullptr;
    QAction *m_unprotect = nullptr;
};

} // namespace quorvo
