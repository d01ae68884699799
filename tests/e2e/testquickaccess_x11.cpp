// The hot key against a real X server and window manager: another program has the focus,
// xdotool presses the combination, the menu of the program under test appears and keys pick
// an entry, which is pasted into that other program.

#include "../app/appfixture.h"
#include "app/maincontroller.h"
#include "repository/repositoryfile.h"
#include "ui/mainwindow/fMain.h"
#include "ui/quickaccess/fSideBar.h"
#include "ui/quickaccess/quickaccess.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

namespace {

constexpr int StepMs = 20000;
// Ctrl+Alt+Q, as the settings dialog stores it and as the platform layer takes it.
const char *const HotKeyText = "CTRL+ALT+Q";
const char *const HoldArguments[] = {"3", "81"};

// Runs xdotool to its end while this program's event loop goes on answering the X server;
// its output, trimmed.
QString xdotool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    QSignalSpy finished(&p, &QProcess::finished);
    if (!finished.wait(StepMs)) {
        p.kill();
        p.waitForFinished();
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// A click (or two) of the first button at a point of the screen, as the user makes it.
void clickAt(const QPoint &global, const QString &repeat = QStringLiteral("1"))
{
    xdotool({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y())});
    xdotool({"click", "--repeat", repeat, "--delay", "120", "1"});
}

QRgb screenPixel(const QPoint &global)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, global.x(), global.y(), 1, 1)
        .toImage()
        .pixel(0, 0);
}

QString clipboardText()
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-o"});
    QSignalSpy finished(&xclip, &QProcess::finished);
    if (!finished.wait(StepMs))
        xclip.kill();
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The program under test in this process, with items of its own and the hot key set.
struct Program
{
    AppFixture fx;
    std::unique_ptr<MainController> controller;
    std::int32_t quickId = 0;

    explicit Program(bool sideBar = false)
    {
        writeSettingsFile(fx.localData() + "VelmoraSettings",
                          {{"General Settings", "HotKey", QString::fromLatin1(HotKeyText)},
                           {"General Settings", "ShowSidebar", sideBar ? "1" : "0"}});
    }
    void start()
    {
        controller = std::make_unique<MainController>(fx.appFolder(), &fx.prompter);
        QVERIFY(controller->FormCreate());
        controller->ShowMainWindow();
        ItemTable &table = controller->state().cdsClipboardData;
        const double now = dateTimeToDays(QDateTime::currentDateTime());
        for (const char *words : {"older words", "quick words"}) {
            ItemRecord r;
            r.Caption = QString::fromLatin1(words);
            r.TheContent = r.Caption + QStringLiteral("\r\n");
            r.LastUsed = now - 1 + table.size() * 0.01;
            quickId = table.Append(r);
        }
        controller->state().UpdateHKMenu = true;
        controller->quickAccess()->RefreshQuickLists();
    }
    QMenu *menu() { return controller->quickAccess()->pmHK(); }
    // TimesUsed of the item in the repository file as it is on disk.
    std::int64_t storedTimesUsed()
    {
        ItemTable saved;
        if (!LoadRepository(controller->state(), saved).ok)
            return -1;
        const int row = saved.rowOfId(quickId);
        return row < 0 ? -1 : saved.at(row).TimesUsed;
    }
};

// A helper process killed when the test ends.
struct Helper
{
    QProcess process;
    ~Helper()
    {
        process.kill();
        process.waitForFinished();
    }
};

// Starts the paste receiver (writing what it gets to received) and brings it to the front.
void startReceiverInFront(Helper &receiver, const QString &received, QString &window)
{
    receiver.process.start(QStringLiteral(QUORVO_PASTE_RECEIVER), {received});
    QVERIFY(receiver.process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(
        !(window = xdotool({"search", "--onlyvisible", "--name", "^Paste receiver$"})).isEmpty(),
        StepMs);
    window = window.section(u'\n', 0, 0);
    xdotool({"windowactivate", "--sync", window});
    QTRY_COMPARE_WITH_TIMEOUT(xdotool({"getactivewindow"}), window, StepMs);
}

} // namespace

class TestQuickAccessX11 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server (tests/e2e/with-x.sh)");
        if (QStandardPaths::findExecutable("xdotool").isEmpty())
            QSKIP("needs xdotool");
    }

    void hotKeyPastesIntoTheProgramInFront()
    {
        Program p;
        p.start();
        QTemporaryDir dir;
        const QString received = dir.filePath("received.txt");
        Helper receiver;
        QString window;
        startReceiverInFront(receiver, received, window);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(!p.controller->frmMain().isActiveWindow());

        QWindow *mainWindow = p.controller->frmMain().windowHandle();
        bool mainActivated = false;
        QObject watching; // ends the watch with this test
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, &watching,
                [&](QWindow *focus) { mainActivated |= focus == mainWindow; });

        // With Num Lock on, as on many keyboards: the combination works all the same.
        xdotool({"key", "Num_Lock"});
        xdotool({"key", "ctrl+alt+q"});
        QTRY_VERIFY_WITH_TIMEOUT(p.menu()->isVisible(), StepMs);
        xdotool({"key", "Num_Lock"});
        // "Last Used", into it, its first entry: the newest item.
        xdotool({"key", "Down", "Right", "Return"});
        // The line end copy back leaves on the text does not matter to a one-line field.
        QTRY_COMPARE_WITH_TIMEOUT(fileText(received).trimmed(), QStringLiteral("quick words"),
                                  StepMs);
        QVERIFY(!p.menu()->isVisible());
        // The clipboard change comes round to the watcher, which marks the item used.
        QTRY_COMPARE_WITH_TIMEOUT(p.storedTimesUsed(), 1, StepMs);
        QCOMPARE(xdotool({"getactivewindow"}), window);
        QVERIFY(!mainActivated);

        // Closing the program gives the combination back to the desktop.
        QVERIFY(p.controller->frmMain().close());
        Helper next;
        next.process.start(QStringLiteral(QUORVO_PASTE_RECEIVER),
                           {"--hold", HoldArguments[0], HoldArguments[1]});
        QTRY_VERIFY_WITH_TIMEOUT(next.process.canReadLine(), StepMs);
        QCOMPARE(next.process.readLine().trimmed(), "held");
    }

    // The menu opens with the keyboard in its search field: typed keys filter the lists and
    // Enter pastes the first hit into the program in front.
    void hotKeyMenuSearchPastesTheFirstHit()
    {
        Program p;
        p.start();
        QTemporaryDir dir;
        const QString received = dir.filePath("received.txt");
        Helper receiver;
        QString window;
        startReceiverInFront(receiver, received, window);
        if (QTest::currentTestFailed())
            return;

        xdotool({"key", "ctrl+alt+q"});
        QTRY_VERIFY_WITH_TIMEOUT(p.menu()->isVisible(), StepMs);
        QuickAccess *quick = p.controller->quickAccess();
        QTRY_VERIFY_WITH_TIMEOUT(quick->searchField()->hasFocus(), StepMs);
        xdotool({"type", "--delay", "60", "OLDER"});
        QTRY_COMPARE_WITH_TIMEOUT(quick->searchField()->text(), QStringLiteral("OLDER"), StepMs);
        QCOMPARE(quick->searchHits().size(), 1);
        QCOMPARE(quick->searchHits().first()->text(), QStringLiteral("older words"));
        xdotool({"key", "Return"});
        QTRY_COMPARE_WITH_TIMEOUT(fileText(received).trimmed(), QStringLiteral("older words"),
                                  StepMs);
        QVERIFY(!p.menu()->isVisible());
    }

    // Another client holds the combination: the program starts and runs without it and says
    // so only in its log.
    void takenHotKeyIsLoggedAndTheProgramRuns()
    {
        Helper holder;
        holder.process.start(QStringLiteral(QUORVO_PASTE_RECEIVER),
                             {"--hold", HoldArguments[0], HoldArguments[1]});
        QTRY_VERIFY_WITH_TIMEOUT(holder.process.canReadLine(), StepMs);
        QCOMPARE(holder.process.readLine().trimmed(), "held");

        Program p;
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("hot key not registered: another program holds"));
        p.start();
        QVERIFY(p.fx.prompter.messages.isEmpty());

        xdotool({"key", "ctrl+alt+q"});
        QTRY_VERIFY_WITH_TIMEOUT(holder.process.canReadLine(), StepMs);
        QCOMPARE(holder.process.readLine().trimmed(), "pressed");
        QCoreApplication::processEvents();
        QVERIFY(!p.menu()->isVisible());
        QVERIFY(p.controller->frmMain().isVisible());
    }

    // With ShowSidebar the sidebar hangs from the top of the screen in its own shape; a
    // double click on a "Last Used" entry puts the item on the clipboard.
    void sideBarCopiesTheItem()
    {
        Program p(true);
        p.start();
        TfrmSideBar *bar = p.controller->quickAccess()->frmSB();
        QVERIFY(bar);
        QVERIFY(QTest::qWaitForWindowExposed(bar));
        QCOMPARE(bar->y(), -320);
        QCOMPARE(bar->lvLastUsed()->count(), 2);

        clickAt(bar->btnOpenClose()->mapToGlobal(bar->btnOpenClose()->rect().center()));
        QTRY_COMPARE_WITH_TIMEOUT(bar->y(), 0, StepMs);
        QListWidget *list = bar->lvLastUsed();
        bar->pcLists()->setCurrentWidget(list);
        QTRY_VERIFY(list->visualItemRect(list->item(0)).isValid());

        // Below the lists, right of the tab: outside the window's shape, so whatever lies
        // beneath shows there; the same point is the same once the sidebar is gone.
        const QPoint outside = bar->mapToGlobal(QPoint(150, bar->height() - 10));
        const QPoint inside = bar->mapToGlobal(QPoint(150, bar->height() - 40));
        const QRgb outsideWith = screenPixel(outside);
        const QRgb insideWith = screenPixel(inside);

        const QRect entry = list->visualItemRect(list->item(0));
        clickAt(list->viewport()->mapToGlobal(entry.center()), QStringLiteral("2"));
        QTRY_COMPARE_WITH_TIMEOUT(clipboardText().trimmed(), QStringLiteral("quick words"), StepMs);

        p.controller->quickAccess()->DestroySideBar();
        QTRY_VERIFY_WITH_TIMEOUT(screenPixel(inside) != insideWith, StepMs);
        QCOMPARE(screenPixel(outside), outsideWith);
    }
};

QTEST_MAIN(TestQuickAccessX11)
#include "testquickaccess_x11.moc"
