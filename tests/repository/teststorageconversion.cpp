#include "core/settingsfile.h"
#include "filesizelimit.h"
#include "general/filewrite.h"
#include "maintenancefixture.h"
#include "repository/contentfiles.h"
#include "repository/storageconversion.h"
#include "repository/ziparchive.h"

#include <QtTest>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorvo;
using namespace quorvo::test;

namespace {

// The content of a data folder's items, plain, as relative path -> bytes.
QMap<QString, QByteArray> plainContent(const QString &data)
{
    QMap<QString, QByteArray> out = tree(data);
    out.removeIf([](const auto &entry) { return entry.key().startsWith("VelmoraSettings"); });
    return out;
}

// Files and folders of several sizes, an empty one, nested and empty subfolders.
void fillPlain(MaintenanceFixture &fx, int bigFiles = 0)
{
    writeFile(fx.data() + "notes.txt", "some notes\n");
    writeFile(fx.data() + "empty.dat", "");
    writeFile(fx.data() + QString::fromUtf8("Grüße 1.bin"), randomBytes(200000, 1));
    writeFile(fx.data() + "Docs/a.txt", "a");
    writeFile(fx.data() + "Docs/sub/deeper/b.bin", randomBytes(5000, 2));
    QDir().mkpath(fx.data() + "Docs/empty");
    for (int i = 0; i < bigFiles; ++i)
        writeFile(fx.data() + QString("big%1.bin").arg(i), randomBytes(400000, 10 + i));
    for (const QString &c : QStringList{"notes.txt", "empty.dat", QString::fromUtf8("Grüße 1.bin")})
        fx.add(ctFile, c);
    fx.add(ctFolder, "Docs");
    for (int i = 0; i < bigFiles; ++i)
        fx.add(ctFile, QString("big%1.bin").arg(i));
}

// The entries under top, named relative to it.
QMap<QString, QByteArray> under(const QMap<QString, QByteArray> &all, const QString &top)
{
    QMap<QString, QByteArray> out;
    for (const auto &[path, bytes] : all.asKeyValueRange()) {
        if (path.startsWith(top + u'/'))
            out.insert(path.mid(top.size() + 1), bytes);
    }
    return out;
}

// Each item's content whole in one of its two forms: the plain one, or its archive.
bool readableInOneForm(const QString &data, const QMap<QString, QByteArray> &original, QString *why)
{
    const QMap<QString, QByteArray> now = plainContent(data);
    for (const auto &[top, bytes] : original.asKeyValueRange()) {
        if (top.contains(u'/'))
            continue; // part of a folder item
        const bool folder = bytes == "<dir>";
        const QMap<QString, QByteArray> whole =
            folder ? under(original, top) : QMap<QString, QByteArray>{{top, bytes}};
        if (now.value(top) == bytes && (!folder || under(now, top) == whole))
            continue;
        QTemporaryDir out;
        const QString zip = data + top + (folder ? FolderZipSuffix : FileZipSuffix);
        if (QFileInfo::exists(zip) && ZipArchive::extractAll(zip, out.path()) &&
            tree(out.path()) == whole)
            continue;
        *why = top;
        return false;
    }
    return true;
}

} // namespace

class TestStorageConversion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // To zip and back gives every byte, file and empty folder back; the archives are what
    // the settings folder's readers expect, one per item.
    void roundTrip()
    {
        MaintenanceFixture fx;
        fillPlain(fx);
        const QMap<QString, QByteArray> original = plainContent(fx.data());
        MaintenanceProgress toZip;
        const ConvertReport zipped = ConvertStorage(*fx.state, true, toZip);
        QCOMPARE(zipped.skipped, QStringList{});
        QCOMPARE(zipped.converted, 4);
        QCOMPARE(plainContent(fx.data()).keys(),
                 (QStringList{"Docs-Folder.zip", QString::fromUtf8("Grüße 1.bin-File.zip"),
                              "empty.dat-File.zip", "notes.txt-File.zip"}));
        QStringList names;
        QVERIFY(ZipArchive::entryNames(fx.data() + "notes.txt-File.zip", names));
        QCOMPARE(names, QStringList{"notes.txt"});
        QVERIFY(QFileInfo::exists(fx.state->folders.SettingsFolder));

        // A second run finds nothing left to pack.
        MaintenanceProgress again;
        QCOMPARE(ConvertStorage(*fx.state, true, again).converted, 0);

        MaintenanceProgress toPlain;
        const ConvertReport plain = ConvertStorage(*fx.state, false, toPlain);
        QCOMPARE(plain.skipped, QStringList{});
        QCOMPARE(plain.converted, 4);
        QCOMPARE(plainContent(fx.data()), original);
    }

    // Content zipped by an older version under the session's umask 022 (archive entries
    // that say 0644 and 0755) is its owner's only once the program, started as it starts
    // (its own umask, the data folder tightened), converts it either way.
    void conversionsStayOwnersOnly()
    {
        const Umask session(022);
        MaintenanceFixture fx;
        fillPlain(fx);
        MaintenanceProgress before;
        QCOMPARE(ConvertStorage(*fx.state, true, before).skipped, QStringList{});
        QVERIFY(!openToOthers(fx.data()).isEmpty());

        keepNewFilesPrivate();
        QVERIFY(keepToOwner(fx.data()));
        for (const bool zip : {false, true}) {
            MaintenanceProgress progress;
            const ConvertReport report = ConvertStorage(*fx.state, zip, progress);
            QCOMPARE(report.converted, 4);
            const QStringList open = openToOthers(fx.data());
            QVERIFY2(open.isEmpty(), qPrintable(open.join(u'\n')));
        }
    }

    // Archives that would write outside their place, over other content, or that cannot be
    // read are left as they are and named; the others are unpacked.
    void hostileArchivesSkipped()
    {
        MaintenanceFixture fx;
        writeFile(fx.data() + "good.txt", "good");
        QVERIFY(ZipAndDeleteFile(fx.data() + "good.txt"));
        writeFile(fx.dir.filePath("src/escape.txt"), "escaped");
        writeFile(fx.dir.filePath("src/other.txt"), "overwritten");
        writeFile(fx.data() + "other.txt", "keep me");
        QVERIFY(ZipArchive::create(fx.data() + "evil-Folder.zip",
                                   {{"../escape.txt", fx.dir.filePath("src/escape.txt")}}));
        QVERIFY(ZipArchive::create(fx.data() + "two-File.zip",
                                   {{"two", fx.dir.filePath("src/escape.txt")},
                                    {"other.txt", fx.dir.filePath("src/other.txt")}}));
        QVERIFY(ZipArchive::create(fx.data() + "settings-File.zip",
                                   {{"../VelmoraSettings/x", fx.dir.filePath("src/other.txt")}}));
        writeFile(fx.data() + "damaged-File.zip", randomBytes(300, 4));
        const QByteArray evil = readAll(fx.data() + "evil-Folder.zip");

        MaintenanceProgress progress;
        const ConvertReport report = ConvertStorage(*fx.state, false, progress);
        QStringList skipped;
        for (const QString &line : report.skipped)
            skipped.append(line.section(u':', 0, 0));
        skipped.sort();
        QCOMPARE(skipped, (QStringList{"damaged-File.zip", "evil-Folder.zip", "settings-File.zip",
                                       "two-File.zip"}));
        QCOMPARE(report.converted, 1);
        QCOMPARE(readAll(fx.data() + "good.txt"), "good");
        QCOMPARE(readAll(fx.data() + "other.txt"), "keep me");
        QCOMPARE(readAll(fx.data() + "evil-Folder.zip"), evil);
        QVERIFY(!QFileInfo::exists(fx.dir.filePath("escape.txt")));
        QVERIFY(!QFileInfo::exists(fx.data() + "escape.txt"));
        QVERIFY(!QFileInfo::exists(fx.data() + "evil"));
        QVERIFY(!QFileInfo::exists(fx.state->folders.SettingsFolder + "x"));
    }

    // A full disk midway: the items that fit are converted, the others stay as they were.
    void fullDiskSkipsItems_data()
    {
        QTest::addColumn<bool>("toZip");
        QTest::newRow("to zip") << true;
        QTest::newRow("to plain") << false;
    }
    void fullDiskSkipsItems()
    {
        QFETCH(bool, toZip);
        MaintenanceFixture fx;
        fillPlain(fx, 1);
        const QMap<QString, QByteArray> original = plainContent(fx.data());
        if (!toZip) {
            MaintenanceProgress first;
            QCOMPARE(ConvertStorage(*fx.state, true, first).skipped, QStringList{});
        }
        MaintenanceProgress progress;
        ConvertReport report;
        {
            FileSizeLimit full(300000); // the 400 kB file does not fit, nor its archive
            report = ConvertStorage(*fx.state, toZip, progress);
        }
        QCOMPARE(report.skipped.size(), 1);
        QVERIFY(report.skipped.first().startsWith("big0.bin"));
        QString why;
        QVERIFY2(readableInOneForm(fx.data(), original, &why), qPrintable(why));
        QVERIFY(QFileInfo::exists(fx.data() + (toZip ? "big0.bin" : "big0.bin-File.zip")));
        QVERIFY(!QFileInfo::exists(fx.data() + (toZip ? "big0.bin-File.zip" : "big0.bin")));
        QCOMPARE(report.converted, 4);
    }

    // Cancel stops between items: those done are converted, the others untouched.
    void cancelBetweenItems()
    {
        MaintenanceFixture fx;
        fillPlain(fx);
        const QMap<QString, QByteArray> original = plainContent(fx.data());
        MaintenanceProgress progress;
        progress.beforeItem = [&](int started) {
            if (started == 2)
                progress.cancel();
        };
        const ConvertReport report = ConvertStorage(*fx.state, true, progress);
        QVERIFY(report.cancelled);
        QCOMPARE(report.converted, 2);
        QString why;
        QVERIFY2(readableInOneForm(fx.data(), original, &why), qPrintable(why));
        MaintenanceProgress rest;
        QCOMPARE(ConvertStorage(*fx.state, true, rest).converted, 2);
    }

    // kill -9 at any moment of a conversion, either way, leaves every item readable in one
    // of its two forms, and a second run completes the conversion.
    void killedMidwayLeavesEveryItemReadable()
    {
        for (const bool toZip : {true, false}) {
            int interrupted = 0; // rounds whose kill came before the end
            for (const int delayMs : {1, 5, 20, 60}) {
                MaintenanceFixture fx;
                fillPlain(fx, 10);
                const QMap<QString, QByteArray> original = plainContent(fx.data());
                if (!toZip) {
                    MaintenanceProgress first;
                    ConvertStorage(*fx.state, true, first);
                }
                std::fflush(nullptr);
                const pid_t child = fork();
                if (child == 0) {
                    MaintenanceProgress progress;
                    ConvertStorage(*fx.state, toZip, progress);
                    _exit(0);
                }
                QVERIFY(child > 0);
                usleep(useconds_t(delayMs) * 1000);
                kill(child, SIGKILL);
                int status = 0;
                waitpid(child, &status, 0);
                QString why;
                QVERIFY2(
                    readableInOneForm(fx.data(), original, &why),
                    qPrintable(QString("%1 after %2 ms: %3").arg(toZip).arg(delayMs).arg(why)));
                MaintenanceProgress rest;
                const ConvertReport report = ConvertStorage(*fx.state, toZip, rest);
                QCOMPARE(report.skipped, QStringList{});
                if (report.converted > 0)
                    ++interrupted;
                if (!toZip)
                    QCOMPARE(plainContent(fx.data()), original);
            }
            QVERIFY2(interrupted >= 2,
                     qPrintable(QString("only %1 rounds were cut").arg(interrupted)));
        }
    }

    // Declined, the setting names the form the content still has.
    void declinedKeepsTheSetting()
    {
        MaintenanceFixture fx;
        fx.setZip(true);
        fx.prompter.answers.push_back(MessageAnswer::No);
        QVERIFY(!ConfirmStorageConversion(*fx.state, false));
        QCOMPARE(readSetting(*fx.state->Settings, keys::ZipFolder), false);
        QCOMPARE(fx.prompter.messages, QStringList{"This process may take awhile, continue?"});
        SettingsStore saved;
        QVERIFY(LoadSettings(fx.state->folders.SettingsFolder + SettingsFileName, saved));
        QCOMPARE(readSetting(saved, keys::ZipFolder), false);
        fx.prompter.answers.push_back(MessageAnswer::Yes);
        QVERIFY(ConfirmStorageConversion(*fx.state, false));
    }
};

QTEST_GUILESS_MAIN(TestStorageConversion)
#include "teststorageconversion.moc"
