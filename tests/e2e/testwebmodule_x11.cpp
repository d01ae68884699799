#include "../app/appfixture.h"
#include "app/maincontroller.h"
#include "output/htmldocument.h"
#include "ui/itemlist/itemlist.h"
#include "ui/mainwindow/fMain.h"
#include "ui/preview/picturepreview.h"
#include "ui/preview/previewarea.h"
#include "ui/preview/textpreview.h"
#include "ui/preview/webpreview.h"
#include "xclipcopy.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

namespace {

// The libraries of a page view: the browser engine, Qt Quick and an OpenGL driver.
const QStringList PageLibraries{"libQt6WebEngineCore", "libQt6Quick.", "libQt6Qml.",
                                "libLLVM", "_dri.so", "libGLX_mesa"};

QStringList mappedPageLibraries()
{
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly))
        return {"/proc/self/maps unreadable"};
    QStringList found;
    const QString all = QString::fromLatin1(maps.readAll());
    for (const QString &library : PageLibraries) {
        if (all.contains(library))
            found << library;
    }
    return found;
}

// The page processes of this test's web engine: forked by its zygote, so they carry the
// zygote's command line and are told apart by their parent. The zygotes themselves stay for
// the life of the engine's context and hold no page. Engines of other programs running
// meanwhile do not count.
int pageProcesses()
{
    QHash<QString, QString> parentOf;
    QSet<QString> engine;
    for (const QString &pid : QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs)) {
        QFile stat("/proc/" + pid + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromLatin1(stat.readAll());
        // pid (comm) state ppid ...
        parentOf.insert(pid, line.mid(line.lastIndexOf(')') + 2).section(' ', 1, 1));
        QFile cmdline("/proc/" + pid + "/cmdline");
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("QtWebEngineProcess"))
            engine.insert(pid);
    }
    const QString self = QString::number(QCoreApplication::applicationPid());
    const auto ours = [&](QString pid) {
        for (int depth = 0; depth < 64 && !pid.isEmpty() && pid != "0"; ++depth) {
            if (pid == self)
                return true;
            pid = parentOf.value(pid);
        }
        return false;
    };
    int count = 0;
    for (const QString &pid : std::as_const(engine))
        count += engine.contains(parentOf.value(pid)) && ours(pid) ? 1 : 0;
    return count;
}

} // namespace

// The web engine is a module of its own: a program that shows only texts and pictures never
// maps it, the first page loads it, and a page view hidden long enough lets its processes go.
class TestWebModuleX11 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server (tests/e2e/with-x.sh)");
        if (QStandardPaths::findExecutable("xclip").isEmpty())
            QSKIP("needs xclip");
    }

    void pageLibrariesOnlyWithAPage()
    {
        AppFixture fx{AppFixture::Start::WizardSwitchedOff};
        MainController controller(fx.appFolder(), &fx.prompter);
        QVERIFY(controller.FormCreate());
        controller.ShowMainWindow();
        TfrmMain &frm = controller.frmMain();
        ItemTable &table = controller.state().cdsClipboardData;
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        // An item from before, so that the first copy adds no link of its own.
        ItemRecord earlier;
        earlier.ContentType = ctText;
        earlier.Caption = earlier.TheContent = "from yesterday";
        earlier.LastUsed = dateTimeToDays(QDateTime::currentDateTime()) - 1;
        table.Append(earlier);

        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray png;
        {
            QBuffer buffer(&png);
            QVERIFY(picture.save(&buffer, "PNG"));
        }
        QVERIFY(xclipCopy(png, "image/png"));
        QTRY_COMPARE_WITH_TIMEOUT(table.size(), 2, 20000);
        frm.itemList()->FocusFirstRecord();
        auto *shownPicture = frm.preview()->findChild<PicturePreview *>();
        QTRY_VERIFY_WITH_TIMEOUT(shownPicture && shownPicture->isVisible(), 10000);
        QVERIFY(xclipCopy("only words", "UTF8_STRING"));
        QTRY_COMPARE_WITH_TIMEOUT(table.size(), 3, 20000);
        frm.itemList()->FocusFirstRecord();
        auto *text = frm.preview()->findChild<TextPreview *>("mClipboardItemContent");
        QTRY_VERIFY_WITH_TIMEOUT(text->isVisible() && text->toPlainText() == "only words", 10000);
        QCOMPARE(mappedPageLibraries(), QStringList());

        // A page: the module comes, and the page is drawn.
        const QByteArray html = "<html><body style=\"background:#12ab34\"><p>page</p></body>"
                                "</html>";
        QVERIFY(xclipCopy(html, "text/html"));
        QTRY_COMPARE_WITH_TIMEOUT(table.size(), 4, 20000);
        frm.itemList()->FocusFirstRecord();
        WebPreview *web = frm.preview()->findChild<WebPreview *>();
        QTRY_VERIFY_WITH_TIMEOUT(web && web->isVisible() && web->title().size() > 0 &&
                                     web->url().isLocalFile(),
                                 60000);
        const QPoint centre = web->mapToGlobal(web->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(
            frm.screen()->grabWindow(0, centre.x(), centre.y(), 1, 1).toImage().pixelColor(0, 0),
            QColor(0x12, 0xab, 0x34), 30000);
        QVERIFY(mappedPageLibraries().contains("libQt6WebEngineCore"));
        QTRY_VERIFY_WITH_TIMEOUT(pageProcesses() > 0, 10000);

        // Hidden and idle: the view goes with its processes; shown again, the page is back.
        frm.itemList()->FocusFirstRecord(); // stays on the page item
        web->hide();
        web->releaseEngine();
        QVERIFY(!web->engineRunning());
        QTRY_COMPARE_WITH_TIMEOUT(pageProcesses(), 0, 20000);
        web->show();
        QTRY_VERIFY_WITH_TIMEOUT(web->engineRunning() && web->url().isLocalFile(), 60000);
    }

    // A page on top at start-up waits for the window: the engine takes seconds to start.
    void pageOnTopStartsAfterTheWindowIsUp()
    {
        AppFixture fx{AppFixture::Start::WizardSwitchedOff};
        MainController controller(fx.appFolder(), &fx.prompter);
        QVERIFY(controller.FormCreate());
        TfrmMain &frm = controller.frmMain();
        ItemRecord link;
        link.ContentType = ctLink;
        link.Caption = link.TheContent = "http://127.0.0.1:9/";
        link.LastUsed = dateTimeToDays(QDateTime::currentDateTime());
        controller.state().cdsClipboardData.Append(link);
        frm.itemList()->FocusFirstRecord();
        WebPreview *web = frm.preview()->findChild<WebPreview *>();
        QVERIFY(web);
        QVERIFY(!web->engineRunning());
        controller.ShowMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        QTRY_VERIFY_WITH_TIMEOUT(web->engineRunning(), 60000);
    }
};

QTEST_MAIN(TestWebModuleX11)
#include "testwebmodule_x11.moc"
