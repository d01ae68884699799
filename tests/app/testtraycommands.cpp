#include "app/maincontroller.h"
#include "app/traycommands.h"
#include "appfixture.h"
#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "ui/itemlist/itemlist.h"
#include "ui/mainwindow/navbar.h"
#include "ui/mainwindow/programmenu.h"
#include "ui/mainwindow/trayicon.h"
#include "ui/preview/previewarea.h"
#include "ui/settings/fSettings.h"
#include "ui/settings/rangespinbox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSplitter>

using namespace quorvo;
using namespace quorvo::test;

namespace {

QString settingsFile(const AppFixture &fx)
{
    return fx.localData() + "VelmoraSettings/VelmoraSettings.stm";
}

SettingsStore saved(const AppFixture &fx)
{
    SettingsStore store;
    LoadSettings(settingsFile(fx), store);
    return store;
}

} // namespace

class TestTrayCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programMenuInOrder()
    {
        AppFixture fx;
        MainController controller(fx.appFolder(), &fx.prompter);
        QVERIFY(controller.FormCreate());
        controller.ShowMainWindow();

        QStringList entries;
        const QList<QAction *> actions = controller.frmMain().pmMain()->actions();
        for (const QAction *a : actions)
            entries.append(a->isSeparator() ? "-"
                                            : a->objectName() + (a->isEnabled() ? "" : "/off"));
        QCOMPARE(entries,
                 (QStringList{"Active1", "Showsidebar1", "-", "ShowQuorvoWindow1", "Settings1",
                              "Site1", "FAQ1", "Update1", "C1", "-", "Exit1"}));
    }

    // The switch and the menu entry mirror each other; each change is saved at once and
    // shows in the tray tip.
    void activeSwitch()
    {
        AppFixture fx;
        MainController controller(fx.appFolder(), &fx.prompter);
        QVERIFY(controller.FormCreate());
        TfrmMain &frm = controller.frmMain();
        QAction *active1 = frm.pmMain()->Active1();
        QVERIFY(active1->isChecked());

        active1->trigger();
        QVERIFY(!frm.cbActive()->isChecked());
        QVERIFY(!active1->isChecked());
        QCOMPARE(readSetting(saved(fx), keys::VelmoraActive), false);
        QCOMPARE(frm.pnid()->tip(), QStringLiteral("Quorvo - Inactive"));

        frm.cbActive()->click();
        QVERIFY(active1->isChecked());
        QCOMPARE(readSetting(saved(fx), keys::VelmoraActive), true);
        QCOMPARE(frm.pnid()->tip(), QStringLiteral("Quorvo - Active"));
    }

    // A left click on the tray icon toggles between shown and minimised.
    void leftClickShowsAndMinimises()
    {
        AppFixture fx;
        writeSettingsFile(fx.localData() + "VelmoraSettings",
                          {{"General Settings", "StartMinimize", "1"}});
        MainController controller(fx.appFolder(), &fx.prompter);
        QVERIFY(controller.FormCreate());
        controller.ShowMainWindow();
        TfrmMain &frm = controller.frmMain();
        QVERIFY(frm.isMinimized());

        Q_EMIT frm.pnid()->WMTrayIcon();
        QVERIFY(frm.isVisible());
        QVERIFY(!frm.isMinimized());

        Q_EMIT frm.pnid()->WMTrayIcon();
        QVERIFY(frm.isMinimized());
    }

    // While the close button only minimises (MinimizeX), "Exit" still ends the program
    // through the close sequence, which asks per ConfirmExit.
    void exitRunsTheCloseSequence()
    {
        AppFixture fx;
        writeSettingsFile(
            fx.localData() + "VelmoraSettings",
            {{"General Settings", "MinimizeX", "1"}, {"General Settings", "ConfirmExit", "1"}});
        MainController controller(fx.appFolder(), &fx.prompter);
        QVERIFY(controller.FormCreate());
        controller.ShowMainWindow();
        TfrmMain &frm = controller.frmMain();
        QSignalSpy ended(&controller, &MainController::mainWindowClosed);

        fx.prompter.answers = {MessageAnswer::No};
        frm.pmMain()->Exit1()->trigger();
        QCOMPARE(ended.count(), 0);

        fx.prompter.answers = {MessageAnswer::Yes};
        frm.pmMain()->Exit1()->trigger();
        QCOMPARE(ended.count(), 1);
        QCOMPARE(fx.prompter.messages.size(), 2);
        QVERIFY(QFileInfo::exists(settingsFile(fx)));
    }

    // OK re-applies what the main window cannot read live; the hot key and the sidebar are
    // handed on.
    void settingsDialogFollowUps()
    {
        AppFixture fx;
        const QString settingsFolder = fx.localData() + "VelmoraSettings/";
        QDir().mkpath(settingsFolder);
        QFile clf(settingsFolder + "Deutsch.clf");
        QVERIFY(clf.open(QIODevice::WriteOnly));
        clf.write("[Strings]\r\nCopy To Clipboard=In die Zwischenablage\r\n");
        clf.close();
        MainController controller(fx.appFolder(), &fx.prompter);
        QSignalSpy hotKey(&controller, &MainController::hotKeyApplyRequested);
        QSignalSpy sidebar(&controller, &MainController::sidebarRecreateRequested);
        QVERIFY(controller.FormCreate());
        TfrmMain &frm = controller.frmMain();

        TfrmSettings *dialog = controller.Settings1Click();
        QCOMPARE(controller.Settings1Click(), dialog); // one dialog at a time
        SettingsControls &ui = dialog->controls();
        ui.cbLangs->setCurrentIndex(ui.cbLangs->findText("Deutsch"));
        Q_EMIT ui.cbLangs->activated(ui.cbLangs->currentIndex());
        ui.cbLayout->setCurrentIndex(1);
        ui.seClippedTextSize->setValue(20);
        ui.cbHK1->setCurrentIndex(ui.cbHK1->findText("CTRL"));
        ui.cbHK3->setCurrentIndex(ui.cbHK3->findText("Q"));
        ui.cbDateFormat->setCurrentIndex(ui.cbDateFormat->findText("yyyy-mm-dd"));
        QTest::mouseClick(ui.btnOK, Qt::LeftButton);

        QCOMPARE(frm.dxNavBar1()->item("dxNavBar1CopyClipboard")->text(),
                 QStringLiteral("In die Zwischenablage"));
        QCOMPARE(frm.cxSplitter1()->orientation(), Qt::Vertical);
        QCOMPARE(frm.preview()->textFontSize(), 20);
        QCOMPARE(frm.lastUsedDisplayFormat(), QStringLiteral("yyyy-mm-dd hh:nn"));
        QCOMPARE(hotKey.count(), 1);
        QCOMPARE(sidebar.count(), 1);
        QCOMPARE(readSetting(saved(fx), keys::HotKey), QStringLiteral("CTRL++Q"));

        // Cancel: nothing re-applied but the sidebar.
        dialog = controller.Settings1Click();
        dialog->controls().cbLayout->setCurrentIndex(0);
        QTest::mouseClick(dialog->controls().btnCancel, Qt::LeftButton);
        QCOMPARE(frm.cxSplitter1()->orientation(), Qt::Vertical);
        QCOMPARE(hotKey.count(), 1);
        QCOMPARE(sidebar.count(), 2);
    }

    // A working folder chosen in the dialog is in use once it closes with OK.
    void workingFolderChangeReloadsTheData()
    {
        AppFixture fx;
        const QString shared = fx.dir.filePath("shared/");
        QVERIFY(QDir().mkpath(shared + "VelmoraSettings"));
        MainController controller(fx.appFolder(), &fx.prompter);
        QVERIFY(controller.FormCreate());

        TfrmSettings *dialog = controller.Settings1Click();
        fx.prompter.files = {shared};
        QTest::mouseClick(dialog->controls().btnAddWorkingFolder, Qt::LeftButton);
        dialog->controls().lbFolders->setCurrentRow(1);
        dialog->controls().SetAsCurrentWorkingFolder1->trigger();
        QTest::mouseClick(dialog->controls().btnOK, Qt::LeftButton);

        QCOMPARE(controller.state().folders.DataFolder, shared);
        QVERIFY(fx.prompter.messages.isEmpty());
    }
};

QTEST_MAIN(TestTrayCommands)
#include "testtraycommands.moc"
