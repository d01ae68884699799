#pragma once

#include <QMenu>

class QAction;

namespace quorvo {

// The program menu `pmMain` of the tray icon, its entries in their order. Only the frame:
// what the entries do is wired by the program around the main window.
//
// The main window shows the same entries through windowMenu(): the very same actions, so
// an entry, its state and its shortcut are made once and each menu follows every change.
class ProgramMenu final : public QMenu
{
    Q_OBJECT

public:
    explicit ProgramMenu(QWidget *parent = nullptr);

    QAction *Active1() const { return m_Active1; }
    QAction *Showsidebar1() const { return m_Showsidebar1; }
    QAction *ShowQuorvoWindow1() const { return m_ShowQuorvoWindow1; }
    QAction *Settings1() const { return m_Settings1; }
    QAction *Site1() const { return m_Site1; }
    QAction *FAQ1() const { return m_FAQ1; }
    QAction *Update1() const { return m_Update1; }
    QAction *C1() const { return m_C1; }
    QAction *Exit1() const { return m_Exit1; }

    // The menu of the main window's menu button: every entry but "Show Quorvo window",
    // which has nothing to do inside the window it would show.
    QMenu *windowMenu() const { return m_windowMenu; }

private:
    QAction *entry(const char *name, const char *caption, bool checkable = false);

    QAction *m_Active1;
    QAction *m_Showsidebar1;
    QAction *m_ShowQuorvoWindow1;
    QAction *m_Settings1;
    QAction *m_Site1;
    QAction *m_FAQ1;
    QAction *m_Update1;
    QAction *m_C1;
    QAction *m_Exit1;
    QMenu *m_windowMenu;
};

} // namespace quorvo
