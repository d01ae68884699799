#include "capture/contentclassification.h"
#include "core/cipher.h"
#include "filesizelimit.h"
#include "general/filewrite.h"
#include "maintenancefixture.h"
#include "packetwriter.h"
#include "repository/dataimport.h"
#include "repository/tablepacket.h"

#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

namespace {

bool isLinkText(const QString &text)
{
    return IsUrl(text) || IsEmailAddress(text);
}

struct Row
{
    std::int32_t kind;
    QString caption;
    QString content = {};
};

// Another data folder whose repository holds these rows in the designed layout.
void writeSourceRepository(const QString &folder, const QList<Row> &rows)
{
    std::vector<ItemRecord> records;
    for (const Row &r : rows) {
        ItemRecord rec;
        rec.ID = std::int32_t(records.size()) + 1;
        rec.ContentType = r.kind;
        rec.Caption = r.caption;
        rec.TheContent = r.content.isEmpty() ? r.caption : r.content;
        rec.Group = QStringLiteral("from afar");
        rec.TimesUsed = 7;
        records.push_back(rec);
    }
    writeFile(folder + "VelmoraSettings/" + RepositoryFileName,
              encrypted(writeTablePacket(records, std::int32_t(records.size()) + 1)));
}

} // namespace

class TestDataImport : public QObject
{
    Q_OBJECT

    QString source(MaintenanceFixture &fx) { return fx.dir.filePath("other/"); }

private Q_SLOTS:
    // Clashing names are numbered, the copies and the records name the new files, text kinds
    // stay or are told apart by their caption, the other folder is left as it was, and the
    // whole import is saved once.
    void clashingNamesNumbered()
    {
        MaintenanceFixture fx;
        const QString other = source(fx);
        writeFile(fx.data() + "photo.jpg", "ours");
        writeFile(fx.data() + "README", "ours");
        writeFile(fx.data() + "Docs/ours.txt", "ours");
        writeFile(fx.data() + "Notes-Folder.zip", "ours zipped"); // the name is taken too
        fx.add(ctImage, "photo.jpg");

        QVERIFY(QDir().mkpath(other));
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(other + "photo.jpg"));
        writeFile(other + "README", "their readme");
        writeFile(other + "Docs/sub/deep.txt", "deep");
        writeFile(other + "Notes/n.txt", "n");
        writeFile(other + "fresh.bin", randomBytes(70000, 3));
        writeSourceRepository(other, {{ctImage, "photo.jpg", "/home/u/Pictures/PHOTO.jpg"},
                                      {ctFile, "README", "/src/README"},
                                      {ctFolder, "Docs", "/home/u/Docs"},
                                      {ctFolder, "Notes"},
                                      {ctFile, "fresh.bin"},
                                      {ctText, "www.example.org"},
                                      {ctLink, "just words"},
                                      {ctHtml, "html block"},
                                      {ctRtf, "rich"}});
        const QMap<QString, QByteArray> before = tree(other);
        int saves = 0;
        fx.table().setAfterPost([&] {
            ++saves;
            fx.state->Saver.SaveChanges();
        });

        MaintenanceProgress progress;
        const ImportReport report = ImportData(*fx.state, other, isLinkText, progress);

        QCOMPARE(report.skipped, QStringList{});
        QCOMPARE(report.imported, 9);
        QCOMPARE(saves, 1);
        QCOMPARE(tree(other), before);
        const QStringList expected{
            "photo.jpg", "photo.jpg1.jpg",  "README1",    "Docs1",      "Notes1",
            "fresh.bin", "www.example.org", "just words", "html block", "rich"};
        QCOMPARE(fx.captions(), expected);
        QCOMPARE(fx.savedCaptions(), expected);
        const ItemTable &t = fx.table();
        QCOMPARE(t.at(1).TheContent, "/home/u/Pictures/photo.jpg1.jpg");
        QVERIFY(t.at(1).ContentType >= FirstOwnPicture); // its thumbnail
        QCOMPARE(t.at(1).Group, "from afar");
        QCOMPARE(t.at(1).TimesUsed, 7);
        QCOMPARE(t.at(2).TheContent, "/src/README1");
        QCOMPARE(t.at(3).ContentType, ctFolder);
        QList<int> textKinds;
        for (int row = 6; row < 10; ++row)
            textKinds.append(t.at(row).ContentType);
        QCOMPARE(textKinds, (QList<int>{ctLink, ctText, ctHtml, ctRtf}));

        QCOMPARE(readAll(fx.data() + "photo.jpg"), "ours");
        QCOMPARE(readAll(fx.data() + "photo.jpg1.jpg"), readAll(other + "photo.jpg"));
        QCOMPARE(readAll(fx.data() + "README1"), "their readme");
        QCOMPARE(readAll(fx.data() + "Docs1/sub/deep.txt"), "deep");
        QCOMPARE(readAll(fx.data() + "Notes1/n.txt"), "n");
        QCOMPARE(readAll(fx.data() + "fresh.bin"), readAll(other + "fresh.bin"));
        QVERIFY(!QFileInfo::exists(fx.data() + "Docs/sub"));
    }

    // Files and folders brought over from another data folder open to others (umask 022)
    // are the importing user's only, like everything the program keeps.
    void importedContentIsOwnersOnly()
    {
        const Umask session(022);
        MaintenanceFixture fx;
        const QString other = source(fx);
        writeFile(other + "report.txt", "numbers");
        writeFile(other + "Album/inside/photo.bin", "pixels");
        writeSourceRepository(other, {{ctFile, "report.txt"}, {ctFolder, "Album"}});
        QVERIFY(!openToOthers(other).isEmpty());

        keepNewFilesPrivate();
        QVERIFY(keepToOwner(fx.data()));
        MaintenanceProgress progress;
        QCOMPARE(ImportData(*fx.state, other, isLinkText, progress).imported, 2);
        const QStringList open = openToOthers(fx.data());
        QVERIFY2(open.isEmpty(), qPrintable(open.join(u'\n')));
    }

    // A repository of another layout: the values of the fields it has come over, the kind of
    // a text is told by its caption.
    void migratedLayout()
    {
        MaintenanceFixture fx;
        const QString other = source(fx);
        const QList<Field> fields{
            {"ID", 2}, {"Caption", 7, 100}, {"TheContent", 8}, {"Colour", 7, 9}};
        writeFile(other + "VelmoraSettings/" + RepositoryFileName,
                  encrypted(packet(fields, 9,
                                   {{4, "mail@example.org", "mail@example.org", "red"},
                                    {8, "hello", "hello there", "blue"}})));
        MaintenanceProgress progress;
        const ImportReport report = ImportData(*fx.state, other, isLinkText, progress);
        QCOMPARE(report.imported, 2);
        QCOMPARE(fx.captions(), (QStringList{"mail@example.org", "hello"}));
        QCOMPARE(fx.table().at(0).ContentType, ctLink);
        QCOMPARE(fx.table().at(1).ContentType, ctText);
        QCOMPARE(fx.table().at(1).TheContent, "hello there");
    }

    // Items whose content cannot be had are skipped and named; the rest comes over, and a
    // full disk leaves no cut-off copy behind.
    void unreadableContentSkipped()
    {
        MaintenanceFixture fx;
        const QString other = source(fx);
        writeFile(fx.dir.filePath("secret"), "outside");
        writeFile(other + "big.bin", randomBytes(300000, 5));
        writeFile(other + "ok.txt", "fine");
        writeFile(other + "locked.txt", "no read");
        QFile::setPermissions(other + "locked.txt", QFileDevice::WriteOwner);
        QVERIFY(QFile::link(fx.dir.filePath("secret"), other + "link.txt"));
        writeSourceRepository(other, {{ctFile, "missing.txt"},
                                      {ctFile, "../secret"},
                                      {ctFile, "link.txt"},
                                      {ctFolder, "NoFolder"},
                                      {ctFile, "big.bin"},
                                      {ctFile, "ok.txt"},
                                      {ctFile, "locked.txt"}});
        const bool root = QFile(other + "locked.txt").open(QIODevice::ReadOnly);

        MaintenanceProgress progress;
        ImportReport report;
        {
            FileSizeLimit full(100000);
            report = ImportData(*fx.state, other, isLinkText, progress);
        }
        QStringList skipped;
        for (const QString &line : report.skipped)
            skipped.append(line.section(u':', 0, 0));
        QStringList expected{"missing.txt", "../secret", "link.txt", "NoFolder", "big.bin"};
        if (!root)
            expected.append("locked.txt");
        QCOMPARE(skipped, expected);
        const QStringList imported =
            root ? QStringList{"ok.txt", "locked.txt"} : QStringList{"ok.txt"};
        QCOMPARE(fx.captions(), imported);
        QVERIFY(!QFileInfo::exists(fx.data() + "big.bin"));
        QVERIFY(!QFileInfo::exists(fx.data() + "big.bin.importing"));
        QVERIFY(!QFileInfo::exists(fx.data() + "secret"));
        QVERIFY(!QFileInfo::exists(fx.data() + "link.txt"));
    }

    // A Cancel leaves the items imported so far whole and saved; nothing is half copied.
    void cancelKeepsWholeItems()
    {
        MaintenanceFixture fx;
        const QString other = source(fx);
        QList<Row> rows;
        for (int i = 0; i < 5; ++i) {
            writeFile(other + QString("f%1").arg(i), randomBytes(5000, i));
            rows.append({ctFile, QString("f%1").arg(i), {}});
        }
        writeSourceRepository(other, rows);
        MaintenanceProgress progress;
        progress.beforeItem = [&](int started) {
            if (started == 2)
                progress.cancel();
        };
        const ImportReport report = ImportData(*fx.state, other, isLinkText, progress);
        QVERIFY(report.cancelled);
        QCOMPARE(fx.savedCaptions(), (QStringList{"f0", "f1"}));
        for (const char *name : {"f0", "f1"})
            QCOMPARE(readAll(fx.data() + name), readAll(other + name));
        QVERIFY(!QFileInfo::exists(fx.data() + "f2"));
    }

    void hostileFolders_data()
    {
        QTest::addColumn<QString>("from");    // "@" is the data folder, "~" the test's folder
        QTest::addColumn<QString>("verdict"); // "go", "refused" (told) or "silent"

        QTest::newRow("another data folder") << "~other/"
                                             << "go";
        QTest::newRow("empty") << "  "
                               << "silent";
        QTest::newRow("the current folder as written") << "@"
                                                       << "silent";
        QTest::newRow("the current folder written otherwise") << "@./"
                                                              << "refused";
        QTest::newRow("a link to the current folder") << "~link"
                                                      << "refused";
        QTest::newRow("inside the current folder") << "@inner/"
                                                   << "refused";
        QTest::newRow("holding the current folder") << "~"
                                                    << "refused";
        QTest::newRow("not a folder") << "~nothing/"
                                      << "silent";
        QTest::newRow("without settings folder") << "~plain/"
                                                 << "silent";
    }
    void hostileFolders()
    {
        QFETCH(QString, from);
        QFETCH(QString, verdict);
        MaintenanceFixture fx;
        const QString home = fx.dir.path() + u'/';
        writeFile(fx.data() + "inner/VelmoraSettings/x", "x");
        writeFile(home + "VelmoraSettings/x", "x");
        writeFile(home + "plain/x", "x");
        writeFile(home + "other/VelmoraSettings/x", "x");
        QVERIFY(QFile::link(fx.data(), home + "link"));
        from.replace(u'@', fx.data()).replace(u'~', home);

        const ImportCheck check = CheckImportFolder(*fx.state, from, fx.data());
        const QString got = check.go ? "go" : check.refusal.isEmpty() ? "silent" : "refused";
        QCOMPARE(got, verdict);
    }
};

QTEST_GUILESS_MAIN(TestDataImport)
#include "testdataimport.moc"
