#include "ui/logbook/fCalendar.h"

#include "repository/appstate.h"
#include "ui/commands/openitem.h"
#include "ui/itemlist/itemlist.h"
#include "ui/itemlist/itemmodel.h"
#include "ui/logbook/calendarstorage.h"
#include "ui/logbook/dayview.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"
#include "ui/mainwindow/translateform.h"

#include <QAction>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTextCharFormat>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace quorvo {

namespace {
const QString CopyNav = QStringLiteral("dxNavBar1CopyClipboard");
const QString DeleteNav = QStringLiteral("dxNavBar1Delete");
} // namespace

TfrmCalendar *TfrmCalendar::CreateCal(AppState &state, TfrmMain &frm, ItemList &list,
                                      CalendarStorage &storage, DesktopOpener &opener)
{
    auto *cal = new TfrmCalendar(state, frm, list, storage, opener);
    TranslateForm(cal, state);
    storage.FullRefresh();
    return cal;
}

TfrmCalendar::TfrmCalendar(AppState &state, TfrmMain &frm, ItemList &list, CalendarStorage &storage,
                           DesktopOpener &opener)
    : QWidget(&frm), m_state(state), m_frm(frm), m_list(list), m_storage(storage), m_opener(opener)
{
    setObjectName(QStringLiteral("frmCalendar"));
    ItemModel &model = list.model();
    m_day = new DayView(
        storage, [&model](int type) { return model.contentTypePicture(type); }, this);
    m_dayCaption = new QLabel(this);
    m_dayCaption->setObjectName(QStringLiteral("lblDay"));
    m_dayCaption->setAlignment(Qt::AlignCenter);
    QFont bold = m_dayCaption->font();
    bold.setBold(true);
    m_dayCaption->setFont(bold);

    auto *dayColumn = new QVBoxLayout;
    dayColumn->addWidget(m_dayCaption);
    dayColumn->addWidget(m_day, 1);
    auto *navigator = new QVBoxLayout;
    // The week's work days run from Sunday to Friday: Saturday alone is drawn as a rest day.
    QTextCharFormat workDay;
    QTextCharFormat restDay;
    restDay.setForeground(Qt::red);
    for (int i = 0; i < 3; ++i) {
        m_monthCaptions[i] = new QLabel(this);
        m_monthCaptions[i]->setAlignment(Qt::AlignCenter);
        auto *month = new QCalendarWidget(this);
        month->setObjectName(QStringLiteral("dnMonth%1").arg(i + 1));
        month->setNavigationBarVisible(false);
        month->setFirstDayOfWeek(Qt::Sunday);
        month->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        month->setWeekdayTextFormat(Qt::Sunday, workDay);
        month->setWeekdayTextFormat(Qt::Saturday, restDay);
        // A click, the keys and a date set from outside all choose the day; the months'
        // own marking is set with the signals held back.
        connect(month, &QCalendarWidget::selectionChanged, this,
                [this, month] { monthClicked(month->selectedDate()); });
        m_months[i] = month;
        navigator->addWidget(m_monthCaptions[i]);
        navigator->addWidget(month);
    }
    navigator->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(dayColumn, 1);
    layout->addLayout(navigator);

    createMenu();
    connect(m_day, &DayView::selectionChanged, this, &TfrmCalendar::sCalendarEventSelectionChanged);
    connect(m_day, &DayView::eventContextMenu, this,
            [this](std::int32_t, const QPoint &at) { m_pmEvent->popup(at); });
    const QDate today = state.clock->now().date();
    setChosenDate(today);
    m_day->scrollToSlot(std::max(0, state.clock->now().time().hour() - 1) * 60 /
                        DayView::SlotMinutes);
}

void TfrmCalendar::createMenu()
{
    m_pmEvent = new QMenu(this);
    m_pmEvent->setObjectName(QStringLiteral("pmEvent"));
    m_copy = m_pmEvent->addAction(QStringLiteral("Copy To Clipboard"));
    m_copy->setObjectName(QStringLiteral("CopyToClipboard1"));
    connect(m_copy, &QAction::triggered, this, &TfrmCalendar::CopyToClipboard1Click);
    m_delete = m_pmEvent->addAction(QStringLiteral("Delete Selected"));
    m_delete->setObjectName(QStringLiteral("DeleteSelected1"));
    connect(m_delete, &QAction::triggered, this, &TfrmCalendar::DeleteSelected1Click);
    m_open = m_pmEvent->addAction(QStringLiteral("Open File/Folder/URL"));
    m_open->setObjectName(QStringLiteral("OpenFileFolder1"));
    connect(m_open, &QAction::triggered, this, &TfrmCalendar::OpenFileFolder1Click);
    if (QAction *nav = m_frm.dxNavBar1()->item(CopyNav))
        m_copy->setIcon(nav->icon());
    if (QAction *nav = m_frm.dxNavBar1()->item(DeleteNav))
        m_delete->setIcon(nav->icon());
    connect(m_pmEvent, &QMenu::aboutToShow, this, &TfrmCalendar::sCalendarEventPopupMenuPopup);
}

QDate TfrmCalendar::chosenDate() const
{
    return m_day->date();
}

void TfrmCalendar::setChosenDate(const QDate &day)
{
    if (!day.isValid())
        return;
    m_day->setDate(day);
    m_dayCaption->setText(QLocale().toString(day, QLocale::LongFormat));
    // The months stay where they are while the day is among them.
    const QDate first(m_months[0]->yearShown(), m_months[0]->monthShown(), 1);
    const QDate afterLast = first.addMonths(3);
    showMonths(day >= first && day < afterLast ? first : QDate(day.year(), day.month(), 1));
}

void TfrmCalendar::showMonths(const QDate &first)
{
    const QDate day = m_day->date();
    for (int i = 0; i < 3; ++i) {
        const QDate month = first.addMonths(i);
        QCalendarWidget *w = m_months[i];
        const QSignalBlocker quiet(w);
        // Every month holds the chosen day as its selection, so that only the month that
        // shows it marks it; setting it moves the page, which is put back after.
        w->setSelectedDate(day);
        w->setCurrentPage(month.year(), month.month());
        m_monthCaptions[i]->setText(QLocale().toString(month, QStringLiteral("MMMM yyyy")));
    }
}

void TfrmCalendar::monthClicked(const QDate &day)
{
    setChosenDate(day);
}

// ---------------------------------------------------------------- selection

std::int32_t TfrmCalendar::selectedEventId() const
{
    const QList<std::int32_t> &ids = m_day->selectedIds();
    return ids.size() == 1 ? ids.front() : 0;
}

void TfrmCalendar::setNavCommandsEnabled(bool enabled)
{
    for (const QString &name : {CopyNav, DeleteNav}) {
        if (QAction *a = m_frm.dxNavBar1()->item(name))
            a->setEnabled(enabled);
    }
}

void TfrmCalendar::sCalendarEventSelectionChanged()
{
    const QList<std::int32_t> ids = m_day->selectedIds();
    setNavCommandsEnabled(!ids.isEmpty());
    if (ids.size() > 1) {
        // Comes back here with the one event left.
        m_day->setSelectedIds({ids.front()});
        return;
    }
    if (ids.size() == 1) {
        const std::int32_t id = ids.front();
        QMetaObject::invokeMethod(
            this, [this, id] { umMyMessage(id); }, Qt::QueuedConnection);
    }
}

void TfrmCalendar::umMyMessage(std::int32_t id)
{
    ItemTable &table = m_state.cdsClipboardData;
    table.First();
    if (!table.Locate(id))
        return;
    m_list.ClearSelection();
    m_list.FocusTableRow(table.currentRow());
    // The grid's focus follower enables the item commands; while the panel is shown they
    // follow the calendar's selection instead.
    setNavCommandsEnabled(selectedEventId() == id);
}

// ---------------------------------------------------------------- event menu

void TfrmCalendar::sCalendarEventPopupMenuPopup()
{
    const std::int32_t id = selectedEventId();
    const int row = id != 0 ? m_state.cdsClipboardData.rowOfId(id) : -1;
    const std::int32_t type = row >= 0 ? m_state.cdsClipboardData.at(row).ContentType : -1;
    m_open->setIcon(row >= 0 ? QIcon(m_list.model().contentTypePicture(type)) : QIcon());
    m_open->setEnabled(type >= ctFile && type <= ctLink);
    for (const auto &[entry, name] : {std::pair{m_copy, CopyNav}, std::pair{m_delete, DeleteNav}}) {
        const QAction *nav = m_frm.dxNavBar1()->item(name);
        entry->setEnabled(nav && nav->isEnabled());
    }
}

void TfrmCalendar::CopyToClipboard1Click()
{
    if (QAction *nav = m_frm.dxNavBar1()->item(CopyNav))
        nav->trigger();
}

void TfrmCalendar::DeleteSelected1Click()
{
    if (QAction *nav = m_frm.dxNavBar1()->item(DeleteNav))
        nav->trigger();
}

void TfrmCalendar::OpenFileFolder1Click()
{
    const int row = m_state.cdsClipboardData.rowOfId(selectedEventId());
    if (row < 0)
        return;
    // Zipped content stays packed: what is opened is the name in the data folder.
    OpenCaptionOutside(m_opener, m_state.folders.DataFolder,
                       m_state.cdsClipboardData.at(row).Caption);
}

} // namespace quorvo
