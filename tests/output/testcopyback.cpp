#include "output/copyback.h"
#include "output/previewbuilder.h"
#include "outputfixture.h"
#include "platform/dummy/dummyclipboardwriter.h"
#include "repository/contentfiles.h"

#include <QImage>
#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

class TestCopyBack : public QObject
{
    Q_OBJECT

    struct Fixture : OutputFixture
    {
        DummyClipboardWriter writer;
        DummyForegroundProgram foreground;
        CopyBack copy{state, writer, foreground};

        // As the command does it: the preview is rebuilt, then the item is copied.
        CopyBackResult copyItem(const ItemRecord &r)
        {
            const PreviewState preview = BuildPreview(PreviewContext{state, nullptr, {}, {}}, r);
            return copy.CopyItem(r, preview);
        }
        const ClipboardOffer &offer() const { return writer.offers.back(); }
        QString picture(const QString &name)
        {
            QImage image(7, 5, QImage::Format_RGB32);
            image.fill(QColor(10, 200, 30));
            const QString path = state.folders.DataFolder + name;
            QDir().mkpath(state.folders.DataFolder);
            image.save(path);
            return path;
        }
    };

private Q_SLOTS:
    // Texts and links go back as text, without CopyFromWithin: the watcher finds them.
    void textKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << int(ctText) << "two"
                              << "two\r\nlines\r\n"
                              << "two\r\nlines\r\n";
        QTest::newRow("URL link") << int(ctLink) << "https://example.org"
                                  << "https://example.org\r\n"
                                  << "https://example.org";
        QTest::newRow("address") << int(ctLink) << "a@example.org"
                                 << "a@example.org\r\n"
                                 << "a@example.org";
        QTest::newRow("text holding a folder path") << int(ctText) << "%1"
                                                    << "%1\r\n"
                                                    << "%1";
    }
    void textKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, content);
        QFETCH(QString, expected);
        Fixture f;
        const QString folder = f.dir.filePath("somewhere");
        f.file("somewhere/inside.txt");
        const auto withFolder = [&](QString text) { return text.replace("%1", folder); };
        const CopyBackResult r = f.copyItem(item(kind, withFolder(caption), withFolder(content)));
        QVERIFY(r.written);
        QCOMPARE(f.writer.offers.size(), size_t(1));
        QCOMPARE(*f.offer().text, withFolder(expected));
        QVERIFY(f.offer().htmlFormat.isEmpty() && f.offer().files.isEmpty());
        QVERIFY(!f.state.CopyFromWithin);
        QCOMPARE(r.shown, CopyBackResult::Shown::Editor);
    }

    void htmlItem()
    {
        Fixture f;
        const QString content =
            "Version:0.9\r\nStartHTML:00000060\r\nEndHTML:00000200\r\n"
            "Other:1\r\n<html><body>\r\n<p>\u00e9t\u00e9 <b>chaud</b></p>\r\n</body></html>";
        ItemRecord page = item(ctHtml, "x", content);
        page.ID = 17;
        f.copyItem(page);
        QVERIFY(f.state.CopyFromWithin);
        QCOMPARE(f.state.ItemCopiedBack, 17); // the watcher marks this item used
        const QByteArray html = QStringLiteral("<p>\u00e9t\u00e9 <b>chaud</b></p>").toUtf8();
        QCOMPARE(f.offer().htmlFormat.size(), 99 + html.size() + 1);
        QVERIFY(f.offer().htmlFormat.endsWith(html + "\r\n" + QByteArray(1, '\0')));
        QCOMPARE(HtmlPartOfCfHtml(f.offer().htmlFormat), html + "\r\n");
        QCOMPARE(*f.offer().text, QStringLiteral("\u00e9t\u00e9 chaud"));
    }

    void htmlWithoutDocument()
    {
        Fixture f;
        f.copy.CopyHtmlToClipboard(QString(), QString());
        QVERIFY(f.offer().htmlFormat.isEmpty());
        QVERIFY(f.offer().text.has_value());
        QVERIFY(f.offer().text->isEmpty());
    }

    void richText()
    {
        Fixture f;
        const QString rtf = "{\\rtf1\\ansi {\\b Bold} plain\\par}\r\n";
        f.copyItem(item(ctRtf, "Bold plain", rtf));
        QVERIFY(f.state.CopyFromWithin);
        QCOMPARE(f.offer().rtf, rtf.toUtf8());
        QCOMPARE(*f.offer().text, QStringLiteral("Bold plain\n"));
    }

    void fileAndFolder_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("zipped");
        QTest::newRow("file") << int(ctFile) << "a.txt" << false;
        QTest::newRow("file, binary") << int(ctFile) << "b.log" << false;
        QTest::newRow("office document") << int(ctFile) << "c.docx" << false;
        QTest::newRow("media file, no notice") << int(ctFile) << "d.mp3" << false;
        QTest::newRow("folder") << int(ctFolder) << "Dir" << false;
        QTest::newRow("zipped file") << int(ctFile) << "a.txt" << true;
        QTest::newRow("zipped folder") << int(ctFolder) << "Dir" << true;
    }
    void fileAndFolder()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(bool, zipped);
        Fixture f;
        const QString path = f.state.folders.DataFolder + caption;
        if (kind == ctFolder) {
            f.data(caption + "/sub/x.txt", "inner");
        } else {
            f.data(caption, caption.endsWith(".log") ? QByteArray("\x01\x02") : QByteArray("text"));
        }
        if (zipped) {
            f.setZipFolder(true);
            QVERIFY(kind == ctFolder ? ZipAndDeleteFolder(path).ok : ZipAndDeleteFile(path).ok);
        }
        const CopyBackResult r = f.copyItem(item(kind, caption));
        QVERIFY(r.written);
        QVERIFY(f.state.CopyFromWithin);
        const QString expected =
            zipped ? f.state.folders.SettingsFolder + "unziptoclip/" + caption : path;
        QCOMPARE(f.offer().files, QStringList{expected});
        QVERIFY(!f.offer().text);
        if (zipped && kind == ctFolder) {
            QFile inner(expected + "/sub/x.txt");
            QVERIFY(inner.open(QIODevice::ReadOnly));
            QCOMPARE(inner.readAll(), QByteArray("inner"));
        }
    }

    // Each zipped copy empties unziptoclip first, so only the last one is left there.
    void secondZippedCopyReplacesFirst()
    {
        Fixture f;
        f.setZipFolder(true);
        for (const QString name : {"one.txt", "two.txt"}) {
            f.data(name);
            QVERIFY(ZipAndDeleteFile(f.state.folders.DataFolder + name).ok);
        }
        f.copyItem(item(ctFile, "one.txt"));
        f.copyItem(item(ctFile, "two.txt"));
        QCOMPARE(QDir(f.state.folders.SettingsFolder + "unziptoclip").entryList(QDir::Files),
                 QStringList{"two.txt"});
    }

    // Only a plain name is joined to the data folder: a caption that climbs out of it would
    // put another file on the clipboard.
    void captionOutsideTheDataFolderCopiesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("file") << int(ctFile) << "../outside.txt";
        QTest::newRow("folder") << int(ctFolder) << "../outside";
        QTest::newRow("picture") << int(ctImage) << "../outside.png";
    }
    void captionOutsideTheDataFolderCopiesNothing()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        Fixture f;
        f.state.Settings->WriteInteger("General Settings", "GraphicsStore", 1);
        const QString outside = f.state.folders.DataFolder + caption;
        if (kind == ctFolder)
            f.data(caption + "/inner.txt", "inner");
        else if (kind == ctImage)
            f.picture(caption);
        else
            f.data(caption, "outside");
        QVERIFY(QFileInfo::exists(outside));
        const CopyBackResult r = f.copy.CopyPictureOrFile(item(kind, caption), PreviewState{});
        QVERIFY(!r.written);
        QVERIFY(!r.result.ok);
        QVERIFY(f.writer.offers.empty());
    }

    void missingContentCopiesNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("file") << int(ctFile);
        QTest::newRow("folder") << int(ctFolder);
    }
    void missingContentCopiesNothing()
    {
        QFETCH(int, kind);
        Fixture f;
        f.state.CopyFromWithin = true;
        const CopyBackResult r = f.copyItem(item(kind, "vanished.txt"));
        QVERIFY(!r.written);
        QVERIFY(r.result.ok);
        QVERIFY(f.writer.offers.empty());
        QVERIFY(!f.state.CopyFromWithin);
    }

    // "GraphicsStore" decides, and 0 asks: Yes is the picture, No the file, Cancel nothing.
    void pictureOrFile_data()
    {
        QTest::addColumn<int>("graphicsStore");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("image") << 1 << -1 << "picture";
        QTest::newRow("file") << 2 << -1 << "file";
        QTest::newRow("ask: yes") << 0 << int(MessageAnswer::Yes) << "picture";
        QTest::newRow("ask: no") << 0 << int(MessageAnswer::No) << "file";
        QTest::newRow("ask: cancel") << 0 << int(MessageAnswer::Cancel) << "nothing";
    }
    void pictureOrFile()
    {
        QFETCH(int, graphicsStore);
        QFETCH(int, answer);
        QFETCH(QString, expected);
        Fixture f;
        f.state.Settings->WriteInteger("General Settings", "GraphicsStore", graphicsStore);
        if (answer >= 0)
            f.prompter.answers.push_back(MessageAnswer(answer));
        const QString path = f.picture("shot.png");
        ItemRecord shot = item(ctImage, "shot.png");
        shot.ID = 41;
        const CopyBackResult r = f.copyItem(shot);
        QCOMPARE(f.prompter.messages.size(), answer >= 0 ? 1 : 0);
        if (answer >= 0) {
            // The buttons say what they do, and the text where to stop being asked.
            QCOMPARE(f.prompter.buttonTexts, (QStringList{"Image", "File"}));
            QVERIFY(f.prompter.messages[0].contains("\"Store:\" in the settings"));
        }
        // The watcher marks the item used by this when the picture comes round.
        QCOMPARE(f.state.ItemCopiedBack, expected == "picture" ? 41 : 0);
        if (expected == "nothing") {
            QVERIFY(f.writer.offers.empty());
            QVERIFY(!f.state.CopyFromWithin);
            return;
        }
        QVERIFY(f.state.CopyFromWithin);
        if (expected == "picture") {
            QCOMPARE(r.shown, CopyBackResult::Shown::Picture);
            QCOMPARE(f.offer().picture.convertToFormat(QImage::Format_RGB32),
                     QImage(path).convertToFormat(QImage::Format_RGB32));
            QVERIFY(f.offer().files.isEmpty());
        } else {
            QCOMPARE(f.offer().files, QStringList{path});
            QVERIFY(f.offer().picture.isNull());
        }
    }

    // In paste mode the program in front decides: a file manager gets the file.
    void pasteMode_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("asPicture");
        QTest::newRow("editor") << "gimp" << true;
        QTest::newRow("file manager") << "Nautilus" << false;
        QTest::newRow("no window") << "" << false;
    }
    void pasteMode()
    {
        QFETCH(QString, program);
        QFETCH(bool, asPicture);
        Fixture f;
        f.foreground.program = program;
        f.picture("p.png");
        {
            PasteModeScope scope(f.copy);
            f.copyItem(item(FirstOwnPicture + 3, "p.png"));
        }
        QCOMPARE(f.copy.PasteMode, 0);
        QVERIFY(f.prompter.messages.isEmpty());
        QCOMPARE(f.offer().picture.isNull(), !asPicture);
        QCOMPARE(f.offer().files.isEmpty(), asPicture);
    }

    void unreadablePictureIsReported()
    {
        Fixture f;
        f.data("bad.png", "not a picture");
        f.state.Settings->WriteInteger("General Settings", "GraphicsStore", 1);
        const CopyBackResult r = f.copyItem(item(ctImage, "bad.png"));
        QVERIFY(!r.result.ok);
        QVERIFY(f.writer.offers.empty());
    }

    void clipboardFailureIsReported()
    {
        Fixture f;
        f.writer.fail = true;
        const CopyBackResult r = f.copyItem(item(ctText, "t", "t\r\n"));
        QVERIFY(!r.result.ok);
        QVERIFY(!r.written);
    }
};

QTEST_MAIN(TestCopyBack)
#include "testcopyback.moc"
