// Draws the main window in the Logbook view and the reminders window over a few items, for
// docs/screenshots. Not a test: run it on a display (Xvfb) with the folder to write into as
// its argument.
#include "itemfixture.h"
#include "platform/dummy/dummyclipboardwriter.h"
#include "screenshottool.h"
#include "ui/commands/itemcommands.h"
#include "ui/commands/previewcommands.h"
#include "ui/itemlist/itemlist.h"
#include "ui/logbook/calendarstorage.h"
#include "ui/logbook/dayview.h"
#include "ui/logbook/fCalendar.h"
#include "ui/logbook/logbookview.h"
#include "ui/logbook/reminderservice.h"
#include "ui/logbook/reminderswindow.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"
#include "ui/preview/previewpanel.h"

#include <QAction>
#include <QApplication>
#include <QTest>

using namespace quorvo;

namespace {

struct Sample
{
    int type;
    const char *caption;
    int hour;
    int minute;
    int reminderMinutesAgo; // -1: no reminder
};

const Sample Samples[] = {
    {ctText, "Meeting moved to Thursday 10:30, room 4.12", 9, 5, -1},
    {ctLink, "https://wiki.example.org/Release_checklist", 9, 7, 2},
    {ctHtml, "Quarterly figures - revenue up 12 %", 9, 20, -1},
    {ctFile, "budget-2026.ods", 10, 0, 1},
    {ctFolder, "Holiday photos", 10, 2, -1},
    {ctRtf, "Offer for the new office chairs", 10, 45, -1},
    {ctText, "anna.berg@example.org", 11, 10, -1},
    {ctText, "git rebase -i HEAD~3", 11, 12, -1},
    {ctImage, "Screenshot 2026-06-15 11-40.png", 11, 40, -1},
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const std::optional<QDir> out = test::screenshotFolder(argc, argv, "logbookscreenshots");
    if (!out)
        return 2;
    test::ItemFixture f;
    for (const Sample &s : Samples) {
        ItemRecord r;
        r.Caption = QString::fromUtf8(s.caption);
        r.TheContent = r.Caption;
        r.ContentType = s.type;
        r.LastUsed = dateTimeToDays(QDateTime(f.clock.value.date(), QTime(s.hour, s.minute)));
        if (s.reminderMinutesAgo >= 0) {
            r.WithReminder = CalendarStorage::ReminderOption;
            r.ReminderDate = dateTimeToDays(f.clock.value.addSecs(-60 * s.reminderMinutesAgo));
        }
        f.add(r);
    }

    DummyClipboardWriter writer;
    DummyForegroundProgram foreground;
    TfrmMain frm;
    ItemList *list = frm.CreateItemList(f.state);
    PreviewCommands preview(f.state, frm, *list, &writer, &foreground);
    ItemCommands commands(f.state, frm, *list, preview.panel());
    CalendarStorage storage(f.state.cdsClipboardData);
    LogbookView logbook(f.state, frm, *list, storage);
    list->TableLoaded();
    list->ShowStartView();
    frm.resize(1180, 760);
    frm.show();
    frm.dxNavBar1()->item(QStringLiteral("dxNavBar1Logbook"))->trigger();
    DayView *day = logbook.frmCal()->sCalendar();
    day->scrollToSlot(9 * 12);
    day->setSelectedIds({f.state.cdsClipboardData.at(3).ID});
    QTest::qWait(300);
    bool ok = test::saveScreenshot(frm.grab().toImage(), out->filePath("logbook.png"));

    ReminderService service(storage, f.clock);
    service.Start();
    RemindersWindow reminders(f.state, service);
    reminders.show();
    QTest::qWait(300);
    ok = test::saveScreenshot(reminders.grab().toImage(), out->filePath("reminders.png")) && ok;
    return ok ? 0 : 1;
}
