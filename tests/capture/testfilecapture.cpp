#include "capture/filecapture.h"
#include "capturefixture.h"
#include "core/settingsfile.h"
#include "repository/datacheck.h"
#include "repository/ziparchive.h"

#include <QtTest>
#include <atomic>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace quorvo;
using namespace quorvo::test;

Q_DECLARE_METATYPE(quorvo::MessageAnswer)

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The stored content of a file item, plain or from its archive.
QByteArray storedContent(CaptureFixture &f, const QString &caption)
{
    const QString zip = f.dataFile(caption + "-File.zip");
    if (!QFileInfo::exists(zip))
        return readFile(f.dataFile(caption));
    const QString out = f.dir.filePath("unzipped");
    QDir(out).removeRecursively();
    QStringList written;
    if (!ZipArchive::extractAll(zip, out, &written) || written.size() != 1)
        return "<bad archive>";
    return readFile(written.first());
}

QStringList dataFolderEntries(const CaptureFixture &f)
{
    QStringList names = QDir(f.state.folders.DataFolder)
                            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll("VelmoraSettings");
    return names;
}

// The files of a stored folder item (paths relative to it, sorted), plain or from its archive.
QStringList storedTree(CaptureFixture &f, const QString &caption)
{
    QStringList files;
    const QString zip = f.dataFile(caption + "-Folder.zip");
    if (QFileInfo::exists(zip)) {
        if (!ZipArchive::entryNames(zip, files))
            return {"<bad archive>"};
        files.removeIf([](const QString &n) { return n.endsWith(u'/'); });
    } else {
        QDirIterator it(f.dataFile(caption), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(f.dataFile(caption)).relativeFilePath(it.next()));
    }
    files.sort();
    return files;
}

// The column "zip" of a test that runs in both storage forms.
void bothStorageForms()
{
    QTest::addColumn<bool>("zip");
    QTest::newRow("plain") << false;
    QTest::newRow("zip storage") << true;
}

// Each case's row in both storage forms: its own column, then "zip".
void inBothStorageForms(const char *column, const QList<std::pair<const char *, bool>> &cases)
{
    QTest::addColumn<bool>(column);
    QTest::addColumn<bool>("zip");
    for (const auto &[name, value] : cases) {
        QTest::newRow(name) << value << false;
        QTest::newRow((QByteArray(name) + ", zip storage").constData()) << value << true;
    }
}

// Contents of the kept versions of a file item, the newest ("0;") first.
QStringList keptVersions(const CaptureFixture &f, const QString &caption)
{
    QStringList kept;
    for (int n = 0; QFileInfo::exists(f.versionFile(QString::number(n) + ';' + caption)); ++n)
        kept.append(readFile(f.versionFile(QString::number(n) + ';' + caption)));
    return kept;
}

// A socket or a named pipe at path; false when it could not be made.
bool makeSpecialFile(const QString &path, bool socket)
{
    const QByteArray native = QFile::encodeName(path);
    if (!socket)
        return ::mkfifo(native.constData(), 0600) == 0;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(native.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

} // namespace

class TestFileCapture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Four saves of one file: one item, the latest content stored, K - 1 versions kept.
    void versions_data()
    {
        QTest::addColumn<int>("keep");
        QTest::addColumn<bool>("zip");
        QTest::addColumn<QStringList>("versions"); // contents of 0;name, 1;name ...
        QTest::newRow("keep 1") << 1 << false << QStringList{};
        QTest::newRow("keep 3") << 3 << false << QStringList{"v3", "v2"};
        QTest::newRow("keep 1, zip storage") << 1 << true << QStringList{};
        QTest::newRow("keep 3, zip storage") << 3 << true << QStringList{"v3", "v2"};
    }
    void versions()
    {
        QFETCH(int, keep);
        QFETCH(bool, zip);
        QFETCH(QStringList, versions);
        CaptureFixture f;
        writeSetting(*f.state.Settings, keys::FileVersionsToKeep, keep);
        writeSetting(*f.state.Settings, keys::ZipFolder, zip);
        // A version left from an earlier setting goes with keep 1.
        QFile::copy(f.writeFile("old", "stale"), f.versionFile("7;notes.txt"));
        for (const char *content : {"v1", "v2", "v3", "v4"}) {
            const QString path = f.writeFile("docs/notes.txt", content);
            const KeepResult r = KeepFileOrFolder(f.ctx, path);
            QVERIFY2(r.result, qPrintable(r.result.message));
            QVERIFY(r.kept && r.itemCurrent);
        }
        QCOMPARE(f.table().size(), 1);
        QCOMPARE(f.table().at(0).Caption, "notes.txt");
        QCOMPARE(f.table().at(0).CopiedFrom, f.dir.filePath("docs") + "/");
        QCOMPARE(f.table().currentRow(), 0);
        QCOMPARE(storedContent(f, "notes.txt"), QByteArray("v4"));
        QCOMPARE(dataFolderEntries(f), QStringList{zip ? "notes.txt-File.zip" : "notes.txt"});

        if (keep == 3)
            QCOMPARE(keptVersions(f, "notes.txt"), versions);
        else
            QVERIFY(QDir(f.state.folders.VersionsFolder).entryList(QDir::Files).isEmpty());
    }

    // The same name from another folder gets a number; that copy again is its version.
    void numberedNames_data() { bothStorageForms(); }
    void numberedNames()
    {
        QFETCH(bool, zip);
        CaptureFixture f;
        writeSetting(*f.state.Settings, keys::ZipFolder, zip);
        writeSetting(*f.state.Settings, keys::FileVersionsToKeep, 2);
        const QString a = f.writeFile("a/report.txt", "from a");
        const QString b = f.writeFile("b/report.txt", "from b");
        const QString c = f.writeFile("c/report.txt", "from c");
        for (const QString &path : {a, b, c})
            QVERIFY(KeepFileOrFolder(f.ctx, path).kept);
        f.writeFile("b/report.txt", "from b, changed");
        QVERIFY(KeepFileOrFolder(f.ctx, b).itemCurrent);

        QCOMPARE(f.table().size(), 3);
        const QStringList captions{f.table().at(0).Caption, f.table().at(1).Caption,
                                   f.table().at(2).Caption};
        QCOMPARE(captions, (QStringList{"report.txt", "report1.txt", "report2.txt"}));
        QCOMPARE(f.table().at(1).TheContent, f.dir.filePath("b/report1.txt"));
        QCOMPARE(f.table().at(1).CopiedFrom, f.dir.filePath("b") + "/");
        QCOMPARE(f.table().currentRow(), 1);
        QCOMPARE(storedContent(f, "report1.txt"), QByteArray("from b, changed"));
        QCOMPARE(readFile(f.versionFile("0;report1.txt")), QByteArray("from b"));
        QCOMPARE(storedContent(f, "report.txt"), QByteArray("from a"));
    }

    void folders_data() { bothStorageForms(); }
    // A folder is stored as a tree; its update leaves exactly the source's files.
    void folders()
    {
        QFETCH(bool, zip);
        CaptureFixture f;
        writeSetting(*f.state.Settings, keys::ZipFolder, zip);
        f.writeFile("project/src/main.c", "int main;");
        f.writeFile("project/old.txt", "old");
        const QString project = f.dir.filePath("project");
        QVERIFY(KeepFileOrFolder(f.ctx, project + "/").itemCurrent);
        QFile::remove(project + "/old.txt");
        f.writeFile("project/new.txt", "new");
        QVERIFY(KeepFileOrFolder(f.ctx, project).itemCurrent);

        QCOMPARE(f.table().size(), 1);
        QCOMPARE(f.table().at(0).ContentType, ctFolder);
        QCOMPARE(f.table().at(0).Caption, "project");
        QCOMPARE(dataFolderEntries(f), QStringList{zip ? "project-Folder.zip" : "project"});
        QCOMPARE(storedTree(f, "project"), (QStringList{"new.txt", "src/main.c"}));
    }

    // Keeping a file whose content is already stored (a retried clipboard handling) keeps
    // no version: the state before stays the newest version.
    void sameContentKeepsNoVersion_data() { bothStorageForms(); }
    void sameContentKeepsNoVersion()
    {
        QFETCH(bool, zip);
        CaptureFixture f;
        writeSetting(*f.state.Settings, keys::ZipFolder, zip);
        writeSetting(*f.state.Settings, keys::FileVersionsToKeep, 3);
        const QString path = f.writeFile("docs/notes.txt", "v1");
        QVERIFY(KeepFileOrFolder(f.ctx, path).itemCurrent);
        f.writeFile("docs/notes.txt", "v2");
        for (int i = 0; i < 2; ++i) {
            const KeepResult r = KeepFileOrFolder(f.ctx, path);
            QVERIFY2(r.result, qPrintable(r.result.message));
            QVERIFY(r.kept && r.itemCurrent);
        }
        QCOMPARE(f.table().size(), 1);
        QCOMPARE(storedContent(f, "notes.txt"), QByteArray("v2"));
        QCOMPARE(keptVersions(f, "notes.txt"), QStringList{"v1"});
    }

    // Sockets and named pipes are no content: a folder holding one is kept without it, and
    // that something was left out is logged.
    void specialFilesAreLeftOut_data()
    {
        inBothStorageForms("socket", {{"named pipe", false}, {"socket", true}});
    }
    void specialFilesAreLeftOut()
    {
        QFETCH(bool, socket);
        QFETCH(bool, zip);
        CaptureFixture f;
        writeSetting(*f.state.Settings, keys::ZipFolder, zip);
        f.writeFile("share/sub/readme.txt", "hello");
        QVERIFY(makeSpecialFile(f.dir.filePath("share/sub/channel"), socket));
        const QString share = f.dir.filePath("share");
        for (int i = 0; i < 2; ++i) { // a new item, then its update
            // Told without its name: a copied file's name is the user's, not the log's.
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("^an entry that is neither file, folder nor "
                                                    "link was left out of a copied folder$"));
            const KeepResult r = KeepFileOrFolder(f.ctx, share);
            QVERIFY2(r.result, qPrintable(r.result.message));
            QVERIFY(r.itemCurrent);
        }
        QCOMPARE(f.table().size(), 1);
        QCOMPARE(storedTree(f, "share"), QStringList{"sub/readme.txt"});
    }

    // A copied link stands for what it points to: the copy holds the target's content and
    // stays when the target goes. Links inside a copied folder stay links.
    void linksAreResolved_data()
    {
        inBothStorageForms("folder", {{"link to a folder", true}, {"link to a file", false}});
    }
    void linksAreResolved()
    {
        QFETCH(bool, folder);
        QFETCH(bool, zip);
        CaptureFixture f;
        writeSetting(*f.state.Settings, keys::ZipFolder, zip);
        f.writeFile("real/sub/a.txt", "a");
        QVERIFY(QFile::link("sub", f.dir.filePath("real/current")));
        const QString caption = folder ? "shortcut" : "shortcut.txt";
        const QString link = f.dir.filePath(caption);
        QVERIFY(QFile::link(f.dir.filePath(folder ? "real" : "real/sub/a.txt"), link));
        const KeepResult r = KeepFileOrFolder(f.ctx, link);
        QVERIFY2(r.result, qPrintable(r.result.message));
        QVERIFY(r.itemCurrent);
        QVERIFY(QDir(f.dir.filePath("real")).removeRecursively());

        QCOMPARE(f.table().size(), 1);
        QCOMPARE(f.table().at(0).Caption, caption);
        QCOMPARE(f.table().at(0).ContentType == ctFolder, folder);
        const QString suffix = !zip ? "" : folder ? "-Folder.zip" : "-File.zip";
        QCOMPARE(dataFolderEntries(f), QStringList{caption + suffix});
        QVERIFY(!QFileInfo(f.dataFile(caption)).isSymLink());
        if (!folder) {
            QCOMPARE(storedContent(f, caption), QByteArray("a"));
            return;
        }
        QCOMPARE(storedTree(f, caption), QStringList{"sub/a.txt"});
        if (!zip)
            QCOMPARE(QFileInfo(f.dataFile("shortcut/current")).symLinkTarget(),
                     f.dataFile("shortcut/sub"));
    }

    // A caption or source folder names something on disk, so letter case makes another one.
    void namesAsTheFileSystemHasThem_data()
    {
        QTest::addColumn<QStringList>("paths"); // kept in this order; without "." a folder
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("one folder, names differing in case")
            << QStringList{"docs/Readme.txt", "docs/README.txt"}
            << QStringList{"Readme.txt", "README.txt"};
        QTest::newRow("folders differing in case")
            << QStringList{"Docs/notes.txt", "docs/notes.txt"}
            << QStringList{"notes.txt", "notes1.txt"};
        QTest::newRow("a folder named like DataFolder in other case")
            << QStringList{"DATA"} << QStringList{"DATA"};
    }
    void namesAsTheFileSystemHasThem()
    {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, captions);
        CaptureFixture f;
        writeSetting(*f.state.Settings, keys::FileVersionsToKeep, 2);
        for (const QString &relative : paths) {
            const bool folder = !relative.contains(u'.');
            f.writeFile(folder ? relative + "/inside.txt" : relative, relative.toUtf8());
            QVERIFY(KeepFileOrFolder(f.ctx, f.dir.filePath(relative)).itemCurrent);
        }
        QStringList actual;
        for (int row = 0; row < f.table().size(); ++row)
            actual.append(f.table().at(row).Caption);
        QCOMPARE(actual, captions);
        for (int i = 0; i < paths.size(); ++i) {
            const bool folder = !paths[i].contains(u'.');
            QCOMPARE(readFile(f.dataFile(captions[i] + (folder ? "/inside.txt" : ""))),
                     paths[i].toUtf8());
        }
        QStringList sorted = captions;
        sorted.sort();
        QCOMPARE(dataFolderEntries(f), sorted);
        QVERIFY(QDir(f.state.folders.VersionsFolder).isEmpty());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("path"); // relative to the fixture; "<data>" is DataFolder
        QTest::addColumn<QString>("settingKey");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("files off") << "in/a.txt"
                                   << "CopyFiles" << QVariant(false);
        QTest::newRow("folders off") << "in"
                                     << "CopyFolders" << QVariant(false);
        QTest::newRow("file over FileSize") << "in/big.bin"
                                            << "FileSize" << QVariant(1);
        QTest::newRow("folder over FolderSize") << "in"
                                                << "FolderSize" << QVariant(1);
        QTest::newRow("settings folder") << "<data>VelmoraSettings"
                                         << "" << QVariant();
        QTest::newRow("DataFolder itself") << "<data>"
                                           << "" << QVariant();
        QTest::newRow("folder holding DataFolder") << ""
                                                   << "" << QVariant();
        QTest::newRow("root folder") << "/"
                                     << "" << QVariant();
        QTest::newRow("link to DataFolder") << "data-link"
                                            << "" << QVariant();
        QTest::newRow("link to the folder holding DataFolder") << "up"
                                                               << "" << QVariant();
    }
    void refusals()
    {
        QFETCH(QString, path);
        QFETCH(QString, settingKey);
        QFETCH(QVariant, value);
        CaptureFixture f;
        f.writeFile("in/a.txt", "a");
        f.writeFile("in/big.bin", QByteArray(4096, 'x'));
        QVERIFY(QFile::link(f.state.folders.DataFolder, f.dir.filePath("data-link")));
        QVERIFY(QFile::link(f.dir.path(), f.dir.filePath("up")));
        if (!settingKey.isEmpty())
            f.state.Settings->WriteString("General Settings", settingKey,
                                          value.typeId() == QMetaType::Bool
                                              ? (value.toBool() ? "1" : "0")
                                              : value.toString());
        QString full = path.startsWith(u'/') ? path : f.dir.filePath(path);
        if (path.startsWith("<data>"))
            full = f.state.folders.DataFolder + path.mid(6);
        const KeepResult r = KeepFileOrFolder(f.ctx, full);
        QVERIFY(r.result);
        QVERIFY(!r.kept);
        QCOMPARE(f.table().size(), 0);
        QCOMPARE(dataFolderEntries(f), QStringList{});
    }

    void sizeQuestion_data()
    {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("limit");
        QTest::newRow("yes keeps") << MessageAnswer::Yes << 1 << 0;
        QTest::newRow("no sets both limits") << MessageAnswer::No << 0 << 1024;
        QTest::newRow("cancel changes nothing") << MessageAnswer::Cancel << 0 << 0;
    }
    void sizeQuestion()
    {
        QFETCH(MessageAnswer, answer);
        QFETCH(int, items);
        QFETCH(int, limit);
        CaptureFixture f;
        writeSetting(*f.state.Settings, keys::WarnLimit, 1);
        const QString big = f.writeFile("big.iso", QByteArray(1100 * 1024, 'x'));
        f.prompter.answers.push_back(answer);
        QCOMPARE(KeepFileOrFolder(f.ctx, big).kept, items == 1);
        QCOMPARE(
            f.prompter.messages,
            QStringList{"big.iso: size is more than 1MB, keep anyway?\r\n"
                        "Clicking \"No\" will set this size as a limit from now on\r\n"
                        "Clicking \"Cancel\" will cancel the operation without setting a limit"});
        QCOMPARE(f.view.raises, 1);
        QCOMPARE(f.table().size(), items);
        QCOMPARE(readSetting(*f.state.Settings, keys::FileSize), limit);
        QCOMPARE(readSetting(*f.state.Settings, keys::FolderSize), limit);
        SettingsStore saved;
        QVERIFY(LoadSettings(f.state.folders.SettingsFolder + SettingsFileName, saved));
        QCOMPARE(readSetting(saved, keys::FileSize), limit);
    }

    // The data check on its worker thread while a folder item is saved again and again: its
    // tree is replaced under the check's eyes, and the item keeps its tree.
    void folderReplacedWhileTheDataIsChecked()
    {
        CaptureFixture f;
        for (int i = 0; i < 300; ++i)
            f.writeFile(QStringLiteral("project/file%1.txt").arg(i), "x");
        const QString project = f.dir.filePath("project");
        QVERIFY(KeepFileOrFolder(f.ctx, project).itemCurrent);

        DataCheck check(f.state);
        MaintenanceProgress progress;
        std::atomic_bool capturing{true};
        std::thread checker([&] {
            while (capturing)
                check.scan(progress);
        });
        QStringList failures;
        for (int round = 0; round < 20; ++round) {
            f.writeFile(QStringLiteral("project/round%1.txt").arg(round), "r");
            if (const KeepResult r = KeepFileOrFolder(f.ctx, project); !r.result)
                failures.append(r.result.message);
        }
        capturing = false;
        checker.join();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        check.finish(f.state, progress);

        QCOMPARE(f.table().size(), 1);
        QCOMPARE(storedTree(f, "project").size(), 320);
        QCOMPARE(dataFolderEntries(f), QStringList{"project"});
    }

    void vanishedPathIsKeptWithoutItem()
    {
        CaptureFixture f;
        const KeepResult r = KeepFileOrFolder(f.ctx, f.dir.filePath("gone.txt"));
        QVERIFY(r.result && r.kept && !r.itemCurrent);
        QCOMPARE(f.table().size(), 0);
    }

    void ownCopiesAreNotStoredAgain()
    {
        CaptureFixture f;
        QVERIFY(KeepFileOrFolder(f.ctx, f.writeFile("x/a.txt", "a")).itemCurrent);
        // The stored copy itself.
        const KeepResult own = KeepFileOrFolder(f.ctx, f.dataFile("a.txt"));
        QVERIFY(!own.kept);
        // The program put the path on the clipboard itself.
        f.state.CopyFromWithin = true;
        const KeepResult within = KeepFileOrFolder(f.ctx, f.writeFile("y/a.txt", "other"));
        QVERIFY(within.kept && within.itemCurrent);
        QCOMPARE(f.table().size(), 1);
        QCOMPARE(readFile(f.dataFile("a.txt")), QByteArray("a"));
    }

    void excludedProgramLeavesNoCopy()
    {
        CaptureFixture f;
        writeSetting(*f.state.Settings, keys::AppsNotToStore, QStringLiteral("editor"));
        const KeepResult r = KeepFileOrFolder(f.ctx, f.writeFile("x/a.txt", "a"));
        QVERIFY(r.result && r.kept && !r.itemCurrent);
        QCOMPARE(f.table().size(), 0);
        QCOMPARE(dataFolderEntries(f), QStringList{});
    }

    void dropMarksTheLastItem()
    {
        CaptureFixture f;
        const QString a = f.writeFile("d/a.txt", "a");
        const QString b = f.writeFile("d/b.txt", "b");
        QVERIFY(WMDropFiles(f.ctx, {a, b}));
        QCOMPARE(f.table().size(), 2);
        QCOMPARE(f.table().at(0).TimesUsed, 0);
        QCOMPARE(f.table().at(1).TimesUsed, 1);
        QVERIFY(!f.view.lastCopiedTouched);
        QVERIFY(f.state.UpdateHKMenu);
    }
};

QTEST_GUILESS_MAIN(TestFileCapture)
#include "testfilecapture.moc"
