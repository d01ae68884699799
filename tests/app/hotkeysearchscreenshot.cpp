// Draws docs/screenshots/hotkey-menu-search.png: the program's hot-key menu over its main
// window, a search typed into it on the real keyboard (xdotool). Not a test: run it on a
// display (tests/e2e/with-x.sh) with the output folder as its argument.

#include "app/maincontroller.h"
#include "appfixture.h"
#include "screenshottool.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/look.h"
#include "ui/quickaccess/quickaccess.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QScreen>

using namespace quorvo;
using namespace quorvo::test;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ApplyLook(app);
    const auto out = screenshotFolder(argc, argv, "hotkeysearchscreenshot");
    if (!out)
        return 2;
    AppFixture fx(AppFixture::Start::WizardSwitchedOff);
    MainController controller(fx.appFolder(), &fx.prompter);
    if (!controller.FormCreate())
        return 1;
    ItemTable &table = controller.state().cdsClipboardData;
    const double now = dateTimeToDays(QDateTime::currentDateTime());
    const char *captions[] = {"Invoice 2041 for Harbour & Sons",
                              "Meeting notes, Tuesday",
                              "https://example.org/invoices/march",
                              "Invoice reminder: due on the 30th",
                              "Shopping list",
                              "Dear Ms Weaver, thank you for the invoice"};
    for (const char *caption : captions) {
        ItemRecord r;
        r.Caption = QString::fromUtf8(caption);
        r.TheContent = r.Caption + QStringLiteral("\r\n");
        r.LastUsed = now - 1 + table.size() * 0.01;
        r.TimesUsed = int(table.size() % 3);
        r.Favorite = table.size() == 0;
        table.Append(r);
    }
    TfrmMain &frm = controller.frmMain();
    frm.setGeometry(60, 60, 900, 560);
    controller.ShowMainWindow();
    if (!QTest::qWaitForWindowExposed(&frm))
        return 1;
    controller.state().UpdateHKMenu = true;
    QCursor::setPos(frm.geometry().center() - QPoint(120, 160));
    QuickAccess *quick = controller.quickAccess();
    quick->PopupMenu();
    if (!QTest::qWaitForWindowExposed(quick->pmHK()))
        return 1;
    if (!QTest::qWaitFor([&] { return quick->searchField()->hasFocus(); }, 10000))
        return 1;
    QProcess typing;
    typing.start(QStringLiteral("xdotool"), {"type", "--delay", "80", "invoice"});
    if (!QTest::qWaitFor([&] { return quick->searchField()->text() == u"invoice"; }, 10000))
        return 1;
    QTest::qWait(300);
    const QRect area = frm.frameGeometry().united(quick->pmHK()->geometry().adjusted(-8, -8, 8, 8));
    const QImage shot =
        frm.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    return saveScreenshot(shot, out->filePath("hotkey-menu-search.png")) ? 0 : 1;
}
