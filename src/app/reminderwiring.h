#pragma once

#include "ui/logbook/calendarstorage.h"
#include "ui/logbook/reminderservice.h"

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <memory>

namespace quorvo {

struct AppState;
class ClockChangeWatch;
class DesktopNotifier;
class ItemCommands;
class ItemList;
class LogbookView;
class RemindersWindow;
class TfrmMain;

// The main window's scheduler storage `sdbsCalendar` and what rests on it for the whole
// run: the reminders (the service, its window, the desktop notifications, the "Reminder"
// cell command) and the Logbook view.
class ReminderWiring final : public QObject
{
    Q_OBJECT

public:
    // notifier: the desktop's notification service; the session bus's when not given.
    ReminderWiring(AppState &state, TfrmMain &frm, ItemList &list, ItemCommands &items,
                   DesktopNotifier *notifier = nullptr);
    ~ReminderWiring() override;

    CalendarStorage &sdbsCalendar() { return m_storage; }
    ReminderService &reminders() { return m_service; }
    LogbookView &logbook() const { return *m_logbook; }
    // The window of due reminders once one has come due.
    RemindersWindow *remindersWindow() const;

    // Shows what came due while the program was not running; from here on reminders fire.
    void Start();

private:
    void showDue(const QList<std::int32_t> &ids);
    void openItem(std::int32_t id);

    AppState &m_state;
    TfrmMain &m_frm;
    ItemList &m_list;
    CalendarStorage m_storage;
    ReminderService m_service;
    std::unique_ptr<DesktopNotifier> m_ownNotifier;
    DesktopNotifier *m_notifier = nullptr;
    ClockChangeWatch *m_clockWatch = nullptr;
    LogbookView *m_logbook = nullptr;
    QPointer<RemindersWindow> m_window;
};

} // namespace quorvo
