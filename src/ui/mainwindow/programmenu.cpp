#include "ui/mainwindow/programmenu.h"

#include <QAction>
#include <QKeySequence>

namespace quorvo {

namespace {

// The desktop's own binding where its theme names one, the common one otherwise.
QKeySequence standardKey(QKeySequence::StandardKey key, const char *fallback)
{
    const QList<QKeySequence> bound = QKeySequence::keyBindings(key);
    return bound.isEmpty() ? QKeySequence(QString::fromLatin1(fallback)) : bound.first();
}

} // namespace

ProgramMenu::ProgramMenu(QWidget *parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("pmMain"));
    m_Active1 = entry("Active1", "Active", true);
    m_Showsidebar1 = entry("Showsidebar1", "Show sidebar", true);
    addSeparator();
    m_ShowQuorvoWindow1 = entry("ShowQuorvoWindow1", "Show Quorvo window");
    m_Settings1 = entry("Settings1", "Settings");
    m_Site1 = entry("Site1", "Site");
    m_FAQ1 = entry("FAQ1", "FAQ");
    m_Update1 = entry("Update1", "Update");
    m_C1 = entry("C1", "Comments/Suggestions");
    addSeparator();
    m_Exit1 = entry("Exit1", "Exit");

    m_Settings1->setShortcut(standardKey(QKeySequence::Preferences, "Ctrl+,"));
    m_Exit1->setShortcut(standardKey(QKeySequence::Quit, "Ctrl+Q"));
    // The shortcuts work wherever the keyboard is inside the window that carries the
    // actions (the main window adds them), not only while a menu is open.
    for (QAction *action : {m_Settings1, m_Exit1})
        action->setShortcutContext(Qt::WindowShortcut);

    m_windowMenu = new QMenu(this);
    m_windowMenu->setObjectName(QStringLiteral("pmWindow"));
    const QList<QAction *> entries = actions();
    for (QAction *action : entries) {
        if (action != m_ShowQuorvoWindow1)
            m_windowMenu->addAction(action);
    }
}

QAction *ProgramMenu::entry(const char *name, const char *caption, bool checkable)
{
    QAction *action = addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    return action;
}

} // namespace quorvo
