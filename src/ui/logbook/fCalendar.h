#pragma once

#include <QDate>
#include <QWidget>
#include <cstdint>

class QAction;
class QCalendarWidget;
class QLabel;
class QMenu;

namespace quorvo {

struct AppState;
class CalendarStorage;
class DayView;
class DesktopOpener;
class ItemList;
class TfrmMain;

// The logbook panel: the items of a day at the times they were last used (the scheduler
// `sCalendar`, a day view), a navigator of three months beside it to pick the day, and the
// event menu. It fills the main window's work area while the Logbook view is shown and
// keeps the grid's selection in step with its selected event, so the grid's commands act
// on that item.
class TfrmCalendar final : public QWidget
{
    Q_OBJECT

public:
    // Owned by the main window, translated, attached to the storage and fully refreshed;
    // the caller places it. opener: the desktop's "open" action.
    static TfrmCalendar *CreateCal(AppState &state, TfrmMain &frm, ItemList &list,
                                   CalendarStorage &storage, DesktopOpener &opener);

    DayView *sCalendar() const { return m_day; }
    // The navigator's months, top to bottom.
    QCalendarWidget *dateNavigator(int month) const { return m_months[month]; }
    QMenu *pmEvent() const { return m_pmEvent; }
    QDate chosenDate() const;
    void setChosenDate(const QDate &day);

    void sCalendarEventSelectionChanged();
    // The grid follows the selected event; runs after the selection change has finished.
    void umMyMessage(std::int32_t id);
    void sCalendarEventPopupMenuPopup();
    void CopyToClipboard1Click();
    void DeleteSelected1Click();
    void OpenFileFolder1Click();

private:
    TfrmCalendar(AppState &state, TfrmMain &frm, ItemList &list, CalendarStorage &storage,
                 DesktopOpener &opener);
    void createMenu();
    // The three months from the one of first on, and the chosen day marked in them.
    void showMonths(const QDate &first);
    void monthClicked(const QDate &day);
    void setNavCommandsEnabled(bool enabled);
    std::int32_t selectedEventId() const;

    AppState &m_state;
    TfrmMain &m_frm;
    ItemList &m_list;
    CalendarStorage &m_storage;
    DesktopOpener &m_opener;
    DayView *m_day = nullptr;
    QLabel *m_dayCaption = nullptr;
    QCalendarWidget *m_months[3] = {nullptr, nullptr, nullptr};
    QLabel *m_monthCaptions[3] = {nullptr, nullptr, nullptr};
    QMenu *m_pmEvent = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_delete = nullptr;
    QAction *m_open = nullptr;
};

} // namespace quorvo
