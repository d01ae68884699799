#include "maintenancefixture.h"
#include "repository/datacheck.h"
#include "repository/iconlist.h"

#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

namespace {

// "kind:caption" as the table rows of a case are written.
std::pair<int, QString> parseRecord(const QString &record)
{
    const qsizetype colon = record.indexOf(u':');
    return {record.left(colon).toInt(), record.mid(colon + 1)};
}

} // namespace

class TestDataCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void check_data()
    {
        QTest::addColumn<bool>("zipped");
        QTest::addColumn<int>("versionsToKeep");
        QTest::addColumn<QStringList>("records"); // "kind:caption"
        QTest::addColumn<QStringList>("files");   // under the data folder; "/" ends a folder
        QTest::addColumn<QStringList>("lines");   // expected log lines ("@" is the data folder)
        QTest::addColumn<QStringList>("kept");    // items left
        QTest::addColumn<QStringList>("left");    // files and folders left
        QTest::addColumn<int>("problems");
        QTest::addColumn<QStringList>("asked"); // named in the question before deleting
        QTest::addColumn<bool>("agreed");       // the answer to it

        QTest::newRow("blank captions, whatever the kind")
            << false << 1 << QStringList{"0:   ", "1:\t", "6:rich"} << QStringList{}
            << QStringList{"Checking    : Deleted", "Checking \t: Deleted", "Checking rich: OK"}
            << QStringList{"rich"} << QStringList{} << 2 << QStringList{} << false;
        QTest::newRow("missing plain content")
            << false << 1 << QStringList{"1:gone.txt", "9:here.txt", "2:Docs", "2:NoDocs"}
            << QStringList{"here.txt", "Docs/a.txt"}
            << QStringList{"Checking gone.txt: Deleted", "Checking here.txt: OK",
                           "Checking Docs: OK", "Checking NoDocs: Deleted"}
            << QStringList{"here.txt", "Docs"} << QStringList{"Docs/", "Docs/a.txt", "here.txt"}
            << 2 << QStringList{} << false;
        QTest::newRow("missing zipped content")
            << true << 1 << QStringList{"1:a.txt", "2:Docs", "3:b.png", "2:Gone"}
            << QStringList{"a.txt-File.zip", "Docs-Folder.zip"}
            << QStringList{"Checking a.txt: OK", "Checking Docs: OK", "Checking b.png: Deleted",
                           "Checking Gone: Deleted"}
            << QStringList{"a.txt", "Docs"} << QStringList{"Docs-Folder.zip", "a.txt-File.zip"} << 2
            << QStringList{} << false;
        QTest::newRow("unowned plain files and folders")
            << false << 1 << QStringList{"1:Report.txt", "2:Docs"}
            << QStringList{"Report.txt", "report.txt", "stray.bin",
                           "Docs/x",     "Old/y/z",    "VelmoraSettings/s"}
            << QStringList{"Checking @report.txt: OK", "Checking @stray.bin: Deleted",
                           "Checking @Old: Deleted", "Checking @Docs: OK"}
            << QStringList{"Report.txt", "Docs"}
            << QStringList{"Docs/", "Docs/x", "Report.txt", "VelmoraSettings/s", "report.txt"} << 2
            << QStringList{"Old/", "stray.bin"} << true;
        // A working folder may hold the user's own files: they go only when the user agrees.
        QTest::newRow("unowned plain files and folders kept")
            << false << 1 << QStringList{"1:Report.txt"}
            << QStringList{"Report.txt", "stray.bin", "Old/y/z"}
            << QStringList{"Checking @stray.bin: Kept", "Checking @Old: Kept"}
            << QStringList{"Report.txt"}
            << QStringList{"Old/", "Old/y/", "Old/y/z", "Report.txt", "stray.bin"} << 0
            << QStringList{"Old/", "stray.bin"} << false;
        QTest::newRow("own archives go, other files only when agreed")
            << true << 1 << QStringList{"1:a.txt"}
            << QStringList{"a.txt-File.zip", "zz-File.zip", "notes.odt"}
            << QStringList{"Checking @zz-File.zip: Deleted", "Checking @notes.odt: Kept"}
            << QStringList{"a.txt"} << QStringList{"a.txt-File.zip", "notes.odt"} << 1
            << QStringList{"notes.odt"} << false;
        QTest::newRow("unowned archives")
            << true << 1 << QStringList{"1:report.docx", "2:Docs"}
            << QStringList{"report.docx-File.zip", "Docs-Folder.zip", "zz-File.zip", "Kept/f"}
            << QStringList{"Checking @report.docx-File.zip: OK", "Checking @Docs-Folder.zip: OK",
                           "Checking @zz-File.zip: Deleted"}
            << QStringList{"report.docx", "Docs"}
            << QStringList{"Docs-Folder.zip", "Kept/", "Kept/f", "report.docx-File.zip"} << 1
            << QStringList{} << false;
        QTest::newRow("both forms left by an interrupted conversion")
            << true << 1 << QStringList{"1:a.txt", "1:b.txt"}
            << QStringList{"a.txt", "b.txt", "b.txt-File.zip"}
            << QStringList{"Checking a.txt: OK", "Checking @a.txt: OK", "Checking @b.txt: OK"}
            << QStringList{"a.txt", "b.txt"} << QStringList{"a.txt", "b.txt", "b.txt-File.zip"} << 0
            << QStringList{} << false;
        QTest::newRow("surplus versions")
            << false << 3 << QStringList{"1:a.txt"}
            << QStringList{"a.txt", "VelmoraSettings/Versions/0;a.txt",
                           "VelmoraSettings/Versions/1;a.txt", "VelmoraSettings/Versions/2;a.txt",
                           "VelmoraSettings/Versions/x;a.txt"}
            << QStringList{"Checking @VelmoraSettings/Versions/0;a.txt: OK",
                           "Checking @VelmoraSettings/Versions/2;a.txt: Deleted",
                           "Checking @VelmoraSettings/Versions/x;a.txt: OK"}
            << QStringList{"a.txt"}
            << QStringList{"VelmoraSettings/Versions/0;a.txt", "VelmoraSettings/Versions/1;a.txt",
                           "VelmoraSettings/Versions/x;a.txt", "a.txt"}
            << 1 << QStringList{} << false;
        QTest::newRow("versions of a file that is gone")
            << false << 3 << QStringList{}
            << QStringList{"VelmoraSettings/Versions/0;a.txt", "VelmoraSettings/Versions/1;a.txt"}
            << QStringList{"Checking @VelmoraSettings/Versions/0;a.txt: Deleted",
                           "Checking @VelmoraSettings/Versions/1;a.txt: Deleted"}
            << QStringList{} << QStringList{} << 2 << QStringList{} << false;
        QTest::newRow("one version kept means none")
            << true << 1 << QStringList{"1:a.txt"}
            << QStringList{"a.txt-File.zip", "VelmoraSettings/Versions/0;a.txt"}
            << QStringList{"Checking @VelmoraSettings/Versions/0;a.txt: Deleted"}
            << QStringList{"a.txt"} << QStringList{"a.txt-File.zip"} << 1 << QStringList{} << false;
    }
    void check()
    {
        QFETCH(bool, zipped);
        QFETCH(int, versionsToKeep);
        QFETCH(QStringList, records);
        QFETCH(QStringList, files);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, left);
        QFETCH(int, problems);
        QFETCH(QStringList, asked);
        QFETCH(bool, agreed);

        MaintenanceFixture fx;
        fx.prompter.answers = {agreed ? MessageAnswer::Yes : MessageAnswer::No};
        fx.setZip(zipped);
        writeSetting(*fx.state->Settings, keys::FileVersionsToKeep, versionsToKeep);
        for (const QString &r : records) {
            const auto [kind, caption] = parseRecord(r);
            fx.add(kind, caption);
        }
        for (const QString &f : files)
            writeFile(fx.data() + f, "x");
        // Content written just before the run would count as new.
        QTest::qWait(200);

        MaintenanceProgress progress;
        const CheckReport report = CheckData(*fx.state, progress);

        for (QString line : lines) {
            line.replace(u'@', fx.data());
            QVERIFY2(report.log.contains(line), qPrintable(line + "\n" + report.log.join("\n")));
        }
        QCOMPARE(fx.captions(), kept);
        QCOMPARE(fx.savedCaptions(), kept);
        // What the case wrote that is left; the program's own files are not counted.
        QStringList found;
        for (const auto &[path, bytes] : tree(fx.data()).asKeyValueRange()) {
            if (path == "VelmoraSettings")
                continue;
            if (!path.startsWith("VelmoraSettings/") ||
                path.startsWith("VelmoraSettings/Versions/") || path == "VelmoraSettings/s")
                found.append(bytes == "<dir>" ? path + u'/' : path);
        }
        QCOMPARE(found, left);
        QCOMPARE(report.problems, problems);
        QCOMPARE(report.problemsText, QString::number(problems) + " Problems were found and fixed");
        // One question, with the count and every name, before anything of the user's goes.
        QCOMPARE(fx.prompter.messages.size(), asked.isEmpty() ? 0 : 1);
        if (!asked.isEmpty()) {
            const QString &question = fx.prompter.messages.first();
            QVERIFY2(question.contains(QString(": %1\r\n").arg(asked.size())),
                     qPrintable(question));
            for (const QString &name : asked)
                QVERIFY2(question.contains("\r\n" + name), qPrintable(question));
        }
    }

    // Pictures no record uses are removed and the kinds above them follow; the built-in
    // pictures are never examined; all of it is saved in one write of the table.
    void unusedPicturesRenumbered()
    {
        MaintenanceFixture fx;
        IconList &icons = fx.state->icons;
        for (int i = 0; i < 5; ++i) {
            QImage picture(8, 8, QImage::Format_ARGB32);
            picture.fill(QColor::fromHsv(i * 60, 255, 255));
            icons.append(picture);
        }
        icons.addMissingChoices();
        QCOMPARE(icons.count(), 12);
        const QImage ten = icons.picture(10);
        for (const auto &[kind, caption] : std::vector<std::pair<int, QString>>{
                 {7, "a"}, {8, "b"}, {10, "c"}, {11, "d"}, {3, "e"}}) {
            fx.add(kind, caption);
            writeFile(fx.data() + caption, "x");
        }
        fx.add(ctRtf, "rich");
        const std::int32_t focused = 3;
        QVERIFY(fx.table().Locate(focused));
        fx.state->Saver.SaveChanges();
        int saves = 0;
        fx.table().setAfterPost([&] {
            ++saves;
            fx.state->Saver.SaveChanges();
        });

        MaintenanceProgress progress;
        const CheckReport report = CheckData(*fx.state, progress);

        QVERIFY(report.log.contains("Checking image: 9: Deleted"));
        QVERIFY(report.log.contains("Checking image: 9: OK")); // the picture that moved in
        QVERIFY(!report.log.join(u'\n').contains("Checking image: 6"));
        QCOMPARE(report.problems, 1);
        QCOMPARE(icons.count(), 11);
        QCOMPARE(icons.choiceCount(), 11);
        QCOMPARE(icons.picture(9), ten);
        QList<int> kinds;
        for (const ItemRecord &r : fx.table().rows())
            kinds.append(r.ContentType);
        QCOMPARE(kinds, (QList<int>{7, 8, 9, 10, 3, ctRtf}));
        QCOMPARE(saves, 1);
        QCOMPARE(fx.table().current()->ID, focused);
        // Icons.stm holds the list as it is now.
        IconList stored;
        QFile file(fx.state->folders.SettingsFolder + IconsFileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(stored.fromStm(file.readAll()));
        QCOMPARE(stored.count(), 11);
    }

    // Content that appears while the check works belongs to an item on its way into the
    // table and stays; a Cancel stops before the next record and keeps what was found.
    void newContentAndCancel()
    {
        MaintenanceFixture fx;
        for (const char *c : {"gone1", "gone2", "gone3"})
            fx.add(ctFile, c);
        QTest::qWait(200);
        MaintenanceProgress progress;
        progress.beforeItem = [&](int started) {
            if (started == 1)
                writeFile(fx.data() + "captured.png", "new"); // its item is not posted yet
        };
        const CheckReport report = CheckData(*fx.state, progress);
        QCOMPARE(report.problems, 3);
        QCOMPARE(fx.captions(), QStringList{});
        QVERIFY(QFileInfo::exists(fx.data() + "captured.png"));

        for (const char *c : {"x1", "x2", "x3"})
            fx.add(ctFile, c);
        MaintenanceProgress cancelled;
        cancelled.beforeItem = [&](int started) {
            if (started == 1)
                cancelled.cancel();
        };
        const CheckReport stopped = CheckData(*fx.state, cancelled);
        QVERIFY(stopped.cancelled);
        QCOMPARE(stopped.log.last(), "Cancelled");
        QCOMPARE(fx.captions(), (QStringList{"x2", "x3"}));
        QCOMPARE(fx.savedCaptions(), (QStringList{"x2", "x3"}));
    }
};

QTEST_GUILESS_MAIN(TestDataCheck)
#include "testdatacheck.moc"
