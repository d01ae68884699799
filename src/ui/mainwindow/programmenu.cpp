#include "ui/mainwindow/programmenu.h"

#include <QAction>

namespace quorvo {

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
}

QAction *ProgramMenu::entry(const char *name, const char *caption, bool checkable)
{
    QAction *action = addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(checkable);
    return action;
}

} // namespace quorvo
