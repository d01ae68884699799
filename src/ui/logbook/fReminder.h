#pragma once

#include "ui/logbook/remindercommand.h"

#include <QDateTime>
#include <QDialog>

class QDateTimeEdit;
class QPushButton;

namespace quorvo {

class Clock;
struct CoreContext;

// The reminder dialog: "When:" with a date-and-time editor that offers "Now" and "Today",
// and "Cancel" and "OK". A small tool window centred on the screen, made anew each time.
class TfrmReminder final : public QDialog
{
    Q_OBJECT

public:
    // The dialog with aWhen in the editor; clock gives "Now" and "Today".
    static TfrmReminder *CreateReminder(const QDateTime &aWhen, const Clock &clock,
                                        QWidget *parent = nullptr);

    QDateTimeEdit *deWhen() const { return m_deWhen; }
    QDateTime when() const;

    void btnNowClick();
    void btnTodayClick();

private:
    TfrmReminder(const QDateTime &aWhen, const Clock &clock, QWidget *parent);

    const Clock &m_clock;
    QDateTimeEdit *m_deWhen = nullptr;
};

// Asks through the dialog, translated and modal over parent.
class DialogReminderAsker final : public ReminderAsker
{
public:
    DialogReminderAsker(const CoreContext &ctx, QWidget *parent) : m_ctx(ctx), m_parent(parent) {}
    std::optional<QDateTime> askReminderTime(const QDateTime &proposed) override;

private:
    const CoreContext &m_ctx;
    QWidget *m_parent;
};

} // namespace quorvo
