// The main window among the desktop's other windows, on a real X server with openbox: the
// program menu by keyboard, the close button, minimising, the taskbar entry and the keyboard
// after a dialog, with and without a notification area (trayer).

#include "../app/appfixture.h"
#include "app/maincontroller.h"
#include "app/traybehaviour.h"
#include "buildconfig.h"
#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "platform/x11/x11windowstate.h"
#include "recorderapp.h"
#include "repository/itemrecord.h"
#include "runningquorvo.h"
#include "ui/itemlist/itemlist.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"
#include "ui/mainwindow/programmenu.h"
#include "ui/mainwindow/trayicon.h"
#include "waituntil.h"
#include "xclipcopy.h"
#include "xdesktop.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace quorvo;
using namespace quorvo::test;

namespace {

constexpr int StepMs = DesktopStepTimeoutMs;
const QString MainTitle = QStringLiteral("Quorvo " QUORVO_VERSION);

// The whole program in this process, on the real display. prompted: questions go to real
// message boxes and file dialogs instead of scripted answers.
struct Program
{
    AppFixture fx{AppFixture::Start::WizardSwitchedOff};
    std::unique_ptr<MainController> controller;

    explicit Program(bool prompted = false)
    {
        // Nothing but what the test does may ask: no version check at the first activation.
        writeSettingsFile(fx.localData() + "VelmoraSettings",
                          {{"General Settings", "StartWizard", "0"},
                           {"General Settings", "CheckVersionStartup", "0"}});
        controller =
            std::make_unique<MainController>(fx.appFolder(), prompted ? nullptr : &fx.prompter);
        QVERIFY(controller->FormCreate());
        controller->ShowMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&frm()));
    }
    TfrmMain &frm() { return controller->frmMain(); }
    QString windowId() { return QString::number(frm().winId()); }
    SettingsStore &settings() { return *controller->state().Settings; }
    bool hasContent(const QString &content)
    {
        const ItemTable &table = controller->state().cdsClipboardData;
        for (int row = 0; row < table.size(); ++row) {
            if (table.at(row).TheContent == content)
                return true;
        }
        return false;
    }
    // The window has the keyboard, as after a click into it.
    bool activate()
    {
        runTool("xdotool", {"windowactivate", windowId()});
        return waitUntil([this] { return frm().isActiveWindow(); }, StepMs);
    }
    // Keys pressed on the real keyboard (XTEST), one after the other.
    void keys(const QStringList &names)
    {
        for (const QString &name : names) {
            runTool("xdotool", {"key", name});
            QTest::qWait(50);
        }
    }
    // The program menu opened with F10, the entry `downs` places from its top (or `-1`: the
    // last one) chosen with Return.
    bool choose(int downs)
    {
        if (!activate())
            return false;
        keys({"F10"});
        QMenu *menu = frm().pmMain()->windowMenu();
        if (!waitUntil([menu] { return menu->isVisible(); }, StepMs))
            return false;
        QStringList path;
        for (int i = 0; i < (downs < 0 ? 1 : downs); ++i)
            path << (downs < 0 ? "Up" : "Down");
        keys(path << "Return");
        return waitUntil([menu] { return !menu->isVisible(); }, StepMs);
    }
};

QWidget *shownTopLevel(const QString &objectName)
{
    const QList<QWidget *> tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops) {
        if (w->objectName() == objectName && w->isVisible())
            return w;
    }
    return nullptr;
}

// Closes the first dialog of type D that shows, through done(answer); the flag tells
// whether it came.
template <typename D> std::shared_ptr<bool> answerNextDialog(int answer)
{
    auto answered = std::make_shared<bool>(false);
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer, answered] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<D *>(w); dialog && dialog->isVisible()) {
                timer->deleteLater();
                timer->stop();
                // As a user does: the dialog has the keyboard when it is answered.
                QTRY_VERIFY_WITH_TIMEOUT(dialog->isActiveWindow(), StepMs);
                *answered = true;
                static_cast<QDialog *>(dialog)->done(answer);
                return;
            }
        }
    });
    timer->start(100);
    return answered;
}

} // namespace

class TestDesktopX11 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server (tests/e2e/with-x.sh)");
        for (const char *tool : {"xdotool", "xprop", "xclip", "trayer", "xdg-open"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QSKIP("needs xdotool, xprop, xclip, trayer and xdg-open (scripts/install-deps.sh)");
        }
    }

    // No notification area: every entry of the program menu is reached from the window by
    // keyboard, its shortcuts work over the wizard and the logbook as over the list.
    void programMenuByKeyboard()
    {
        Program p;
        // In the program's data home, which xdg-open searches.
        RecorderApp web("web", {"x-scheme-handler/http", "x-scheme-handler/https"});
        RecorderApp mail("mail", {"x-scheme-handler/mailto"});
        QVERIFY(!p.frm().pnid()->isShown());
        QSignalSpy ended(p.controller.get(), &MainController::mainWindowClosed);

        QVERIFY(p.choose(1)); // Active
        QVERIFY(!p.frm().cbActive()->isChecked());
        QVERIFY(p.choose(1));
        QVERIFY(p.frm().cbActive()->isChecked());

        QVERIFY(p.choose(2)); // Show sidebar
        QTRY_VERIFY_WITH_TIMEOUT(shownTopLevel("frmSideBar"), StepMs);
        QVERIFY(readSetting(p.settings(), keys::ShowSidebar));

        QVERIFY(p.choose(3)); // Settings
        QTRY_VERIFY_WITH_TIMEOUT(shownTopLevel("frmSettings"), StepMs);
        shownTopLevel("frmSettings")->close();

        QVERIFY(p.choose(4)); // Site
        QVERIFY(p.choose(5)); // FAQ
        QVERIFY(p.choose(7)); // Comments/Suggestions (past Update)
        QTRY_COMPARE_WITH_TIMEOUT(web.opened().size(), 2, StepMs);
        QVERIFY(web.opened().at(1).endsWith("faq.html"));
        QTRY_COMPARE_WITH_TIMEOUT(mail.opened().size(), 1, StepMs);
        QVERIFY(mail.opened().at(0).startsWith("mailto:"));

        // The shortcuts reach Settings wherever the keyboard is in the window.
        for (const char *view : {"dxNavBar1Wizard", "dxNavBar1Logbook"}) {
            p.frm().dxNavBar1()->item(view)->trigger();
            QVERIFY(p.activate());
            p.keys({"ctrl+comma"});
            QTRY_VERIFY2_WITH_TIMEOUT(shownTopLevel("frmSettings"), view, StepMs);
            shownTopLevel("frmSettings")->close();
        }
        QCOMPARE(ended.count(), 0);
        QVERIFY(p.activate());
        p.keys({"ctrl+q"});
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, StepMs);
    }

    // The real program: "Exit", the last entry, ends it with code 0 and the settings saved.
    void exitFromTheMenuEndsAndSaves()
    {
        QTemporaryDir home;
        const QString settingsFolder = home.filePath("quorvo/VelmoraSettings/");
        QVERIFY(seedSettings(settingsFolder, {}));
        RunningQuorvo quorvo(home.path());
        QString window;
        QVERIFY2(waitUntil([&] { return !(window = windowNamed(MainTitle)).isEmpty(); }, StepMs),
                 "the main window did not appear");
        runTool("xdotool", {"windowactivate", "--sync", window});
        runTool("xdotool", {"key", "F10"});
        QVERIFY2(waitUntil([&] { return menuShown(quorvo.pid()); }, StepMs), "no menu");
        runTool("xdotool", {"key", "Up", "Return"});
        QVERIFY2(quorvo.endsCleanly(StepMs), qPrintable(quorvo.howItEnded()));
        SettingsStore saved;
        QVERIFY(LoadSettings(settingsFolder + "VelmoraSettings.stm", saved));
        QVERIFY(!saved.ReadString("Application Position", "Width", {}).isEmpty());
    }

    // No notification area: minimising keeps the taskbar entry, the close button minimises
    // when asked to and otherwise ends the program. A tray host started later gets the icon,
    // and from then on a minimised window lives in the tray.
    void withoutTrayNothingIsOutOfReach()
    {
        Program p;
        TfrmMain &frm = p.frm();
        QSignalSpy ended(p.controller.get(), &MainController::mainWindowClosed);
        QVERIFY(!TaskbarEntryHidden(frm.windowHandle()));

        runTool("xdotool", {"windowminimize", p.windowId()});
        QTRY_VERIFY_WITH_TIMEOUT(frm.isMinimized(), StepMs);
        QVERIFY(!TaskbarEntryHidden(frm.windowHandle()));
        runTool("wmctrl", {"-i", "-a", p.windowId()});
        QTRY_VERIFY_WITH_TIMEOUT(!frm.isMinimized() && frm.isVisible(), StepMs);

        writeSetting(p.settings(), keys::MinimizeX, true);
        runTool("wmctrl", {"-i", "-c", p.windowId()});
        QTRY_VERIFY_WITH_TIMEOUT(frm.isMinimized(), StepMs);
        QCOMPARE(ended.count(), 0);
        QVERIFY(!TaskbarEntryHidden(frm.windowHandle()));
        runTool("wmctrl", {"-i", "-a", p.windowId()});
        QTRY_VERIFY_WITH_TIMEOUT(!frm.isMinimized(), StepMs);

        auto tray = std::make_unique<Tray>();
        QVERIFY2(!tray->panel().isEmpty(), "trayer did not start");
        QTRY_VERIFY_WITH_TIMEOUT(frm.pnid()->isShown(), StepMs);
        QVERIFY(waitUntil([&] { return !tray->firstIcon().isEmpty(); }, StepMs));
        runTool("xdotool", {"windowminimize", p.windowId()});
        QTRY_VERIFY_WITH_TIMEOUT(frm.isMinimized(), StepMs);
        QTRY_VERIFY_WITH_TIMEOUT(TaskbarEntryHidden(frm.windowHandle()), StepMs);
        runTool("wmctrl", {"-i", "-a", p.windowId()});
        QTRY_VERIFY_WITH_TIMEOUT(!frm.isMinimized(), StepMs);

        // The tray host ends: the icon is gone and the taskbar entry stays. (A window
        // hidden to that tray is shown again, but under openbox it then comes back minimised
        // after a minimise and restore earlier in its life; not yet asserted.)
        tray.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!frm.pnid()->isShown(), StepMs);
        QVERIFY(!TaskbarEntryHidden(frm.windowHandle()));
        QCOMPARE(ended.count(), 0);
    }

    // With a notification area the close button hides the window to the tray, says so the
    // first time, and capture goes on; the shown window has its taskbar entry.
    void closeHidesToTheTray()
    {
        const Tray tray;
        QVERIFY2(!tray.panel().isEmpty(), "trayer did not start");
        Program p;
        TfrmMain &frm = p.frm();
        QTRY_VERIFY_WITH_TIMEOUT(frm.pnid()->isShown(), StepMs);
        QSignalSpy ended(p.controller.get(), &MainController::mainWindowClosed);
        QVERIFY(!windowStates(p.windowId()).contains("_NET_WM_STATE_SKIP_TASKBAR"));

        for (int round = 0; round < 2; ++round) {
            runTool("wmctrl", {"-i", "-c", p.windowId()});
            QTRY_VERIFY_WITH_TIMEOUT(!frm.isVisible(), StepMs);
            QCOMPARE(ended.count(), 0);
            QCOMPARE(p.fx.prompter.notifications, QStringList{TrayBehaviour::HiddenToTrayText()});
            const QString text = QStringLiteral("copied while hidden %1").arg(round);
            QVERIFY(xclipCopy(text.toUtf8()));
            QTRY_VERIFY_WITH_TIMEOUT(p.hasContent(text + "\r\n"), StepMs);
            Q_EMIT frm.pnid()->WMTrayIcon();
            QTRY_VERIFY_WITH_TIMEOUT(frm.isVisible(), StepMs);
            QTRY_VERIFY_WITH_TIMEOUT(
                !windowStates(p.windowId()).contains("_NET_WM_STATE_SKIP_TASKBAR"), StepMs);
        }
        frm.pmMain()->Exit1()->trigger();
        QCOMPARE(ended.count(), 1);
    }

    // After the delete question and "Save Item As..." the keyboard is back in the Quorvo
    // window, not in the other program's window behind it; also when the user switched the
    // taskbar entry off, which makes openbox pass over the window.
    void dialogsGiveTheKeyboardBack_data()
    {
        QTest::addColumn<bool>("taskbarEntry");
        QTest::newRow("taskbar entry") << true;
        QTest::newRow("no taskbar entry") << false;
    }
    void dialogsGiveTheKeyboardBack()
    {
        QFETCH(bool, taskbarEntry);
        const Tray tray;
        QWidget other;
        other.setWindowTitle("another program");
        other.setGeometry(50, 50, 300, 200);
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        Program p(true);
        writeSetting(p.settings(), keys::ShowTaskbarEntry, taskbarEntry);
        ItemRecord item;
        item.Caption = "an item to ask about";
        item.TheContent = item.Caption + "\r\n";
        item.LastUsed = dateTimeToDays(QDateTime::currentDateTime());
        ItemTable &table = p.controller->state().cdsClipboardData;
        table.Append(item);
        QVERIFY(p.frm().itemList()->FocusTableRow(table.size() - 1));
        QVERIFY(p.activate());

        const auto asked = answerNextDialog<QMessageBox>(QMessageBox::No);
        p.frm().dxNavBar1()->item("dxNavBar1Delete")->trigger();
        QVERIFY(*asked);
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), quint64(p.frm().winId()), StepMs);

        const auto saving = answerNextDialog<QFileDialog>(QDialog::Rejected);
        p.frm().dxNavBar1()->item("dxNavBar1SaveItem")->trigger();
        QVERIFY(*saving);
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), quint64(p.frm().winId()), StepMs);
    }
};

QTEST_MAIN(TestDesktopX11)
#include "testdesktop_x11.moc"
