#pragma once

#include <QWidget>
#include <cstdint>

class QComboBox;
class QPushButton;
class QTreeWidget;

namespace quorvo {

struct CoreContext;
class ReminderService;

// The program's window of the reminders that have come due: each item's caption with its
// due-time text, and what can be done with them: dismiss one or all, snooze one by 5 to 60
// minutes, or open it in the main window. It lists what the service shows and hides itself
// when nothing is left.
class RemindersWindow final : public QWidget
{
    Q_OBJECT

public:
    RemindersWindow(const CoreContext &ctx, ReminderService &service, QWidget *parent = nullptr);

    QTreeWidget *lvReminders() const { return m_list; }
    QComboBox *cbSnoozeTime() const { return m_snoozeTime; }
    // The `ID` of the reminder chosen in the list, 0 for none.
    std::int32_t chosenId() const;
    // The due-time column: every reminder shown is due now.
    QString sdbsCalendarRemindersGetEventDueTimeText() const;

    void btnDismissClick();
    void btnDismissAllClick();
    void btnSnoozeClick();
    void btnOpenItemClick();

    // Lists the reminders the service shows again.
    void Fill();

Q_SIGNALS:
    void openItemRequested(std::int32_t id);

private:
    void enableButtons();

    const CoreContext &m_ctx;
    ReminderService &m_service;
    QTreeWidget *m_list = nullptr;
    QComboBox *m_snoozeTime = nullptr;
    QPushButton *m_dismiss = nullptr;
    QPushButton *m_snooze = nullptr;
    QPushButton *m_open = nullptr;
};

} // namespace quorvo
