#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

namespace quorvo {

struct AppState;
class CalendarStorage;
class DesktopOpener;
class ItemList;
class TfrmCalendar;
class TfrmMain;

// The "Logbook" view: the logbook panel `frmCal` made over the work area by the "Logbook"
// entry and destroyed by "Default" and "Research", with the grid kept underneath.
class LogbookView final : public QObject
{
    Q_OBJECT

public:
    // opener: the desktop's "open" action; the freedesktop tools when not given.
    LogbookView(AppState &state, TfrmMain &frm, ItemList &list, CalendarStorage &storage,
                DesktopOpener *opener = nullptr);
    ~LogbookView() override;

    // The panel while the Logbook view is shown, else nullptr.
    TfrmCalendar *frmCal() const;

    void dxNavBar1LogbookClick();
    void CloseCalendar();

private:
    AppState &m_state;
    TfrmMain &m_frm;
    ItemList &m_list;
    CalendarStorage &m_storage;
    std::unique_ptr<DesktopOpener> m_ownOpener;
    DesktopOpener *m_opener = nullptr;
    QPointer<TfrmCalendar> m_frmCal;
};

} // namespace quorvo
