#include "app/reminderwiring.h"

#include "core/translation.h"
#include "platform/dbus/dbusnotifier.h"
#include "platform/linux/clockchangewatch.h"
#include "repository/appstate.h"
#include "ui/commands/itemcommands.h"
#include "ui/itemlist/itemlist.h"
#include "ui/logbook/fReminder.h"
#include "ui/logbook/logbookview.h"
#include "ui/logbook/remindercommand.h"
#include "ui/logbook/reminderswindow.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/translateform.h"

namespace quorvo {

ReminderWiring::ReminderWiring(AppState &state, TfrmMain &frm, ItemList &list, ItemCommands &items,
                               DesktopNotifier *notifier)
    : QObject(&frm), m_state(state), m_frm(frm), m_list(list), m_storage(state.cdsClipboardData),
      m_service(m_storage, *state.clock), m_notifier(notifier)
{
    setObjectName(QStringLiteral("ReminderWiring"));
    if (!m_notifier) {
        m_ownNotifier = std::make_unique<DBusNotifier>(QStringLiteral("Quorvo"));
        m_notifier = m_ownNotifier.get();
    }
    m_clockWatch = new ClockChangeWatch(this);
    connect(m_clockWatch, &ClockChangeWatch::clockChanged, &m_service, &ReminderService::Rearm);
    connect(&m_service, &ReminderService::remindersDue, this, &ReminderWiring::showDue);
    connect(&items, &ItemCommands::reminderToggleRequested, this, [this](std::int32_t id) {
        DialogReminderAsker asker(m_state, &m_frm);
        ToggleReminder(m_state, m_storage, id, asker);
    });
    m_logbook = new LogbookView(state, frm, list, m_storage);
}

ReminderWiring::~ReminderWiring()
{
    delete m_window;
}

RemindersWindow *ReminderWiring::remindersWindow() const
{
    return m_window;
}

void ReminderWiring::Start()
{
    m_service.Start();
}

void ReminderWiring::showDue(const QList<std::int32_t> &ids)
{
    if (!m_window) {
        m_window = new RemindersWindow(m_state, m_service);
        TranslateForm(m_window, m_state);
        m_window->Fill();
        connect(m_window, &RemindersWindow::openItemRequested, this, &ReminderWiring::openItem);
    }
    m_window->show();
    m_window->raise();
    const QString summary = Translate(m_state, QStringLiteral("Reminder"));
    for (const std::int32_t id : ids)
        m_notifier->notify(summary, m_service.captionOf(id));
}

void ReminderWiring::openItem(std::int32_t id)
{
    const int row = m_state.cdsClipboardData.rowOfId(id);
    if (row < 0)
        return;
    m_frm.showNormal();
    m_frm.raise();
    m_frm.activateWindow();
    m_list.FocusTableRow(row);
}

} // namespace quorvo
