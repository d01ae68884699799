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
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QtTest>
#include <csignal>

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

struct ProcessEntry
{
    qint64 parent = 0;
    char state = '?';
    QByteArray command;
};

QHash<qint64, ProcessEntry> processTable()
{
    QHash<qint64, ProcessEntry> table;
    for (const QString &pid : QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs)) {
        QFile stat("/proc/" + pid + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // pid (comm) state ppid ...
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        QFile cmdline("/proc/" + pid + "/cmdline");
        ProcessEntry entry;
        entry.parent = rest.value(1).toLongLong();
        entry.state = rest.value(0).isEmpty() ? '?' : rest.value(0).at(0);
        if (cmdline.open(QIODevice::ReadOnly))
            entry.command = cmdline.readAll();
        table.insert(pid.toLongLong(), entry);
    }
    return table;
}

// This test's child processes whose command line holds command.
QList<qint64> childrenRunning(const QHash<qint64, ProcessEntry> &table, const QByteArray &command)
{
    QList<qint64> found;
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it->parent == QCoreApplication::applicationPid() && it->command.contains(command))
            found << it.key();
    }
    return found;
}

// The page helper this test's program started, with everything below it: the engine's
// zygotes and page processes. Helpers of other programs running meanwhile do not count.
QList<qint64> helperAndItsProcesses()
{
    const QHash<qint64, ProcessEntry> table = processTable();
    QList<qint64> found = childrenRunning(table, "quorvo-webview");
    for (qsizetype i = 0; i < found.size(); ++i) {
        for (auto it = table.begin(); it != table.end(); ++it) {
            if (it->parent == found[i])
                found << it.key();
        }
    }
    return found;
}

// Still running, or ended but not reaped by this program. Orphans are left to init, which
// need not reap in a container, so an unreaped orphan counts as gone.
bool stillThere(qint64 pid)
{
    const QHash<qint64, ProcessEntry> table = processTable();
    const auto it = table.constFind(pid);
    return it != table.cend() &&
           (it->state != 'Z' || it->parent == QCoreApplication::applicationPid());
}

QColor pixelAtCentre(QWidget *w)
{
    const QPoint centre = w->mapToGlobal(w->rect().center());
    return w->screen()->grabWindow(0, centre.x(), centre.y(), 1, 1).toImage().pixelColor(0, 0);
}

QByteArray colouredPage(const char *colour)
{
    return QByteArray("<html><body style=\"background:") + colour + "\"><p>page</p></body></html>";
}

} // namespace

// The web engine runs in the page helper, a process of its own: the program never maps it,
// not even with a page shown; a helper that is killed leaves a message and the next page
// starts another; a page view hidden long enough ends the helper with all its processes.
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

    void pageLibrariesNeverInTheProgram()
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

        // A page: the helper comes, and the page is drawn in its window, embedded in ours.
        QVERIFY(xclipCopy(colouredPage("#12ab34"), "text/html"));
        QTRY_COMPARE_WITH_TIMEOUT(table.size(), 4, 20000);
        frm.itemList()->FocusFirstRecord();
        WebPreview *web = frm.preview()->findChild<WebPreview *>();
        QTRY_VERIFY_WITH_TIMEOUT(web && web->isVisible() && web->title().size() > 0 &&
                                     web->url().isLocalFile(),
                                 60000);
        QTRY_COMPARE_WITH_TIMEOUT(pixelAtCentre(web), QColor(0x12, 0xab, 0x34), 30000);
        QCOMPARE(mappedPageLibraries(), QStringList());
        QList<qint64> engine = helperAndItsProcesses();
        QVERIFY2(engine.size() > 1, "the helper and its engine's processes");

        // The helper killed: the program goes on and says so; the next page starts another.
        QVERIFY(::kill(pid_t(engine.first()), SIGKILL) == 0);
        const QLabel *problem = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((problem = web->findChild<QLabel *>()) && problem->isVisible(),
                                 20000);
        QVERIFY2(problem->text().startsWith("The page's process ended (the page helper ended "
                                            "with signal 9)"),
                 qPrintable(problem->text()));
        QTRY_VERIFY_WITH_TIMEOUT(!stillThere(engine.first()), 20000);
        QVERIFY(xclipCopy(colouredPage("#3456cd"), "text/html"));
        QTRY_COMPARE_WITH_TIMEOUT(table.size(), 5, 20000);
        frm.itemList()->FocusFirstRecord();
        QTRY_COMPARE_WITH_TIMEOUT(pixelAtCentre(web), QColor(0x34, 0x56, 0xcd), 60000);
        QVERIFY(!problem->isVisible());

        // Hidden and idle: the helper ends with every process below it; shown again, the
        // page is back.
        engine = helperAndItsProcesses();
        QVERIFY(!engine.isEmpty());
        web->hide();
        web->releaseEngine();
        QVERIFY(!web->engineRunning());
        for (qint64 pid : std::as_const(engine))
            QTRY_VERIFY_WITH_TIMEOUT(!stillThere(pid), 20000);
        web->show();
        QTRY_VERIFY_WITH_TIMEOUT(web->engineRunning() && !helperAndItsProcesses().isEmpty(),
                                 60000);
        QTRY_COMPARE_WITH_TIMEOUT(pixelAtCentre(web), QColor(0x34, 0x56, 0xcd), 60000);
        QCOMPARE(mappedPageLibraries(), QStringList());
    }

    // A helper that cannot start, ends at once or never answers: the page view says why in
    // place of the page, and leaves no process behind.
    void brokenHelperIsNamed_data()
    {
        QTest::addColumn<QByteArray>("helper");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a program") << QByteArray("just words")
                                       << "the page helper could not be started: ";
        QTest::newRow("ends at once") << QByteArray("#!/bin/sh\nexit 3\n")
                                      << "the page helper ended with exit code 3";
        QTest::newRow("never answers") << QByteArray("#!/bin/sh\nexec sleep 600\n")
                                       << "the page helper did not answer";
    }

    void brokenHelperIsNamed()
    {
        QFETCH(QByteArray, helper);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        QFile file(folder.filePath("quorvo-webview"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(helper);
        file.close();
        if (helper.startsWith("#!"))
            QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
        const QByteArray builtHelper = qgetenv("QUORVO_HELPER_DIR");
        qputenv("QUORVO_HELPER_DIR", QFile::encodeName(folder.path()));
        WebPreview view;
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy loaded(&view, &WebPreview::pageLoaded);
        view.showUrl(QUrl("data:text/html,<p>page</p>"));
        qputenv("QUORVO_HELPER_DIR", builtHelper);
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 60000);
        QCOMPARE(loaded.first().value(0).toBool(), false);
        const auto *problem = view.findChild<QLabel *>();
        QVERIFY(problem && problem->isVisible());
        QVERIFY2(problem->text().startsWith("The page's process ended (" + reason),
                 qPrintable(problem->text()));
        // The helper that hung was ended and reaped, as were the others.
        QTRY_VERIFY_WITH_TIMEOUT(childrenRunning(processTable(), "quorvo-webview").isEmpty() &&
                                     childrenRunning(processTable(), "sleep").isEmpty(),
                                 20000);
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
