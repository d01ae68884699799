#include "core/cipher.h"
#include "core/corecontext.h"
#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "everysettingkey.h"
#include "platform/dummy/dummysoundplayer.h"
#include "platform/xdg/xdgautostart.h"
#include "scriptedprompter.h"
#include "ui/settings/fSettings.h"
#include "ui/settings/rangespinbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

namespace {

// A local data folder with its settings file, a scripted person and the test program
// standing for the running program.
struct DialogFixture
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    DummySoundPlayer sound;
    CoreContext ctx;
    QString program = QCoreApplication::applicationFilePath();

    DialogFixture()
    {
        ctx.folders.AppFolder = dir.filePath("app/");
        ctx.folders.LocalDataFolder = dir.filePath("local/");
        ctx.folders.setDataFolder(ctx.folders.LocalDataFolder);
        QDir().mkpath(ctx.folders.TempFolder);
        QDir().mkpath(ctx.folders.VersionsFolder);
        ctx.prompter = &prompter;
    }
    QString settingsFile() const { return ctx.folders.SettingsFolder + "VelmoraSettings.stm"; }
    QByteArray settingsBytes() const
    {
        QFile f(settingsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    SettingsStore saved() const
    {
        SettingsStore store;
        LoadSettings(settingsFile(), store);
        return store;
    }
    std::unique_ptr<TfrmSettings> open()
    {
        return std::make_unique<TfrmSettings>(ctx, program, &sound);
    }
};

template <typename T> T *findControl(TfrmSettings &dialog, const QString &name)
{
    auto *w = dialog.findChild<T *>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

// Changes a control of any kind to value the way a user would end up with it.
void setControl(TfrmSettings &dialog, const QString &name, const QString &value)
{
    QObject *w = dialog.findChild<QObject *>(name);
    QVERIFY2(w, qPrintable(name));
    if (auto *spin = qobject_cast<QSpinBox *>(w))
        spin->setValue(value.toInt());
    else if (auto *check = qobject_cast<QCheckBox *>(w))
        check->setChecked(value == "1");
    else if (auto *combo = qobject_cast<QComboBox *>(w))
        combo->setCurrentIndex(combo->findText(value));
    else if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setText(value);
    else
        QFAIL(qPrintable("cannot set " + name));
}

} // namespace

class TestSettingsDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every page shows the stored values and OK writes every key back unchanged.
    void okWritesEveryKeyBackUnchanged()
    {
        DialogFixture fx;
        QVERIFY(writeEveryKey(*fx.ctx.Settings, fx.ctx.folders.SettingsFolder));
        auto dialog = fx.open();
        SettingsControls &ui = dialog->controls();

        QCOMPARE(ui.txtYourName->text(), QStringLiteral("Ann"));
        QCOMPARE(ui.seFileVersions->value(), 50);
        QCOMPARE(ui.beSoundFile->text(), QStringLiteral("ding.wav"));
        QCOMPARE(ui.seClippedTextSize->value(), 76);
        QCOMPARE(ui.cbHTMLStore->currentText(), QStringLiteral("Both"));
        QCOMPARE(ui.mApps->toPlainText(), QStringLiteral("keepassxc\nmy app"));
        QCOMPARE(ui.txtPassword->text(), QStringLiteral("s3cret"));
        QCOMPARE(ui.txtPassword->echoMode(), QLineEdit::Password);
        QCOMPARE(ui.sePort->value(), 465);
        QCOMPARE(ui.cbHK1->currentText(), QStringLiteral("CTRL"));
        QCOMPARE(ui.cbHK2->currentText(), QStringLiteral("ALT"));
        QCOMPARE(ui.cbHK3->currentText(), QStringLiteral("F5"));
        QCOMPARE(ui.cbDateFormat->currentText(), QStringLiteral("yyyy-mm-dd"));
        QCOMPARE(ui.clbExtensions->count(), 2);
        QCOMPARE(ui.clbExtensions->item(1)->checkState(), Qt::Checked);
        QVERIFY(ui.gbExtensions->isEnabled());
        QVERIFY(dialog->ChangeHotKey()); // filling the boxes counts as a change
        QVERIFY(!dialog->ChangedWorkingFolder());

        QTest::mouseClick(ui.btnOK, Qt::LeftButton);

        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        const SettingsStore saved = fx.saved();
        for (const KeyValue &kv : EveryKey)
            QCOMPARE(saved.ReadString(kv.section, kv.key, "<missing>"),
                     QString::fromUtf8(kv.value));
        QCOMPARE(readSetting(saved, keys::CurrentWorkingFolder), fx.ctx.folders.LocalDataFolder);
        QVERIFY(fx.prompter.messages.isEmpty());
    }

    void changedValueReachesTheSettingsFile_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::newRow("name") << "txtYourName"
                              << "Bo"
                              << "UserName"
                              << "Bo";
        QTest::newRow("versions") << "seFileVersions"
                                  << "7"
                                  << "FileVersionsToKeep"
                                  << "7";
        QTest::newRow("layout") << "cbLayout"
                                << "Vertical Layout"
                                << "Layout"
                                << "1";
        QTest::newRow("graphics store") << "cbGraphicsStore"
                                        << "File"
                                        << "GraphicsStore"
                                        << "2";
        QTest::newRow("time format") << "cbTimeFormat"
                                     << "h:nn ampm"
                                     << "TimeFormat"
                                     << "h:nn ampm";
        QTest::newRow("minimise on X") << "cbMinimizeX"
                                       << "1"
                                       << "MinimizeX"
                                       << "1";
        QTest::newRow("taskbar") << "cbTaskbarEntry"
                                 << "1"
                                 << "ShowTaskbarEntry"
                                 << "1";
        QTest::newRow("confirm exit") << "cbConfirmExit"
                                      << "1"
                                      << "ConfirmExit"
                                      << "1";
        QTest::newRow("hot key") << "cbHK1"
                                 << "SHIFT"
                                 << "HotKey"
                                 << "SHIFT++";
        QTest::newRow("shell") << "cbShell"
                               << "1"
                               << "ShellAsSource"
                               << "1";
        QTest::newRow("port") << "sePort"
                              << "587"
                              << "Port"
                              << "587";
        QTest::newRow("sidebar") << "seSidebarTransparency"
                                 << "255"
                                 << "SidebarTransparency"
                                 << "255";
    }
    void changedValueReachesTheSettingsFile()
    {
        QFETCH(QString, control);
        QFETCH(QString, value);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        DialogFixture fx;
        auto dialog = fx.open();
        setControl(*dialog, control, value);
        QTest::mouseClick(dialog->controls().btnOK, Qt::LeftButton);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        const QString section = key == "Port" ? "Email" : "General Settings";
        QCOMPARE(fx.saved().ReadString(section, key, "<missing>"), stored);
    }

    void cancelWritesNothing()
    {
        DialogFixture fx;
        QVERIFY(writeEveryKey(*fx.ctx.Settings, fx.ctx.folders.SettingsFolder));
        SaveSettings(fx.ctx);
        const QByteArray before = fx.settingsBytes();
        const QStringList linesBefore = fx.ctx.Settings->lines();
        auto dialog = fx.open();
        setControl(*dialog, "txtYourName", "Changed");
        setControl(*dialog, "cbTaskbarEntry", "0");
        setControl(*dialog, "cbStartup", "1");

        QTest::mouseClick(dialog->controls().btnCancel, Qt::LeftButton);

        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(fx.settingsBytes(), before);
        QCOMPARE(fx.ctx.Settings->lines(), linesBefore);
        QVERIFY(!QFileInfo::exists(AutostartEntryPath()));
    }

    void numberOutOfRangeIsRefusedWithTheReason_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QString>("reason");
        QTest::newRow("versions") << "seFileVersions"
                                  << "99" << 9 << "Allowed range: 1 - 50";
        QTest::newRow("quick list") << "seLastUsedCount"
                                    << "30" << 3 << "Allowed range: 1 - 25";
        QTest::newRow("transparency") << "seSidebarTransparency"
                                      << "300" << 30 << "Allowed range: 0 - 255";
    }
    void numberOutOfRangeIsRefusedWithTheReason()
    {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(int, kept);
        QFETCH(QString, reason);
        DialogFixture fx;
        auto dialog = fx.open();
        auto *box = findControl<RangeSpinBox>(*dialog, control);
        box->selectAll();
        QTest::keyClicks(box, typed);
        QCOMPARE(box->value(), kept);
        QCOMPARE(dialog->controls().lblRefused->text(), reason);
    }

    // The settings file cannot be replaced: the person is told, the dialog stays open with
    // the values, and the values are kept in memory.
    void failedSaveKeepsTheDialogOpen()
    {
        DialogFixture fx;
        QVERIFY(QDir().mkpath(fx.settingsFile() + "/in-the-way"));
        auto dialog = fx.open();
        setControl(*dialog, "txtYourName", "Kept");

        QTest::mouseClick(dialog->controls().btnOK, Qt::LeftButton);

        QCOMPARE(fx.prompter.messages.size(), 1);
        QVERIFY(fx.prompter.messages[0].startsWith("Failed. Try running Quorvo"));
        QCOMPARE(dialog->result(), 0);
        QCOMPARE(dialog->controls().txtYourName->text(), QStringLiteral("Kept"));
        QCOMPARE(readSetting(*fx.ctx.Settings, keys::UserName), QStringLiteral("Kept"));
    }

    void hotKeyBoxes()
    {
        DialogFixture fx;
        auto dialog = fx.open();
        SettingsControls &ui = dialog->controls();
        QVERIFY(!dialog->ChangeHotKey()); // "++" fills nothing

        // A combination pressed in the recorder fills the three boxes.
        QTest::keyClick(ui.edHotKeyRecorder, Qt::Key_F5, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(ui.cbHK1->currentText(), QStringLiteral("CTRL"));
        QCOMPARE(ui.cbHK2->currentText(), QStringLiteral("ALT"));
        QCOMPARE(ui.cbHK3->currentText(), QStringLiteral("F5"));
        QVERIFY(dialog->ChangeHotKey());

        // The same modifier twice empties the second; no modifier at all empties the key.
        ui.cbHK2->setCurrentIndex(ui.cbHK2->findText("CTRL"));
        QCOMPARE(ui.cbHK2->currentText(), QString());
        ui.cbHK1->setCurrentIndex(0);
        QCOMPARE(ui.cbHK3->currentIndex(), -1);

        QTest::mouseClick(ui.btnOK, Qt::LeftButton);
        QCOMPARE(readSetting(fx.saved(), keys::HotKey), QStringLiteral("++"));
    }

    void sourcesPage()
    {
        DialogFixture fx;
        auto dialog = fx.open();
        SettingsControls &ui = dialog->controls();
        QVERIFY(!ui.gbExtensions->isEnabled()); // shell changes are off by default
        ui.cbShell->setChecked(true);
        QVERIFY(ui.gbFolders->isEnabled());

        QVERIFY(!ui.btnAddExtension->isEnabled());
        QTest::keyClicks(ui.beNewExtension, "MD");
        QTest::mouseClick(ui.btnAddExtension, Qt::LeftButton);
        QTest::keyClicks(ui.beNewExtension, ".md");
        QTest::mouseClick(ui.btnAddExtension, Qt::LeftButton);
        QCOMPARE(ui.clbExtensions->count(), 42);
        QCOMPARE(ui.clbExtensions->findItems(".md", Qt::MatchExactly).size(), 1);
        QVERIFY(ui.beNewExtension->text().isEmpty());

        const QString watched = fx.dir.filePath("projects");
        QVERIFY(QDir().mkpath(watched));
        for (const QString &chosen :
             {fx.dir.filePath("missing"), watched, fx.ctx.folders.TempFolder, watched})
            fx.prompter.files.push_back(chosen);
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(ui.btnAddFolder, Qt::LeftButton);
        QCOMPARE(fx.prompter.messages.size(), 1); // the missing folder, nothing else
        QVERIFY(fx.prompter.messages[0].startsWith("The folder does not exist"));
        QCOMPARE(ui.clbFolders->count(), 1);
        QCOMPARE(ui.clbFolders->item(0)->text(), watched + "/");

        QTest::mouseClick(ui.btnNoneExtensions, Qt::LeftButton);
        QTest::mouseClick(ui.btnOK, Qt::LeftButton);
        const SettingsStore saved = fx.saved();
        QCOMPARE(readSetting(saved, keys::SelectedExtensions), QString());
        QVERIFY(readSetting(saved, keys::ExtensionsList).contains(".md"));
        QCOMPARE(readSetting(saved, keys::SelectedFolders),
                 ";" + QString::number(watched.size() + 1) + ":" + watched + "/");
    }

    // A working data folder becomes current only when it can be used.
    void workingFolderChoice()
    {
        DialogFixture fx;
        const QString shared = fx.dir.filePath("shared");
        QVERIFY(QDir().mkpath(shared));
        auto dialog = fx.open();
        SettingsControls &ui = dialog->controls();
        fx.prompter.files = {std::optional<QString>(fx.dir.filePath("missing")), shared};
        QTest::mouseClick(ui.btnAddWorkingFolder, Qt::LeftButton);
        QTest::mouseClick(ui.btnAddWorkingFolder, Qt::LeftButton);
        QCOMPARE(ui.lbFolders->count(), 2);
        QCOMPARE(fx.prompter.messages.size(), 1);

        ui.lbFolders->setCurrentRow(1);
        ui.SetAsCurrentWorkingFolder1->trigger();
        QVERIFY(dialog->ChangedWorkingFolder());
        QCOMPARE(ui.txtCurrentFolder->text(), shared + "/");

        // The local data folder is never deleted.
        ui.lbFolders->selectAll();
        QTest::mouseClick(ui.btnDeleteWorkingFolder, Qt::LeftButton);
        QCOMPARE(ui.lbFolders->count(), 1);

        QTest::mouseClick(ui.btnOK, Qt::LeftButton);
        const SettingsStore saved = fx.saved();
        QCOMPARE(readSetting(saved, keys::CurrentWorkingFolder), shared + "/");
        QCOMPARE(readSetting(saved, keys::WorkingFolders), fx.ctx.folders.LocalDataFolder);
    }

    // Check Data takes what no item owns in a working folder for content left behind, so a
    // folder of the user's own files never becomes one; a data folder, or an empty one, does.
    void foreignFolderRefusedAsWorkingFolder_data()
    {
        QTest::addColumn<QStringList>("holds"); // files made in the folder
        QTest::addColumn<bool>("taken");
        QTest::newRow("empty") << QStringList{} << true;
        QTest::newRow("a data folder")
            << QStringList{"VelmoraSettings/ClipboardContainer.stm", "plan.txt", "stray.bin"}
            << true;
        QTest::newRow("settings only")
            << QStringList{"VelmoraSettings/VelmoraSettings.stm"} << true;
        QTest::newRow("the user's documents")
            << QStringList{"letter.odt", "Photos/beach.png"} << false;
        QTest::newRow("settings beside the user's files")
            << QStringList{"VelmoraSettings/VelmoraSettings.stm", "letter.odt"} << false;
        QTest::newRow("a hidden file") << QStringList{".profile"} << false;
    }
    void foreignFolderRefusedAsWorkingFolder()
    {
        QFETCH(QStringList, holds);
        QFETCH(bool, taken);
        DialogFixture fx;
        const QString folder = fx.dir.filePath("chosen/");
        QVERIFY(QDir().mkpath(folder));
        for (const QString &name : holds) {
            QVERIFY(QDir().mkpath(QFileInfo(folder + name).path()));
            QFile f(folder + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        auto dialog = fx.open();
        SettingsControls &ui = dialog->controls();
        const QString before = ui.txtCurrentFolder->text();
        fx.prompter.files = {folder};
        QTest::mouseClick(ui.btnAddWorkingFolder, Qt::LeftButton);
        ui.lbFolders->setCurrentRow(ui.lbFolders->count() - 1);
        ui.SetAsCurrentWorkingFolder1->trigger();

        QCOMPARE(dialog->ChangedWorkingFolder(), taken);
        QCOMPARE(ui.txtCurrentFolder->text(), taken ? folder : before);
        QCOMPARE(fx.prompter.messages.size(), taken ? 0 : 1);
        if (!taken) {
            // The refusal names the folder and what it holds.
            const QString &message = fx.prompter.messages.first();
            QVERIFY2(message.contains(folder), qPrintable(message));
            for (const QString &name : holds) {
                if (!name.startsWith("VelmoraSettings/"))
                    QVERIFY2(message.contains(name.section(u'/', 0, 0)), qPrintable(message));
            }
        }
    }

    // The start-up entry follows the box, its Exec line starts this program, and reopening
    // the dialog shows it ticked.
    void startWithTheSession()
    {
        DialogFixture fx;
        auto dialog = fx.open();
        QVERIFY(!dialog->controls().cbStartup->isChecked());
        dialog->controls().cbStartup->setChecked(true);
        QTest::mouseClick(dialog->controls().btnOK, Qt::LeftButton);

        QFile entry(AutostartEntryPath());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QByteArray text = entry.readAll();
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("\nType=Application\n"));
        QVERIFY(text.contains("\nExec=" + DesktopExecArgument(fx.program).toUtf8() + "\n"));

        auto again = fx.open();
        QVERIFY(again->controls().cbStartup->isChecked());
        again->controls().cbStartup->setChecked(false);
        QTest::mouseClick(again->controls().btnOK, Qt::LeftButton);
        QVERIFY(!QFileInfo::exists(AutostartEntryPath()));
        QVERIFY(fx.prompter.messages.isEmpty());
    }

    // An autostart folder that cannot be made is told; the other settings are still saved.
    void autostartFolderThatCannotBeMade()
    {
        DialogFixture fx;
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        const QString blocker = fx.dir.filePath("config-file");
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(blocker));
        auto dialog = fx.open();
        dialog->controls().cbStartup->setChecked(true);
        setControl(*dialog, "txtYourName", "Saved");

        QTest::mouseClick(dialog->controls().btnOK, Qt::LeftButton);
        qputenv("XDG_CONFIG_HOME", oldConfig);

        QCOMPARE(fx.prompter.messages.size(), 1);
        QVERIFY(fx.prompter.messages[0].startsWith("Failed. Try running Quorvo"));
        QVERIFY(fx.prompter.messages[0].contains("autostart"));
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(readSetting(fx.saved(), keys::UserName), QStringLiteral("Saved"));
    }

    void languageBoxIsTheLanguageList()
    {
        DialogFixture fx;
        QFile clf(fx.ctx.folders.SettingsFolder + "Deutsch.clf");
        QVERIFY(clf.open(QIODevice::WriteOnly));
        clf.write("[Strings]\r\nCancel=Abbrechen\r\n");
        clf.close();
        auto dialog = fx.open();
        QComboBox *langs = dialog->controls().cbLangs;
        QCOMPARE(langs->count(), 2);
        QCOMPARE(langs->currentText(), QStringLiteral("English"));

        langs->setCurrentIndex(1);
        Q_EMIT langs->activated(1);

        // Taken at once, translated at once, and kept by Cancel.
        QCOMPARE(dialog->controls().btnCancel->text(), QStringLiteral("Abbrechen"));
        QTest::mouseClick(dialog->controls().btnCancel, Qt::LeftButton);
        QCOMPARE(readSetting(fx.saved(), keys::Language), QStringLiteral("Deutsch"));
    }
};

QTEST_MAIN(TestSettingsDialog)
#include "testsettingsdialog.moc"
