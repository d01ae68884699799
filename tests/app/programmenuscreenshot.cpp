// Draws docs/screenshots/program-menu.png: the main window with its program menu open. Not a
// test: run it on a display (tests/e2e/with-x.sh) with the output folder as its argument.

#include "app/maincontroller.h"
#include "appfixture.h"
#include "screenshottool.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/look.h"
#include "ui/mainwindow/programmenu.h"

#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QToolButton>

using namespace quorvo;
using namespace quorvo::test;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ApplyLook(app);
    const auto out = screenshotFolder(argc, argv, "programmenuscreenshot");
    if (!out)
        return 2;
    AppFixture fx(AppFixture::Start::WizardSwitchedOff);
    MainController controller(fx.appFolder(), &fx.prompter);
    if (!controller.FormCreate())
        return 1;
    TfrmMain &frm = controller.frmMain();
    frm.setGeometry(60, 60, 900, 560);
    controller.ShowMainWindow();
    if (!QTest::qWaitForWindowExposed(&frm))
        return 1;
    QToolButton *button = frm.btnProgramMenu();
    QMenu *menu = frm.pmMain()->windowMenu();
    menu->popup(
        button->mapToGlobal(QPoint(button->width() - menu->sizeHint().width(), button->height())));
    if (!QTest::qWaitForWindowExposed(menu))
        return 1;
    menu->setActiveAction(frm.pmMain()->Settings1());
    QTest::qWait(300);
    // The whole window with the menu over it, as the user sees them.
    const QRect area = frm.frameGeometry().united(menu->geometry().adjusted(-8, 0, 8, 8));
    const QImage shot =
        frm.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    return saveScreenshot(shot, out->filePath("program-menu.png")) ? 0 : 1;
}
