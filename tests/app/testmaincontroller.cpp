#include "app/maincontroller.h"
#include "appfixture.h"
#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "core/settingsvalues.h"
#include "filetree.h"
#include "ui/mainwindow/navbar.h"
#include "ui/mainwindow/trayicon.h"
#include "ui/preview/previewarea.h"
#include "ui/wizard/fWizard.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>

using namespace quorvo;
using namespace quorvo::test;

class TestMainController : public QObject
{
    Q_OBJECT

    static QString settingsFile(const AppFixture &fx)
    {
        return fx.localData() + "VelmoraSettings/VelmoraSettings.stm";
    }

private Q_SLOTS:
    void firstStartInAnEmptyDataFolder()
    {
        AppFixture fx;
        MainController controller(fx.appFolder(), &fx.prompter);

        // The controller keeps the wall clock; a start across midnight may see either day.
        const int dayBefore = QDate::currentDate().day();
        QVERIFY(controller.FormCreate());
        const int dayAfter = QDate::currentDate().day();

        for (const char *sub :
             {"VelmoraSettings/Temp", "VelmoraSettings/Versions", "VelmoraSettings/unziptoclip"})
            QVERIFY2(QFileInfo(fx.localData() + QLatin1String(sub)).isDir(), sub);
        QVERIFY(!QFileInfo::exists(settingsFile(fx))); // nothing changed, nothing saved yet
        TfrmMain &frm = controller.frmMain();
        QVERIFY(frm.cbActive()->isChecked());
        QCOMPARE(frm.pnid()->tip(), QStringLiteral("Quorvo - Active"));
        QCOMPARE(frm.cxSplitter1()->orientation(), Qt::Horizontal);
        QCOMPARE(frm.preview()->textFontSize(), 10);
        QCOMPARE(frm.lastUsedDisplayFormat(), QStringLiteral("dd/mm/yyyy hh:nn"));
        QCOMPARE(controller.state().cdsClipboardData.size(), 0);
        const int day = controller.state().fCurrentDay;
        QVERIFY2(day == dayBefore || day == dayAfter, qPrintable(QString::number(day)));
        QVERIFY(fx.prompter.messages.isEmpty());
        // The welcome wizard covers the list until a view is chosen.
        auto *wizard = frm.findChild<QWidget *>(QStringLiteral("frmWizard"));
        QVERIFY(wizard);
        QVERIFY(!wizard->isHidden());
        QVERIFY(frm.cxSplitter1()->isHidden());
    }

    // The wizard's own "Show this at start" and "Done": unticked once, it stays away at the
    // next start and the list is back at once.
    void wizardUntickedStaysAwayAtTheNextStart()
    {
        AppFixture fx;
        auto first = std::make_unique<MainController>(fx.appFolder(), &fx.prompter);
        QVERIFY(first->FormCreate());
        TfrmMain &frm = first->frmMain();
        QPointer<TfrmWizard> wizard = frm.findChild<TfrmWizard *>(QStringLiteral("frmWizard"));
        QVERIFY(wizard);
        QVERIFY(wizard->cbShowAtStart()->isChecked());
        wizard->cbShowAtStart()->click();
        wizard->btnDone()->click();
        QVERIFY(!frm.cxSplitter1()->isHidden());
        QTRY_VERIFY(!wizard);
        first.reset();

        MainController second(fx.appFolder(), &fx.prompter);
        QVERIFY(second.FormCreate());
        QVERIFY(!second.frmMain().findChild<QWidget *>(QStringLiteral("frmWizard")));
        QVERIFY(fx.prompter.messages.isEmpty());
    }

    void storedSettingsAndLanguageAreApplied()
    {
        AppFixture fx;
        const QString settingsFolder = fx.localData() + "VelmoraSettings/";
        writeSettingsFile(settingsFolder, {{"General Settings", "VelmoraActive", "0"},
                                           {"General Settings", "Layout", "1"},
                                           {"General Settings", "Main Splitter Vertical", "300"},
                                           {"General Settings", "ClippedTextSize", "14"},
                                           {"General Settings", "DateFormat", "yyyy-mm-dd"},
                                           {"General Settings", "TimeFormat", "h:nn ampm"},
                                           {"General Settings", "Language", "Deutsch"},
                                           {"General Settings", "StartWizard", "0"}});
        QFile clf(settingsFolder + "Deutsch.clf");
        QVERIFY(clf.open(QIODevice::WriteOnly));
        clf.write("[Strings]\r\nInactive=Inaktiv\r\nCopy To Clipboard=In die Zwischenablage\r\n");
        clf.close();
        MainController controller(fx.appFolder(), &fx.prompter);

        QVERIFY(controller.FormCreate());

        TfrmMain &frm = controller.frmMain();
        QVERIFY(!frm.cbActive()->isChecked());
        QCOMPARE(frm.pnid()->tip(), QStringLiteral("Quorvo - Inaktiv"));
        QCOMPARE(frm.cxSplitter1()->orientation(), Qt::Vertical);
        QCOMPARE(frm.preview()->textFontSize(), 14);
        QCOMPARE(frm.lastUsedDisplayFormat(), QStringLiteral("yyyy-mm-dd h:nn ampm"));
        QCOMPARE(frm.dxNavBar1()->item("dxNavBar1CopyClipboard")->text(),
                 QStringLiteral("In die Zwischenablage"));
        QVERIFY(!frm.findChild<QWidget *>(QStringLiteral("frmWizard")));
        QVERIFY(!frm.cxSplitter1()->isHidden());
    }

    void workFilesOfAnEarlierRunAreGone()
    {
        AppFixture fx;
        const QString settings = fx.localData() + "VelmoraSettings/";
        const QStringList gone{settings + "Temp/image.png", settings + "Temp/opened/deep/a.txt",
                               settings + "hItem.html", settings + "playable.html"};
        for (const QString &path : gone)
            touch(path);
        MainController controller(fx.appFolder(), &fx.prompter);

        QVERIFY(controller.FormCreate());

        for (const QString &path : gone)
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        QVERIFY(!QFileInfo::exists(settings + "Temp/opened"));
        QVERIFY(QFileInfo(settings + "Temp").isDir());
    }

    void dataFolderThatCannotBeCreatedEndsTheProgram()
    {
        AppFixture fx;
        touch(fx.dir.filePath(QStringLiteral("file")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(fx.dir.filePath(QStringLiteral("file"))));
        MainController controller(fx.appFolder(), &fx.prompter);

        QVERIFY(!controller.FormCreate());
        QCOMPARE(fx.prompter.messages,
                 QStringList{"Error creating data folder, please run Quorvo \"as administrator\""});
    }

    void confirmedCloseOnlyOnYes()
    {
        AppFixture fx;
        writeSettingsFile(fx.localData() + "VelmoraSettings",
                          {{"General Settings", "ConfirmExit", "1"},
                           {"Application Position", "Left", "60"},
                           {"Application Position", "Top", "40"},
                           {"Application Position", "Width", "700"},
                           {"Application Position", "Height", "500"}});
        MainController controller(fx.appFolder(), &fx.prompter);
        QVERIFY(controller.FormCreate());
        controller.ShowMainWindow();
        TfrmMain &frm = controller.frmMain();
        QVERIFY(frm.isVisible());
        QFile::remove(settingsFile(fx));
        QSignalSpy ended(&controller, &MainController::mainWindowClosed);

        fx.prompter.answers = {MessageAnswer::No};
        QVERIFY(!frm.close());
        QVERIFY(frm.isVisible());
        QVERIFY(controller.state().Settings);
        QVERIFY(!QFileInfo::exists(settingsFile(fx)));
        QCOMPARE(ended.count(), 0);

        fx.prompter.answers = {MessageAnswer::Yes};
        QVERIFY(frm.close());
        QCOMPARE(ended.count(), 1);
        QCOMPARE(fx.prompter.messages.size(), 2);
        QVERIFY(!controller.state().Settings);
        SettingsStore saved;
        QVERIFY(LoadSettings(settingsFile(fx), saved));
        QCOMPARE(readSetting(saved, keys::Width), 700);
        QCOMPARE(readSetting(saved, keys::Height), 500);
        QCOMPARE(readSetting(saved, keys::ConfirmExit), true);
    }

    // The close sequence ends the watcher and the settings: a close that comes while a copied
    // file is being kept waits until the handling has ended, then happens.
    void closeDuringAFileCaptureWaitsForIt_data()
    {
        QTest::addColumn<bool>("whileAsked");
        QTest::newRow("close already pending") << false;
        QTest::newRow("close while the size question is open") << true;
    }
    void closeDuringAFileCaptureWaitsForIt()
    {
        QFETCH(bool, whileAsked);
        AppFixture fx;
        // A warning size of 0 MB asks about every file that is not empty.
        writeSettingsFile(fx.localData() + "VelmoraSettings",
                          {{"General Settings", "WarnLimit", "0"}});
        MainController controller(fx.appFolder(), &fx.prompter);
        QVERIFY(controller.FormCreate());
        controller.ShowMainWindow();
        TfrmMain &frm = controller.frmMain();
        QSignalSpy ended(&controller, &MainController::mainWindowClosed);
        const QString source = fx.dir.filePath("report.txt");
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'r'));
        file.close();

        fx.prompter.answers = {MessageAnswer::Yes};
        if (whileAsked)
            fx.prompter.whileAsking = [&] { QVERIFY(!frm.close()); };
        else
            QCoreApplication::postEvent(&frm, new QCloseEvent);
        auto *mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(source)});
        QGuiApplication::clipboard()->setMimeData(mime);

        QCOMPARE(fx.prompter.messages.size(), 1); // the size question
        QTRY_COMPARE(ended.count(), 1);
        const ItemTable &table = controller.state().cdsClipboardData;
        QCOMPARE(table.size(), 2); // the file, and the first capture's FAQ link
        QCOMPARE(table.at(0).Caption, QStringLiteral("report.txt"));
        QCOMPARE(table.at(0).TimesUsed, 1);
        QVERIFY(QFileInfo::exists(fx.localData() + "report.txt"));
    }

    // Two programs over one data folder would undo each other's deletions and edits.
    void secondProgramOverTheSameFolderEnds()
    {
        AppFixture fx;
        auto first = std::make_unique<MainController>(fx.appFolder(), &fx.prompter);
        QVERIFY(first->FormCreate());
        const QString temp = fx.localData() + "VelmoraSettings/Temp/work.txt";
        QFile work(temp);
        QVERIFY(work.open(QIODevice::WriteOnly));
        work.close();

        MainController second(fx.appFolder(), &fx.prompter);
        QVERIFY(!second.FormCreate());
        QCOMPARE(fx.prompter.messages.size(), 1);
        QVERIFY(fx.prompter.messages[0].startsWith(
            "Quorvo is already running with this data folder:\r\n" + fx.localData()));
        QVERIFY(QFileInfo::exists(temp)); // the first program's work files stay

        first.reset(); // the first program ends: the folder is free again
        MainController third(fx.appFolder(), &fx.prompter);
        QVERIFY(third.FormCreate());
    }

    // Two sessions (each with its local folder) that chose one shared working folder: while
    // the program of one uses it, the other's program neither starts over it nor switches
    // to it, and writes nothing there; once the first has ended, the folder is free.
    void workingFolderInUseByAnotherProgram_data()
    {
        QTest::addColumn<bool>("atStart"); // else chosen in the settings dialog
        QTest::newRow("chosen before the start") << true;
        QTest::newRow("chosen in the settings dialog") << false;
    }
    void workingFolderInUseByAnotherProgram()
    {
        QFETCH(bool, atStart);
        AppFixture fx;
        const QString shared = fx.dir.filePath("shared/");
        QVERIFY(QDir().mkpath(shared + "VelmoraSettings"));
        const auto choose = [&](const QString &localData, const QString &folder) {
            writeSettingsFile(localData + "VelmoraSettings",
                              {{"General Settings", "StartWizard", "0"},
                               {"General Settings", "CurrentWorkingFolder", folder}});
        };
        const QString mine = fx.dir.filePath("xdg/");
        const QString other = fx.dir.filePath("other-xdg/");
        choose(mine + "quorvo/", atStart ? shared : fx.localData());
        choose(other + "quorvo/", shared);

        qputenv("XDG_DATA_HOME", QFile::encodeName(other));
        auto first = std::make_unique<MainController>(fx.appFolder(), &fx.prompter);
        QVERIFY(first->FormCreate());
        qputenv("XDG_DATA_HOME", QFile::encodeName(mine));
        QCOMPARE(first->state().folders.DataFolder, shared);
        ItemRecord row;
        row.Caption = row.TheContent = "the first program's item";
        first->state().cdsClipboardData.Append(row);
        const QMap<QString, QByteArray> before = tree(shared);
        const QString refusal = "Quorvo is already running with this data folder:\r\n" + shared;

        auto second = std::make_unique<MainController>(fx.appFolder(), &fx.prompter);
        if (atStart) {
            QVERIFY(!second->FormCreate());
        } else {
            QVERIFY(second->FormCreate());
            QVERIFY(SaveWorkingFolder(second->state(), shared));
            QVERIFY(SaveSettings(second->state()));
            second->SettingsDialogClosed(true, true, false);
            QCOMPARE(second->state().folders.DataFolder, fx.localData());
            QCOMPARE(ReadCurrentWorkingFolder(second->state().folders), fx.localData());
        }
        QCOMPARE(fx.prompter.messages.size(), 1);
        QVERIFY2(fx.prompter.messages[0].startsWith(refusal), qPrintable(fx.prompter.messages[0]));
        QVERIFY(
            fx.prompter.messages[0].contains(QString::number(QCoreApplication::applicationPid())));
        QCOMPARE(tree(shared), before);

        first.reset();
        if (atStart) {
            second = std::make_unique<MainController>(fx.appFolder(), &fx.prompter);
            QVERIFY(second->FormCreate());
        } else {
            QVERIFY(SaveWorkingFolder(second->state(), shared));
            QVERIFY(SaveSettings(second->state()));
            second->SettingsDialogClosed(true, true, false);
        }
        QCOMPARE(second->state().folders.DataFolder, shared);
        QCOMPARE(second->state().cdsClipboardData.size(), 1);
        QCOMPARE(fx.prompter.messages.size(), 1);
    }

    // A program that was killed leaves its lock behind; the next start takes it over.
    void lockOfAnEndedProgramIsTakenOver()
    {
        AppFixture fx;
        QProcess shell;
        shell.start("sh", {"-c", "echo $$"});
        QVERIFY(shell.waitForFinished());
        const QByteArray deadPid = shell.readAllStandardOutput().trimmed();
        QVERIFY(QDir().mkpath(fx.localData() + "VelmoraSettings"));
        QFile lock(fx.localData() + "VelmoraSettings/quorvo.lock");
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(deadPid + "\nquorvo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();

        MainController controller(fx.appFolder(), &fx.prompter);
        QVERIFY(controller.FormCreate());
        QVERIFY(fx.prompter.messages.isEmpty());
    }

    // The window manager owns placement: the saved place is used at start-up only, and
    // activating the window (after a message box, say) leaves it where the user put it.
    void activationLeavesTheWindowWhereTheUserPutIt()
    {
        AppFixture fx;
        writeSettingsFile(fx.localData() + "VelmoraSettings",
                          {{"Application Position", "Left", "60"},
                           {"Application Position", "Top", "40"},
                           {"Application Position", "Width", "700"},
                           {"Application Position", "Height", "500"}});
        MainController controller(fx.appFolder(), &fx.prompter);
        QVERIFY(controller.FormCreate());
        controller.ShowMainWindow();
        TfrmMain &frm = controller.frmMain();
        QCOMPARE(frm.size(), QSize(700, 500));
        QCOMPARE(frm.pos(), QPoint(60, 40));
        frm.setGeometry(10, 10, 500, 400);
        const QRect moved = frm.geometry();
        frm.activateWindow();
        QEvent activation(QEvent::ActivationChange);
        QCoreApplication::sendEvent(&frm, &activation);
        QCoreApplication::processEvents();

        QCOMPARE(frm.geometry(), moved);
    }
};

QTEST_MAIN(TestMainController)
#include "testmaincontroller.moc"
