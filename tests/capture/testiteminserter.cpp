#include "capture/iteminserter.h"
#include "capturefixture.h"
#include "platform/cfhtml.h"
#include "repository/journal.h"

#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

class TestItemInserter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Caption, source and size by kind; contents that give no caption make no row.
    void addItem_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("captionOrPath");
        QTest::addColumn<QString>("caption"); // empty: no row
        QTest::addColumn<QString>("copiedFrom");
        QTest::addColumn<double>("size");

        QTest::newRow("text: first line, untrimmed") << " first line\r\nsecond\r\n"
                                                     << int(ctText) << ""
                                                     << " first line"
                                                     << "Editor - notes.txt" << 21.0 / 1024;
        QTest::newRow("text of 300 characters")
            << QString(300, u'x') + "\r\n"
            << int(ctText) << "" << QString(255, u'x') << "Editor - notes.txt" << 302.0 / 1024;
        QTest::newRow("first line blank") << "   \r\nsecond\r\n"
                                          << int(ctText) << ""
                                          << ""
                                          << "" << 0.0;
        QTest::newRow("link") << "www.example.org\r\n"
                              << int(ctLink) << ""
                              << "www.example.org"
                              << "Editor - notes.txt" << 17.0 / 1024;
        const QString block =
            QString::fromUtf8(BuildCfHtml("<b>Bold &amp; more</b>", "https://site.example/a"));
        QTest::newRow("html with source")
            << block << int(ctHtml) << ""
            << "Bold & more"
            << "https://site.example/a" << double(block.size() + 2) / 1024;
        const QString bare = QString::fromUtf8(BuildCfHtml("<img src=x>", QString()));
        QTest::newRow("html without visible text") << bare << int(ctHtml) << ""
                                                   << ""
                                                   << "" << 0.0;
        QTest::newRow("rtf, caption given") << "{\\rtf1 body}\r\n"
                                            << int(ctRtf) << "Given"
                                            << "Given"
                                            << "Editor - notes.txt" << 14.0 / 1024;
        QTest::newRow("rtf, caption read from it")
            << "{\\rtf1 {\\fonttbl{\\f0 Arial;}}\\par\\par Read \\b me\\b0\\par}\r\n"
            << int(ctRtf) << ""
            << "Read me"
            << "Editor - notes.txt" << 58.0 / 1024;
        QTest::newRow("rtf without text") << "{\\rtf1 {\\fonttbl{\\f0 Arial;}}\\par}\r\n"
                                          << int(ctRtf) << ""
                                          << ""
                                          << "" << 0.0;
    }
    void addItem()
    {
        QFETCH(QString, content);
        QFETCH(int, kind);
        QFETCH(QString, captionOrPath);
        QFETCH(QString, caption);
        QFETCH(QString, copiedFrom);
        QFETCH(double, size);
        CaptureFixture f;
        f.window.windowTitle = QStringLiteral("  Editor - notes.txt \t");
        const AddItemResult r = AddItem(f.ctx, content, kind, captionOrPath, false);
        QVERIFY(r.result);
        QCOMPARE(r.outcome, caption.isEmpty() ? AddItemOutcome::NoCaption : AddItemOutcome::Added);
        QCOMPARE(f.table().size(), caption.isEmpty() ? 0 : 1);
        if (caption.isEmpty())
            return;
        const ItemRecord &row = f.table().at(0);
        QCOMPARE(f.table().currentRow(), 0);
        QCOMPARE(row.Caption, caption);
        QCOMPARE(row.TheContent, content);
        QCOMPARE(row.CopiedFrom, copiedFrom);
        QCOMPARE(row.ItemSize, size);
        QCOMPARE(row.ContentType, kind);
        QCOMPARE(row.ApplicationName, "editor");
        QCOMPARE(row.TimesUsed, 0);
        QCOMPARE(row.LastUsed, dateTimeToDays(f.clock.value));
    }

    void fileKinds()
    {
        CaptureFixture f;
        const QString source = f.writeFile("src/photo.jpg", QByteArray(3 * 1024, 'j'));
        QFile::copy(source, f.dataFile("photo1.jpg"));
        // A numbered copy: caption from the virtual path, size measured on the source.
        QVERIFY(AddItem(f.ctx, f.dir.filePath("src/photo1.jpg"), ctFile, source, false).result);
        // A bare name is measured in DataFolder and comes from the window in front.
        QVERIFY(AddItem(f.ctx, "photo1.jpg", ctFile, "", false).result);
        QCOMPARE(f.table().at(0).Caption, "photo1.jpg");
        QCOMPARE(f.table().at(0).CopiedFrom, f.dir.filePath("src") + "/");
        QCOMPARE(f.table().at(0).ItemSize, 3.0);
        QCOMPARE(f.table().at(1).CopiedFrom, "Editor - notes.txt");
        QCOMPARE(f.table().at(1).ItemSize, 3.0);
    }

    void sourceProgram_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("excluded");
        QTest::addColumn<QString>("applicationName"); // empty: excluded, no row
        QTest::newRow("owner named") << "firefox-esr"
                                     << ""
                                     << "firefox-esr";
        QTest::newRow("no owner: the program itself")
            << ""
            << "" << QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QTest::newRow("excluded") << "KeePassXC"
                                  << "keepass"
                                  << "";
    }
    void sourceProgram()
    {
        QFETCH(QString, owner);
        QFETCH(QString, excluded);
        QFETCH(QString, applicationName);
        CaptureFixture f;
        f.window.ownerProgram = owner;
        writeSetting(*f.state.Settings, keys::AppsNotToStore, excluded);
        const AddItemResult r = AddItem(f.ctx, "text", ctText, "", false);
        QCOMPARE(r.outcome,
                 applicationName.isEmpty() ? AddItemOutcome::Excluded : AddItemOutcome::Added);
        QCOMPARE(f.table().size(), applicationName.isEmpty() ? 0 : 1);
        if (!applicationName.isEmpty())
            QCOMPARE(f.table().at(0).ApplicationName, applicationName);
    }

    void limitsMakeRoomFirst()
    {
        CaptureFixture f;
        writeSetting(*f.state.Settings, keys::LimitItems, 2);
        for (const char *t : {"one", "two", "three"}) {
            f.clock.value = f.clock.value.addSecs(60);
            QVERIFY(AddItem(f.ctx, QString::fromLatin1(t), ctText, "", false).result);
        }
        QCOMPARE(f.table().size(), 2);
        QCOMPARE(f.table().at(0).Caption, "two");
        QCOMPARE(f.table().at(1).Caption, "three");
    }

    // A text whose record the journal would not read back (its length taken for damage at
    // the next start) is refused when it comes, with a message, and nothing makes room
    // for it.
    void textAboveTheJournalLimitIsRefused()
    {
        CaptureFixture f;
        writeSetting(*f.state.Settings, keys::LimitItems, 1);
        QVERIFY(AddItem(f.ctx, "earlier", ctText, "", false).result);
        const QString huge(MaxJournalPayloadBytes / 2, u'x');
        const AddItemResult r = AddItem(f.ctx, huge, ctText, "", false);
        QVERIFY(r.result);
        QVERIFY(r.outcome != AddItemOutcome::Added);
        QCOMPARE(f.table().size(), 1);
        QCOMPARE(f.table().at(0).Caption, "earlier");
        QCOMPARE(f.prompter.messages.size(), 1);
        QVERIFY2(f.prompter.messages[0].contains("too large"), qPrintable(f.prompter.messages[0]));
    }

    void touchAndFind()
    {
        CaptureFixture f;
        QVERIFY(AddItem(f.ctx, "same\r\n", ctText, "", false).result);
        QVERIFY(AddItem(f.ctx, "other\r\n", ctText, "", false).result);
        QVERIFY(!FindItemByContent(f.state.cdsClipboardData, "same"));
        QCOMPARE(f.table().currentRow(), 1);
        QVERIFY(FindItemByContent(f.state.cdsClipboardData, "same\r\n"));
        QCOMPARE(f.table().currentRow(), 0);
        f.clock.value = f.clock.value.addDays(1);
        TouchCurrentItem(f.ctx, true);
        QCOMPARE(f.table().at(0).TimesUsed, 1);
        QCOMPARE(f.table().at(0).LastUsed, dateTimeToDays(f.clock.value));
        QCOMPARE(f.view.lastCopied, QStringList{"same"});
    }
};

QTEST_MAIN(TestItemInserter)
#include "testiteminserter.moc"
