#include "capture/clipboardwatcher.h"
#include "capture/iteminserter.h"
#include "capturefixture.h"
#include "platform/cfhtml.h"
#include "platform/dummy/dummyclipboardreader.h"
#include "repository/repositoryfile.h"

#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

Q_DECLARE_METATYPE(quorvo::ClipboardContent)

namespace {

using Copies = QList<ClipboardContent>;
using Settings = QList<std::pair<QString, QVariant>>;

ClipboardContent text(const QString &t)
{
    ClipboardContent c;
    c.hasText = true;
    c.text = t;
    return c;
}

ClipboardContent browser(const QString &fragment, const QString &plain)
{
    ClipboardContent c = text(plain);
    c.hasHtml = true;
    c.htmlFormat = BuildCfHtml(fragment.toUtf8(), QStringLiteral("https://news.example/story"));
    return c;
}

ClipboardContent wordProcessor(const QByteArray &rtf, const QString &plain)
{
    ClipboardContent c = text(plain);
    c.hasRtf = true;
    c.rtf = rtf;
    return c;
}

ClipboardContent withPicture(ClipboardContent c, QRgb colour)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    c.hasPicture = true;
    c.picture = image;
    return c;
}

ClipboardContent foreign()
{
    return {};
}

// As a password manager offers it: marked secret.
ClipboardContent concealed(ClipboardContent c)
{
    c.concealed = true;
    return c;
}

// What the program logs while it lives, for tests that read the log.
QStringList &logged()
{
    static QStringList lines;
    return lines;
}

void keepLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logged().append(message);
}

// "kind|caption|timesUsed" of the rows after the two seeds, in table order.
QStringList rowsAfterSeeds(const ItemTable &table)
{
    QStringList rows;
    for (int row = 2; row < table.size(); ++row) {
        const ItemRecord &r = table.at(row);
        rows.append(QStringLiteral("%1|%2|%3").arg(r.ContentType).arg(r.Caption).arg(r.TimesUsed));
    }
    return rows;
}

const QByteArray rtfDocument =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Quarterly \\b figures\\b0\\par second\\par}";

} // namespace

class TestClipboardWatcher : public QObject
{
    Q_OBJECT

    struct Harness : CaptureFixture
    {
        DummyClipboardReader clipboard;
        ClipboardWatcher watcher{ctx, clipboard};

        Harness()
        {
            writeSetting(*state.Settings, keys::PlaySound, true);
            writeSetting(*state.Settings, keys::SoundFile, QStringLiteral("ding.wav"));
            QFile sound(state.folders.SettingsFolder + QStringLiteral("ding.wav"));
            sound.open(QIODevice::WriteOnly);
            sound.write("RIFF");
            // Two items already stored, so that the FAQ item of a first capture stays out of
            // the way and a wrongly touched row shows.
            for (const char *seed : {"seed one\r\n", "seed two\r\n"}) {
                ItemRecord r;
                r.Caption = QString::fromLatin1(seed).trimmed();
                r.TheContent = QString::fromLatin1(seed);
                r.TimesUsed = 5;
                state.cdsClipboardData.Append(r);
            }
        }
        void apply(const Settings &settings)
        {
            for (const auto &[key, value] : settings)
                state.Settings->WriteString(
                    QStringLiteral("General Settings"), key,
                    value.typeId() == QMetaType::Bool
                        ? (value.toBool() ? QStringLiteral("1") : QStringLiteral("0"))
                        : value.toString());
        }
    };

private Q_SLOTS:
    void changes_data()
    {
        QTest::addColumn<Copies>("copies");
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("sounds");
        QTest::addColumn<QStringList>("lastCopied");

        const QString story = QStringLiteral("<p>Tom &amp; Jerry</p>");
        QTest::newRow("same text twice") << Copies{text("hello"), text("  hello\n")} << Settings{}
                                         << QStringList{"0|hello|2"} << 2 << QStringList{"hello"};
        QTest::newRow("url") << Copies{text("www.example.org")} << Settings{}
                             << QStringList{"4|www.example.org|1"} << 1
                             << QStringList{"www.example.org"};
        QTest::newRow("url not wanted")
            << Copies{text("https://example.org/")} << Settings{{"CopyURLs", false}}
            << QStringList{} << 0 << QStringList{};
        QTest::newRow("e-mail address with name")
            << Copies{text("Ann <ann@example.org>")} << Settings{}
            << QStringList{"4|Ann <ann@example.org>|1"} << 1
            << QStringList{"Ann <ann@example.org>"};
        QTest::newRow("text not wanted") << Copies{text("plain")} << Settings{{"CopyText", false}}
                                         << QStringList{} << 0 << QStringList{};
        QTest::newRow("browser, HTML only")
            << Copies{browser(story, "Tom & Jerry")} << Settings{} << QStringList{"5|Tom & Jerry|1"}
            << 1 << QStringList{"Tom & Jerry"};
        QTest::newRow("browser, text only: posted, not marked")
            << Copies{browser(story, "Tom & Jerry")} << Settings{{"HTMLStore", 1}}
            << QStringList{"0|Tom & Jerry|0"} << 0 << QStringList{};
        QTest::newRow("browser, both")
            << Copies{browser(story, "Tom & Jerry")} << Settings{{"HTMLStore", 2}}
            << QStringList{"5|Tom & Jerry|0", "0|Tom & Jerry|1"} << 1 << QStringList{"Tom & Jerry"};
        QTest::newRow("browser, HTML off: CopyText not consulted")
            << Copies{browser(story, "Tom & Jerry")} << Settings{{"CopyHTML", false}}
            << QStringList{} << 0 << QStringList{};
        QTest::newRow("word processor: rich text, no text item")
            << Copies{wordProcessor(rtfDocument, "Quarterly figures")} << Settings{}
            << QStringList{"6|Quarterly figures|1"} << 1 << QStringList{"Quarterly figures"};
        QTest::newRow("rich text caption from the text's first line")
            << Copies{wordProcessor(rtfDocument, "Title line\nrest")} << Settings{}
            << QStringList{"6|Title line|1"} << 1 << QStringList{"Title line"};
        QTest::newRow("rich text not wanted touches nothing")
            << Copies{wordProcessor(rtfDocument, "Quarterly figures")}
            << Settings{{"CopyRTF", false}} << QStringList{} << 0 << QStringList{};
        QTest::newRow("picture wins over rich text")
            << Copies{withPicture(wordProcessor(rtfDocument, "x"), qRgb(1, 2, 3))} << Settings{}
            << QStringList{"3|image1.png|1"} << 1 << QStringList{"image1.png"};
        QTest::newRow("same picture twice")
            << Copies{withPicture(foreign(), qRgb(9, 9, 9)), withPicture(foreign(), qRgb(9, 9, 9))}
            << Settings{} << QStringList{"3|image1.png|2"} << 2 << QStringList{"image1.png"};
        QTest::newRow("pictures not wanted")
            << Copies{withPicture(foreign(), qRgb(9, 9, 9))} << Settings{{"CopyGraphics", false}}
            << QStringList{} << 0 << QStringList{};
        // Not even a sound: nothing was kept.
        QTest::newRow("excluded program touches nothing")
            << Copies{text("secret")} << Settings{{"AppsNotToStore", "EDITOR"}} << QStringList{}
            << 0 << QStringList{};
        QTest::newRow("password manager's secret: not kept, not shown as last copied")
            << Copies{text("ordinary"), concealed(text("hunter2"))} << Settings{}
            << QStringList{"0|ordinary|1"} << 1 << QStringList{};
        QTest::newRow("password manager's secret kept when the user wants it")
            << Copies{concealed(text("hunter2"))} << Settings{{"KeepConcealedCopies", true}}
            << QStringList{"0|hunter2|1"} << 1 << QStringList{"hunter2"};
        QTest::newRow("blank text")
            << Copies{text(" \t\r\n")} << Settings{} << QStringList{} << 1 << QStringList{};
    }
    void changes()
    {
        QFETCH(Copies, copies);
        QFETCH(Settings, settings);
        QFETCH(QStringList, rows);
        QFETCH(int, sounds);
        QFETCH(QStringList, lastCopied);

        Harness h;
        h.apply(settings);
        int saves = 0;
        h.state.cdsClipboardData.setAfterPost([&] {
            ++saves;
            SaveRepository(h.state, h.table());
        });
        for (int i = 0; i < copies.size(); ++i) {
            h.clock.value = h.clock.value.addSecs(60);
            const int before = saves;
            h.clipboard.setContent(copies[i]);
            // The item and its use are written together, once.
            QVERIFY(saves - before <= 1);
        }
        if (!rows.isEmpty()) {
            ItemTable saved;
            QVERIFY(LoadRepository(h.state, saved).ok);
            QCOMPARE(rowsAfterSeeds(saved), rowsAfterSeeds(h.table()));
        }
        QStringList actual = rowsAfterSeeds(h.table());
        // Picture items carry their thumbnail's index; the test looks at the kind only.
        for (QString &row : actual) {
            if (row.section(u'|', 0, 0).toInt() >= FirstOwnPicture)
                row = QStringLiteral("3|") + row.section(u'|', 1);
        }
        QCOMPARE(actual, rows);
        QCOMPARE(h.sound.played.size(), sounds);
        QCOMPARE(h.view.lastCopied, lastCopied);
        // The seeds are never marked by a change that is not theirs.
        QCOMPARE(h.table().at(0).TimesUsed, 5);
        QCOMPARE(h.table().at(1).TimesUsed, 5);
        QVERIFY(h.state.UpdateHKMenu);
        QCOMPARE(h.state.fCurrentSelectedRow, -1);
        if (!rows.isEmpty() && rows.last().endsWith(u'2'))
            QCOMPARE(h.table().at(h.table().size() - 1).LastUsed, dateTimeToDays(h.clock.value));
    }

    // A secret, or a copy from a program not to store, in every format leaves no picture
    // shown, no file, no thumbnail and no item behind, and the log says only that it was
    // skipped.
    void skippedCopyLeavesNoTrace_data()
    {
        QTest::addColumn<bool>("secret");
        QTest::addColumn<Settings>("settings");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("marked secret by a password manager")
            << true << Settings{} << "password manager marks as secret was skipped";
        QTest::newRow("from a program not to store")
            << false << Settings{{"AppsNotToStore", "EDITOR"}}
            << "(a program not to store) was skipped";
    }
    void skippedCopyLeavesNoTrace()
    {
        QFETCH(bool, secret);
        QFETCH(Settings, settings);
        QFETCH(QString, logLine);
        Harness h;
        h.apply(settings);
        const QString words = QStringLiteral("hunter2-zq");
        ClipboardContent c =
            withPicture(wordProcessor("{\\rtf1 " + words.toUtf8() + "}", words), qRgb(7, 8, 9));
        c.concealed = secret;
        c.hasHtml = true;
        c.htmlFormat = BuildCfHtml(words.toUtf8(), QString());
        const int icons = h.state.icons.count();
        logged().clear();
        const QtMessageHandler previous = qInstallMessageHandler(keepLog);
        h.clipboard.setContent(c);
        h.apply({{"AppsNotToStore", ""}});
        h.clipboard.setContent(text("after"));
        qInstallMessageHandler(previous);

        QCOMPARE(rowsAfterSeeds(h.table()), QStringList{"0|after|1"});
        QCOMPARE(h.view.picturesShown, 0);
        QCOMPARE(h.state.icons.count(), icons);
        QCOMPARE(QDir(h.state.folders.DataFolder).entryList({"*.png"}, QDir::Files), QStringList{});
        QVERIFY(std::any_of(logged().cbegin(), logged().cend(),
                            [&](const QString &line) { return line.contains(logLine); }));
        for (const QString &line : std::as_const(logged()))
            QVERIFY2(!line.contains(words), qPrintable(line));
    }

    void foreignContentChangesNoList()
    {
        Harness h;
        h.clipboard.setContent(foreign());
        QCOMPARE(h.table().size(), 2);
        QVERIFY(!h.view.lastCopiedTouched);
        QCOMPARE(h.view.quickListRefreshes, 1);
        QVERIFY(!h.state.UpdateHKMenu);
    }

    // A copy that could not be read whole keeps nothing (not even the text that did arrive),
    // says so once in the status line, and the next copy is handled as usual.
    void unreadCopyIsSaidAndSkipped_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("status");
        QTest::newRow("owner ended") << qint64(5) * 1024 * 1024 << "xclip"
                                     << "A copy of 5.0 MB could not be read from xclip";
        QTest::newRow("small, owner unknown") << qint64(3000) << ""
                                              << "A copy of 3 KB could not be read";
        QTest::newRow("size unknown") << qint64(-1) << "editor"
                                      << "A copy could not be read from editor";
    }
    void unreadCopyIsSaidAndSkipped()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, program);
        QFETCH(QString, status);
        Harness h;
        writeSetting(*h.state.Settings, keys::LargestCopy, 3);
        h.clipboard.setContent(text("before"));
        QCOMPARE(h.clipboard.sizeLimit, qint64(3) << 20);
        ClipboardContent cut = text("the first part of a long text");
        cut.unread = UnreadCopy{bytes, QStringLiteral("its owner ended"), program};
        h.clipboard.setContent(cut);
        QCOMPARE(h.view.statuses, QStringList{status});
        QVERIFY(h.view.lastCopied.isEmpty());
        QCOMPARE(h.table().size(), 3);
        QVERIFY(!FindItemByContent(h.state.cdsClipboardData,
                                   QStringLiteral("the first part of a long text\r\n")));
        h.clipboard.setContent(text("after"));
        QCOMPARE(h.table().size(), 4);
        QCOMPARE(h.view.statuses.size(), 1);
    }

    void captureSwitches_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("clipboardAsSource");
        QTest::newRow("switch off") << false << true;
        QTest::newRow("clipboard not a source") << true << false;
    }
    void captureSwitches()
    {
        QFETCH(bool, active);
        QFETCH(bool, clipboardAsSource);
        Harness h;
        h.view.active = active;
        writeSetting(*h.state.Settings, keys::ClipboardAsSource, clipboardAsSource);
        h.clipboard.setContent(text("ignored"));
        QCOMPARE(h.table().size(), 2);
        QCOMPARE(h.view.quickListRefreshes, 0);
    }

    void firstItemIsFollowedByFaq()
    {
        CaptureFixture f;
        DummyClipboardReader clipboard;
        ClipboardWatcher watcher(f.ctx, clipboard);
        clipboard.setContent(text("first ever"));
        QCOMPARE(f.table().size(), 2);
        QCOMPARE(f.table().at(0).TimesUsed, 1);
        QCOMPARE(f.table().at(1).TheContent, FaqAddress());
        QCOMPARE(f.table().at(1).ContentType, ctLink);
        QCOMPARE(f.table().at(1).TimesUsed, 0);
        // The link is the program's own, not a second copy of the first item's owner.
        QCOMPARE(f.table().at(0).ApplicationName, QStringLiteral("editor"));
        QCOMPARE(f.table().at(1).ApplicationName, QStringLiteral("Quorvo"));
        QCOMPARE(f.table().at(1).CopiedFrom, QString());
        clipboard.setContent(text("second"));
        QCOMPARE(f.table().size(), 3);
    }

    void ownWritesMakeNoNewFormattedItems()
    {
        Harness h;
        h.state.CopyFromWithin = true;
        h.clipboard.setContent(withPicture(browser("<b>own</b>", "seed one"), qRgb(5, 5, 5)));
        QCOMPARE(h.table().size(), 2);
        QCOMPARE(h.table().at(0).TimesUsed, 6); // the program's own text, found and marked
        QVERIFY(!h.state.CopyFromWithin);
        QVERIFY(QDir(h.state.folders.DataFolder).entryList({"*.png"}, QDir::Files).isEmpty());
    }

    // A picture or HTML item put back by copy back comes round in a form the watcher cannot
    // tell by its content (re-encoded, rebuilt): the item copy back names is marked used, and
    // nothing else is stored.
    void ownCopyBackMarksThatItemUsed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<ClipboardContent>("comesRound");
        QTest::addColumn<ClipboardContent>("anotherProgram");
        QTest::newRow("picture") << int(ctImage) << withPicture(foreign(), qRgb(7, 7, 7))
                                 << withPicture(foreign(), qRgb(8, 8, 8));
        QTest::newRow("html") << int(ctHtml) << browser("<b>rebuilt</b>", "rebuilt")
                              << browser("<b>fresh</b>", "fresh");
    }
    void ownCopyBackMarksThatItemUsed()
    {
        QFETCH(int, kind);
        QFETCH(ClipboardContent, comesRound);
        QFETCH(ClipboardContent, anotherProgram);
        Harness h;
        ItemRecord copied;
        copied.Caption = QStringLiteral("copied back");
        copied.TheContent = QStringLiteral("stored form");
        copied.ContentType = kind;
        copied.TimesUsed = 2;
        const std::int32_t id = h.state.cdsClipboardData.Append(copied);
        h.state.CopyFromWithin = true;
        h.state.ItemCopiedBack = id;
        h.clipboard.setContent(comesRound);
        QCOMPARE(h.table().size(), 3);
        const ItemRecord &used = h.table().at(h.table().rowOfId(id));
        QCOMPARE(used.TimesUsed, 3);
        QCOMPARE(used.LastUsed, dateTimeToDays(h.clock.value));
        QCOMPARE(h.view.lastCopied, QStringList{"copied back"});
        QCOMPARE(h.table().at(0).TimesUsed, 5);
        QCOMPARE(h.state.ItemCopiedBack, 0);

        // The next copy of another program is its own item again, not a use of this one.
        h.clipboard.setContent(anotherProgram);
        QCOMPARE(h.table().size(), 4);
        QCOMPARE(h.table().at(h.table().rowOfId(id)).TimesUsed, 3);
    }

    void failuresAreRetriedThenReported_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("messages");
        QTest::newRow("one failure, then kept once") << 1 << 1 << 0;
        QTest::newRow("two failures, then kept once") << 2 << 1 << 0;
        QTest::newRow("three failures: reported") << 3 << 0 << 1;
    }
    void failuresAreRetriedThenReported()
    {
        QFETCH(int, failures);
        QFETCH(int, items);
        QFETCH(int, messages);
        Harness h;
        h.clipboard.readFailures = failures;
        h.clipboard.setContent(text("held"));
        QCOMPARE(h.table().size(), 2 + items);
        QCOMPARE(h.waits, QList<int>(failures, ClipboardWatcher::RetryDelayMs));
        QCOMPARE(h.prompter.messages.size(), messages);
        if (messages) {
            QCOMPARE(
                h.prompter.messages.first(),
                "Quorvo failed to keep the last item\r\nThe clipboard is held by another program.");
            QCOMPARE(h.prompter.notifications, QStringList{"Quorvo failed to keep the last item"});
        }
    }

    void htmlEndsAtItsEndTag_data()
    {
        QTest::addColumn<QString>("document");
        QTest::newRow("upper-case end tag") << QStringLiteral("<HTML><BODY>x</BODY></HTML>");
        // Lower-casing makes each U+0130 two code units long.
        QTest::newRow("dotted capital I before the end")
            << QStringLiteral("<html><body>\u0130\u0130\u0130\u0130 Istanbul</body></html>");
    }
    void htmlEndsAtItsEndTag()
    {
        QFETCH(QString, document);
        Harness h;
        ClipboardContent c = text(QStringLiteral("Istanbul"));
        c.hasHtml = true;
        c.htmlFormat = BuildCfHtml(document.toUtf8() + "<!--junk-->trailing junk", QString());
        h.clipboard.setContent(c);
        QCOMPARE(h.table().size(), 3);
        const QString stored = h.table().at(2).TheContent;
        QVERIFY2(stored.endsWith(document.right(7)), qPrintable(stored.right(30)));
        QVERIFY(stored.contains(document.left(12)));
    }

    // With a size limit, one copy deletes the oldest items until the data fits, not every
    // unprotected item and then the copy itself.
    void sizeLimitKeepsWhatFits()
    {
        Harness h;
        for (int i = 0; i < 38; ++i) {
            ItemRecord r;
            r.Caption = QStringLiteral("long %1").arg(i);
            r.TheContent = QString(4000, QChar(u'a' + i % 26)) + QString::number(i);
            h.state.cdsClipboardData.Append(r);
        }
        writeSetting(*h.state.Settings, keys::LimitKB, 250);
        h.clipboard.setContent(text("short"));
        const ItemTable &table = h.table();
        QVERIFY2(table.size() >= 25 && table.size() <= 33,
                 qPrintable(QString::number(table.size())));
        QCOMPARE(table.at(table.size() - 1).Caption, QStringLiteral("short"));
        QCOMPARE(table.at(table.size() - 1).TimesUsed, 1);
        ItemTable saved;
        QVERIFY(LoadRepository(h.state, saved).ok);
        QCOMPARE(saved.size(), table.size());
    }

    // A retry goes on where the failed attempt stopped: a file that attempt kept is not
    // kept again, nor is its size question asked again.
    void retriedFileListGoesOnWhereItFailed()
    {
        Harness h;
        writeSetting(*h.state.Settings, keys::WarnLimit, 1);
        h.prompter.answers = {MessageAnswer::Yes, MessageAnswer::Yes};
        ClipboardContent files;
        files.hasFileList = true;
        files.fileNames = {h.writeFile("docs/big.bin", QByteArray(1100 * 1024, 'b')),
                           h.writeFile("docs/small.txt", "s")};
        // The first copy of small.txt fails: a folder holds its place until the retry.
        QVERIFY(QDir().mkpath(h.dataFile("small.txt/in the way")));
        h.ctx.retryWait = [&](int) { QDir(h.dataFile("small.txt")).removeRecursively(); };
        h.clipboard.setContent(files);

        QCOMPARE(h.prompter.messages.size(), 1);
        QCOMPARE(h.table().size(), 4);
        QCOMPARE(h.table().at(2).Caption, "big.bin");
        QCOMPARE(h.table().at(3).Caption, "small.txt");
        QCOMPARE(h.table().at(3).TimesUsed, 1);
        QCOMPARE(h.view.lastCopied, QStringList{"small.txt"});
    }

    // A change that arrives while a sound plays is handled after the first one ends.
    void changeDuringSoundIsHandledAfter()
    {
        Harness h;
        QStringList order;
        h.sound.whilePlaying = [&] {
            order.append(h.table().at(h.table().size() - 1).Caption);
            if (order.size() == 1)
                h.clipboard.setContent(text("during the sound"));
            order.append(QStringLiteral("ended"));
        };
        h.clipboard.setContent(text("first"));
        QCOMPARE(order, (QStringList{"first", "ended", "during the sound", "ended"}));
        QCOMPARE(h.table().at(3).TimesUsed, 1);
        QCOMPARE(h.table().at(2).TimesUsed, 1);
    }

    // Copies made faster than one is handled are each kept, in their order: every change
    // is read when it comes, before the next one replaces it.
    void changesDuringOneHandlingAreEachKept()
    {
        Harness h;
        h.sound.whilePlaying = [&] {
            if (h.table().at(h.table().size() - 1).Caption != QLatin1String("first"))
                return;
            h.clipboard.setContent(text("second"));
            h.clipboard.setContent(text("third"));
            h.clipboard.readFailures = 1; // the fourth is read again in its turn
            h.clipboard.setContent(text("fourth"));
        };
        h.clipboard.setContent(text("first"));
        QStringList captions;
        for (int row = 2; row < h.table().size(); ++row)
            captions.append(h.table().at(row).Caption);
        QCOMPARE(captions, (QStringList{"first", "second", "third", "fourth"}));
        QCOMPARE(h.prompter.messages.size(), 0);
    }
};

QTEST_MAIN(TestClipboardWatcher)
#include "testclipboardwatcher.moc"
