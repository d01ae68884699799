#include "ui/logbook/fReminder.h"

#include "core/clock.h"
#include "core/corecontext.h"
#include "ui/mainwindow/translateform.h"

#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>

namespace quorvo {

TfrmReminder *TfrmReminder::CreateReminder(const QDateTime &aWhen, const Clock &clock,
                                           QWidget *parent)
{
    return new TfrmReminder(aWhen, clock, parent);
}

TfrmReminder::TfrmReminder(const QDateTime &aWhen, const Clock &clock, QWidget *parent)
    : QDialog(parent, Qt::Tool), m_clock(clock)
{
    setObjectName(QStringLiteral("frmReminder"));
    setWindowTitle(QStringLiteral("Reminder"));

    auto *label = new QLabel(QStringLiteral("When:"), this);
    label->setObjectName(QStringLiteral("lblWhen"));
    m_deWhen = new QDateTimeEdit(aWhen, this);
    m_deWhen->setObjectName(QStringLiteral("deWhen"));
    m_deWhen->setCalendarPopup(true);
    m_deWhen->setDisplayFormat(QLocale().dateTimeFormat(QLocale::ShortFormat));
    label->setBuddy(m_deWhen);

    auto *now = new QPushButton(QStringLiteral("Now"), this);
    now->setObjectName(QStringLiteral("btnNow"));
    connect(now, &QPushButton::clicked, this, &TfrmReminder::btnNowClick);
    auto *today = new QPushButton(QStringLiteral("Today"), this);
    today->setObjectName(QStringLiteral("btnToday"));
    connect(today, &QPushButton::clicked, this, &TfrmReminder::btnTodayClick);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *editRow = new QHBoxLayout;
    editRow->addWidget(label);
    editRow->addWidget(m_deWhen, 1);
    auto *quickRow = new QHBoxLayout;
    quickRow->addStretch(1);
    quickRow->addWidget(now);
    quickRow->addWidget(today);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(editRow);
    layout->addLayout(quickRow);
    layout->addLayout(buttons);

    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QDateTime TfrmReminder::when() const
{
    return m_deWhen->dateTime();
}

void TfrmReminder::btnNowClick()
{
    m_deWhen->setDateTime(m_clock.now());
}

void TfrmReminder::btnTodayClick()
{
    // The time already chosen stays; only the day moves to today.
    m_deWhen->setDate(m_clock.now().date());
}

std::optional<QDateTime> DialogReminderAsker::askReminderTime(const QDateTime &proposed)
{
    const std::unique_ptr<TfrmReminder> dialog(
        TfrmReminder::CreateReminder(proposed, *m_ctx.clock, m_parent));
    TranslateForm(dialog.get(), m_ctx);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->when();
}

} // namespace quorvo
