#include "ui/logbook/reminderswindow.h"

#include "core/corecontext.h"
#include "core/translation.h"
#include "ui/logbook/reminderservice.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorvo {

namespace {
constexpr int IdRole = Qt::UserRole + 1;

QPushButton *button(QWidget *parent, const char *name, const char *text)
{
    auto *b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
} // namespace

RemindersWindow::RemindersWindow(const CoreContext &ctx, ReminderService &service, QWidget *parent)
    : QWidget(parent, Qt::Window), m_ctx(ctx), m_service(service)
{
    setObjectName(QStringLiteral("frmReminders"));
    setWindowTitle(QStringLiteral("Reminders"));

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvReminders"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Subject"), QStringLiteral("Due In")});
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setStretchLastSection(false);
    connect(m_list, &QTreeWidget::currentItemChanged, this, &RemindersWindow::enableButtons);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &RemindersWindow::btnOpenItemClick);

    auto *dismissAll = button(this, "btnDismissAll", "Dismiss All");
    connect(dismissAll, &QPushButton::clicked, this, &RemindersWindow::btnDismissAllClick);
    m_open = button(this, "btnOpenItem", "Open Item");
    connect(m_open, &QPushButton::clicked, this, &RemindersWindow::btnOpenItemClick);
    m_dismiss = button(this, "btnDismiss", "Dismiss");
    connect(m_dismiss, &QPushButton::clicked, this, &RemindersWindow::btnDismissClick);
    m_snoozeTime = new QComboBox(this);
    m_snoozeTime->setObjectName(QStringLiteral("cbSnoozeTime"));
    for (const int minutes : ReminderService::SnoozeMinutes)
        m_snoozeTime->addItem(QStringLiteral("%1 minutes").arg(minutes), minutes);
    m_snooze = button(this, "btnSnooze", "Snooze");
    connect(m_snooze, &QPushButton::clicked, this, &RemindersWindow::btnSnoozeClick);
    auto *snoozeLabel = new QLabel(QStringLiteral("Click Snooze to be reminded again in:"), this);
    snoozeLabel->setObjectName(QStringLiteral("lblSnooze"));

    auto *row1 = new QHBoxLayout;
    row1->addWidget(dismissAll);
    row1->addStretch(1);
    row1->addWidget(m_open);
    row1->addWidget(m_dismiss);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(m_snoozeTime, 1);
    row2->addWidget(m_snooze);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(row1);
    layout->addWidget(snoozeLabel);
    layout->addLayout(row2);
    resize(420, 260);

    connect(&m_service, &ReminderService::dueChanged, this, &RemindersWindow::Fill);
    Fill();
}

QString RemindersWindow::sdbsCalendarRemindersGetEventDueTimeText() const
{
    return Translate(m_ctx, QStringLiteral("Now"));
}

void RemindersWindow::Fill()
{
    const std::int32_t chosen = chosenId();
    m_list->clear();
    const QString due = sdbsCalendarRemindersGetEventDueTimeText();
    for (const std::int32_t id : m_service.dueReminders()) {
        auto *entry = new QTreeWidgetItem(m_list);
        entry->setData(0, IdRole, id);
        entry->setText(0, m_service.captionOf(id));
        entry->setText(1, due);
        if (id == chosen)
            m_list->setCurrentItem(entry);
    }
    if (!m_list->currentItem() && m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    enableButtons();
    if (m_list->topLevelItemCount() == 0)
        hide();
}

std::int32_t RemindersWindow::chosenId() const
{
    const QTreeWidgetItem *entry = m_list->currentItem();
    return entry ? entry->data(0, IdRole).toInt() : 0;
}

void RemindersWindow::enableButtons()
{
    const bool chosen = chosenId() != 0;
    for (QWidget *w : {static_cast<QWidget *>(m_dismiss), static_cast<QWidget *>(m_snooze),
                       static_cast<QWidget *>(m_open)})
        w->setEnabled(chosen);
}

void RemindersWindow::btnDismissClick()
{
    if (const std::int32_t id = chosenId())
        m_service.Dismiss(id);
}

void RemindersWindow::btnDismissAllClick()
{
    m_service.DismissAll();
}

void RemindersWindow::btnSnoozeClick()
{
    if (const std::int32_t id = chosenId())
        m_service.Snooze(id, m_snoozeTime->currentData().toInt());
}

void RemindersWindow::btnOpenItemClick()
{
    if (const std::int32_t id = chosenId())
        Q_EMIT openItemRequested(id);
}

} // namespace quorvo
