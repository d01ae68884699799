// The whole program in this process on a real X server, its data maintenance driven
// through the settings dialog's "Data Folders" and "Integrity" pages as a user would: a
// working folder added and made current, a check, an import and the zip storage.

#include "../app/appfixture.h"
#include "app/maincontroller.h"
#include "core/cipher.h"
#include "core/settingkeys.h"
#include "filetree.h"
#include "repository/repositoryfile.h"
#include "repository/tablepacket.h"
#include "repository/ziparchive.h"
#include "ui/itemlist/itemcolumn.h"
#include "ui/itemlist/itemlist.h"
#include "ui/itemlist/itemmodel.h"
#include "ui/mainwindow/fMain.h"
#include "ui/settings/fSettings.h"
#include "ui/settings/settingspages.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

namespace {

// A data folder of another place: its repository holds these items, each file item with
// its content file.
void makeDataFolder(const QString &folder, const QStringList &files, const QStringList &texts)
{
    std::vector<ItemRecord> rows;
    for (const QString &name : files) {
        writeFile(folder + name, name.toUtf8() + " bytes");
        rows.push_back({});
        rows.back().ContentType = ctFile;
        rows.back().Caption = name;
        rows.back().TheContent = "/elsewhere/" + name;
    }
    for (const QString &text : texts) {
        rows.push_back({});
        rows.back().Caption = text;
        rows.back().TheContent = text;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].ID = std::int32_t(i) + 1;
        rows[i].LastUsed = 46000 + double(i);
    }
    writeFile(folder + "VelmoraSettings/" + RepositoryFileName,
              encrypted(writeTablePacket(rows, std::int32_t(rows.size()) + 1)));
}

} // namespace

class TestDataFoldersX11 : public QObject
{
    Q_OBJECT

    // The captions the main window's list shows.
    static QStringList shownCaptions(TfrmMain &frm)
    {
        const ItemModel &model = frm.itemList()->model();
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out.append(model.displayText(row, colCaption));
        out.sort();
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server (tests/e2e/with-x.sh)");
    }

    void workingFolderCheckImportAndZip()
    {
        AppFixture fx{AppFixture::Start::WizardSwitchedOff};
        const QString work = fx.dir.filePath("work/");
        const QString other = fx.dir.filePath("other/");
        makeDataFolder(work, {"plan.txt"}, {"first words"});
        makeDataFolder(other, {"plan.txt", "photo.bin"}, {"www.example.org"});
        MainController controller(fx.appFolder(), &fx.prompter);
        QVERIFY(controller.FormCreate());
        controller.ShowMainWindow();
        TfrmMain &frm = controller.frmMain();
        QCOMPARE(shownCaptions(frm), QStringList{});

        // Add the folder, make it current, OK: the program reloads from there.
        TfrmSettings *dialog = controller.Settings1Click();
        SettingsControls *ui = &dialog->controls();
        dialog->showPage(2); // "Data Folders"
        fx.prompter.files = {work};
        QTest::mouseClick(ui->btnAddWorkingFolder, Qt::LeftButton);
        QCOMPARE(ui->lbFolders->count(), 2);
        ui->lbFolders->setCurrentRow(1);
        ui->SetAsCurrentWorkingFolder1->trigger();
        QTest::mouseClick(ui->btnOK, Qt::LeftButton);
        QCOMPARE(controller.state().folders.DataFolder, work);
        QCOMPARE(shownCaptions(frm), (QStringList{"first words", "plan.txt"}));

        // The check removes what no item owns, once the user agrees to the question that
        // names it, and says so on its page.
        writeFile(work + "stray.tmp", "nobody's");
        QTest::qWait(200);
        dialog = controller.Settings1Click();
        ui = &dialog->controls();
        dialog->showPage(7); // "Integrity"
        QVERIFY(ui->btnCheckData->isEnabled());
        fx.prompter.answers = {MessageAnswer::Yes};
        const qsizetype asked = fx.prompter.messages.size();
        QTest::mouseClick(ui->btnCheckData, Qt::LeftButton);
        QCOMPARE(fx.prompter.messages.size(), asked + 1);
        QVERIFY(fx.prompter.messages.last().contains("\r\nstray.tmp"));
        QVERIFY(ui->mLog->toPlainText().contains("Checking " + work + "stray.tmp: Deleted"));
        QVERIFY(ui->mLog->toPlainText().contains("Checking plan.txt: OK"));
        QCOMPARE(ui->lblProblems->text(), "1 Problems were found and fixed");
        QVERIFY(!QFileInfo::exists(work + "stray.tmp"));

        // Import from another data folder: its clashing file comes under a numbered name.
        dialog->showPage(2);
        fx.prompter.files = {other};
        QTest::mouseClick(ui->btnAddWorkingFolder, Qt::LeftButton);
        ui->lbFolders->setCurrentRow(ui->lbFolders->count() - 1);
        ui->SetAsImportFromFolder1->trigger();
        QCOMPARE(ui->txtImportFrom->text(), other);
        fx.prompter.answers = {MessageAnswer::Yes, MessageAnswer::Ok};
        QTest::mouseClick(ui->btnImportData, Qt::LeftButton);
        QCOMPARE(fx.prompter.messages.last(), "Items imported: 3");
        QCOMPARE(shownCaptions(frm), (QStringList{"first words", "photo.bin", "plan.txt",
                                                  "plan.txt1.txt", "www.example.org"}));
        QCOMPARE(readAll(work + "plan.txt1.txt"), "plan.txt bytes");

        // Zip storage: after OK and Yes every content file is an archive, nothing is lost.
        ui->cbZip->setChecked(true);
        fx.prompter.answers = {MessageAnswer::Yes};
        QTest::mouseClick(ui->btnOK, Qt::LeftButton);
        QVERIFY(readSetting(*controller.state().Settings, keys::ZipFolder));
        for (const QString name : {"plan.txt", "plan.txt1.txt", "photo.bin"}) {
            QVERIFY2(!QFileInfo::exists(work + name), qPrintable(name));
            QStringList entries;
            QVERIFY(ZipArchive::entryNames(work + name + "-File.zip", entries));
            QCOMPARE(entries, QStringList{name});
        }
        QCOMPARE(shownCaptions(frm).size(), 5);
        // The other folder was only read.
        QCOMPARE(readAll(other + "plan.txt"), "plan.txt bytes");
        QVERIFY(!QFileInfo::exists(other + "plan.txt-File.zip"));
    }
};

QTEST_MAIN(TestDataFoldersX11)
#include "testdatafolders_x11.moc"
