#include "ui/logbook/logbookview.h"

#include "platform/xdg/xdgdesktopopener.h"
#include "ui/itemlist/itemlist.h"
#include "ui/logbook/fCalendar.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"

#include <QAction>
#include <QLayout>
#include <QSplitter>
#include <algorithm>

namespace quorvo {

LogbookView::LogbookView(AppState &state, TfrmMain &frm, ItemList &list, CalendarStorage &storage,
                         DesktopOpener *opener)
    : QObject(&frm), m_state(state), m_frm(frm), m_list(list), m_storage(storage), m_opener(opener)
{
    setObjectName(QStringLiteral("LogbookView"));
    if (!m_opener) {
        m_ownOpener = std::make_unique<XdgDesktopOpener>();
        m_opener = m_ownOpener.get();
    }
    NavBar *nav = frm.dxNavBar1();
    if (QAction *logbook = nav->item(QStringLiteral("dxNavBar1Logbook"))) {
        logbook->setEnabled(true);
        logbook->setToolTip(QString());
        connect(logbook, &QAction::triggered, this, &LogbookView::dxNavBar1LogbookClick);
    }
    // The wizard takes the work area as the other views do: the panel gives way to it.
    for (const char *name : {"dxNavBar1Default", "dxNavBar1Research", "dxNavBar1Wizard"}) {
        if (QAction *view = nav->item(QString::fromLatin1(name)))
            connect(view, &QAction::triggered, this, &LogbookView::CloseCalendar);
    }
}

LogbookView::~LogbookView() = default;

TfrmCalendar *LogbookView::frmCal() const
{
    return m_frmCal;
}

void LogbookView::dxNavBar1LogbookClick()
{
    m_list.SetNavGroupEnabled(ItemList::NavGroup::Actions, false);
    if (m_frmCal)
        return;
    m_frm.setUpdatesEnabled(false);
    m_frmCal = TfrmCalendar::CreateCal(m_state, m_frm, m_list, m_storage, *m_opener);
    // Over the list and the preview; the grid stays underneath with its view and selection.
    QWidget *workArea = m_frm.Panel2();
    m_frmCal->setParent(workArea);
    workArea->layout()->addWidget(m_frmCal);
    m_frm.cxSplitter1()->hide();
    m_frmCal->show();
    for (const char *name : {"dxNavBar1SaveLayout", "dxNavBar1DefaultLayout"}) {
        if (QAction *a = m_frm.dxNavBar1()->item(QString::fromLatin1(name)))
            a->setEnabled(false);
    }
    m_frm.setUpdatesEnabled(true);
}

void LogbookView::CloseCalendar()
{
    if (!m_frmCal)
        return;
    delete m_frmCal;
    // The list and the preview come back unless another panel (the wizard) has just taken
    // the work area.
    const QList<QWidget *> panels =
        m_frm.Panel2()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    const bool covered = std::any_of(panels.begin(), panels.end(), [this](const QWidget *w) {
        return w != m_frm.cxSplitter1() && !w->isHidden();
    });
    if (!covered)
        m_frm.cxSplitter1()->show();
}

} // namespace quorvo
