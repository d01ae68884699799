// Draws docs/screenshots/search-as-you-type.png, search-no-match.png and empty-list.png: the
// whole program's window while a search follows the typing, when it finds nothing, and over
// an empty repository. Not a test: run it on a display (tests/e2e/with-x.sh) with the output
// folder as its argument.

#include "app/maincontroller.h"
#include "appfixture.h"
#include "repository/itemrecord.h"
#include "screenshottool.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/look.h"
#include "ui/mainwindow/navbar.h"

#include <QApplication>
#include <QLineEdit>

using namespace quorvo;
using namespace quorvo::test;

namespace {

bool shoot(const QDir &out, const QString &name, const QStringList &items, const QString &typed)
{
    AppFixture fx(AppFixture::Start::WizardSwitchedOff);
    MainController controller(fx.appFolder(), &fx.prompter);
    if (!controller.FormCreate())
        return false;
    ItemTable &table = controller.state().cdsClipboardData;
    const double now = dateTimeToDays(QDateTime::currentDateTime());
    for (const QString &caption : items) {
        ItemRecord r;
        r.ContentType = ctText;
        r.Caption = caption;
        r.TheContent = caption;
        r.ApplicationName = QStringLiteral("gedit");
        r.CopiedFrom = QStringLiteral("notes.txt - gedit");
        r.LastUsed = now - 0.01 * table.size();
        table.Append(r);
    }
    TfrmMain &frm = controller.frmMain();
    frm.setGeometry(60, 60, 980, 600);
    controller.ShowMainWindow();
    if (!QTest::qWaitForWindowExposed(&frm))
        return false;
    if (!typed.isEmpty()) {
        QLineEdit *box = frm.dxNavBar1()->beFilter();
        frm.ShowSearchBox();
        QTest::keyClicks(box, typed);
    }
    QTest::qWait(600);
    return saveScreenshot(frm.grab().toImage(), out.filePath(name));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ApplyLook(app);
    const auto out = screenshotFolder(argc, argv, "findscreenshots");
    if (!out)
        return 2;
    const QStringList items{QStringLiteral("Quarterly report for the board"),
                            QStringLiteral("Meeting notes, 12 March"),
                            QStringLiteral("Report a bug: the printer jams"),
                            QStringLiteral("Shopping list"),
                            QStringLiteral("Reply to the supplier about the invoice"),
                            QStringLiteral("Travel plans for the spring")};
    const bool ok =
        shoot(*out, QStringLiteral("search-as-you-type.png"), items, QStringLiteral("report")) &&
        shoot(*out, QStringLiteral("search-no-match.png"), items, QStringLiteral("holiday")) &&
        shoot(*out, QStringLiteral("empty-list.png"), {}, {});
    return ok ? 0 : 1;
}
