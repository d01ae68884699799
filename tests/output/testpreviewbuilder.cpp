#include "core/settingkeys.h"
#include "output/documentconverter.h"
#include "output/previewbuilder.h"
#include "outputfixture.h"
#include "repository/contentfiles.h"
#include "repository/ziparchive.h"

#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

class TestPreviewBuilder : public QObject
{
    Q_OBJECT

    struct Fixture : OutputFixture
    {
        LibreOfficeConverter converter;
        QStringList notices;
        PreviewContext pc{state, &converter, [this](const QString &t) { notices << t; },
                          [this] { notices << QStringLiteral("closed"); }};
        PreviewState build(const ItemRecord &r) { return BuildPreview(pc, r); }
    };

private Q_SLOTS:
    void folderItem_data()
    {
        QTest::addColumn<bool>("zipped");
        QTest::newRow("plain") << false;
        QTest::newRow("zip storage") << true;
    }
    void folderItem()
    {
        QFETCH(bool, zipped);
        Fixture f;
        f.data("Project/b.txt");
        f.data("Project/sub/a.txt");
        const QString base = zipped ? f.folders().TempFolder : f.folders().DataFolder;
        if (zipped) {
            f.setZipFolder(true);
            QVERIFY(ZipAndDeleteFolder(f.folders().DataFolder + "Project").ok);
        }
        const PreviewState s = f.build(item(ctFolder, "Project"));
        QVERIFY(s.editorShown);
        QCOMPARE(s.editor.wholeText(),
                 "Folder Content:\n" + base + "Project/b.txt\n" + base + "Project/sub/a.txt");
        QCOMPARE(f.notices, QStringList({"Scanning folder...", "closed"}));
        QVERIFY(s.versions.empty());
    }

    // A text holding a folder's path shows the text, "---" and the files; the line stays
    // only when there is something under it or the text has more lines.
    void textWithFolderPath_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("extraLine");
        QTest::addColumn<QString>("shown");
        QTest::newRow("files") << true << QString() << "%1\n---\n%1/f.txt";
        QTest::newRow("empty folder, one line") << false << QString() << "%1";
        QTest::newRow("empty folder, two lines") << false << "more\r\n"
                                                 << "%1\nmore\n---";
    }
    void textWithFolderPath()
    {
        QFETCH(bool, withFile);
        QFETCH(QString, extraLine);
        QFETCH(QString, shown);
        Fixture f;
        const QString folder = f.dir.filePath("elsewhere");
        QDir().mkpath(folder);
        if (withFile)
            f.file("elsewhere/f.txt");
        const PreviewState s = f.build(item(ctText, folder, folder + "\r\n" + extraLine));
        QVERIFY(s.editorShown);
        QVERIFY(!s.editor.richText);
        QCOMPARE(s.editor.wholeText(), shown.arg(folder));
    }

    void fileByKind_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("editor"); // the editor's text, empty when hidden
        QTest::addColumn<QString>("shownAs");
        QTest::newRow("text file")
            << "notes.txt" << QByteArray("a\r\nb\xc3\xa9") << "File Content:\na\nb\u00e9"
            << "editor";
        QTest::newRow(".txt whatever its bytes")
            << "bin.txt" << QByteArray("a\x01") << "File Content:\na\x01"
            << "editor";
        QTest::newRow("binary .log")
            << "x.log" << QByteArray("ok\x03") << "Cannot preview this file"
            << "editor";
        QTest::newRow("8-bit text")
            << "old.ini" << QByteArray("k=\xe9") << "File Content:\nk=\u00e9"
            << "editor";
        QTest::newRow("rtf file") << "doc.rtf" << QByteArray("{\\rtf1 {\\b Hi}\\par}")
                                  << "File Content:\nHi"
                                  << "editor";
        QTest::newRow("picture") << "p.png" << QByteArray("png") << QString() << "picture";
        QTest::newRow("media") << "clip.mp4" << QByteArray("mp4") << QString() << "media";
        QTest::newRow("html file: view and text")
            << "page.html" << QByteArray("<p>x</p>") << "File Content:\n<p>x</p>"
            << "html";
        QTest::newRow("zip that is damaged")
            << "broken.zip" << QByteArray("PK\x03\x04garbage") << "Cannot preview this file"
            << "editor";
    }
    void fileByKind()
    {
        QFETCH(QString, caption);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, editor);
        QFETCH(QString, shownAs);
        Fixture f;
        const QString path = f.data(caption, bytes);
        const PreviewState s = f.build(item(ctFile, caption));
        QCOMPARE(s.editorShown, !editor.isEmpty());
        if (!editor.isEmpty())
            QCOMPARE(s.editor.wholeText(), editor);
        QCOMPARE(s.pictureShown, shownAs == "picture");
        if (s.pictureShown)
            QCOMPARE(s.picturePath, path);
        QCOMPARE(s.htmlShown, shownAs == "media" || shownAs == "html");
        QCOMPARE(s.htmlTrusted, shownAs == "media");
        if (shownAs == "media") {
            QCOMPARE(s.htmlUrl, QUrl::fromLocalFile(f.folders().SettingsFolder + "playable.html"));
            QFile page(f.folders().SettingsFolder + "playable.html");
            QVERIFY(page.open(QIODevice::ReadOnly));
            QVERIFY(page.readAll().contains(QUrl::fromLocalFile(path).toEncoded()));
        }
        QVERIFY(s.error.isEmpty());
    }

    void zipArchiveListing()
    {
        Fixture f;
        const QString a = f.file("in/a.txt");
        const QString b = f.file("in/b.bin");
        QVERIFY(ZipArchive::create(f.folders().DataFolder + "bundle.zip",
                                   {{"a.txt", a}, {"dir/", {}}, {"dir/b.bin", b}})
                    .ok);
        const PreviewState s = f.build(item(ctFile, "bundle.zip"));
        QCOMPARE(s.editor.wholeText(), QStringLiteral("File Content:\na.txt\ndir/\ndir/b.bin"));
        QCOMPARE(f.notices, QStringList({"Scanning folder...", "closed"}));
    }

    // Without LibreOffice an office document cannot be shown; with it, it is a PDF.
    void officeDocument()
    {
        Fixture f;
        f.data("sheet.xlsx", "not really a spreadsheet");
        const PreviewState s = f.build(item(ctFile, "sheet.xlsx"));
        if (LibreOfficeConverter::program().isEmpty()) {
            QVERIFY(!s.documentShown);
            QCOMPARE(s.editor.wholeText(), QStringLiteral("Cannot preview this file"));
        } else {
            QVERIFY(s.documentShown || s.editor.wholeText() == "Cannot preview this file");
        }
    }

    void captionKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shownAs");
        QTest::newRow("URL") << int(ctLink) << "www.example.org/x"
                             << "html";
        QTest::newRow("address") << int(ctLink) << "Ann <ann@example.org>"
                                 << "email";
        QTest::newRow("link that is neither") << int(ctLink) << "ftp:/broken"
                                              << "nothing";
        QTest::newRow("missing file") << int(ctFile) << "gone.txt"
                                      << "nothing";
        QTest::newRow("missing folder") << int(ctFolder) << "gone"
                                        << "nothing";
    }
    void captionKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, shownAs);
        Fixture f;
        const PreviewState s = f.build(item(kind, caption, caption + "\r\n"));
        QCOMPARE(s.htmlShown, shownAs == "html");
        QCOMPARE(s.emailShown, shownAs == "email");
        // An address says what it is where the composer is not shown (a detached preview).
        QCOMPARE(s.editorShown, shownAs == "email");
        QVERIFY(!s.pictureShown && !s.documentShown);
        if (s.htmlShown) {
            QCOMPARE(s.htmlUrl, QUrl("http://www.example.org/x"));
            QCOMPARE(s.loadingNotice, QStringLiteral("Loading site..."));
        }
        if (s.emailShown) {
            QCOMPARE(s.emailAddress, caption);
            QVERIFY(!s.emailEnabled); // no mail server set
            QCOMPARE(s.editor.wholeText(), "E-mail address: " + caption);
        }
    }

    // With link pages off, a link's preview names its address and where it was copied, and
    // leaves the page to be asked for.
    void linkPageOnRequest()
    {
        Fixture f;
        writeSetting(*f.state.Settings, keys::LoadLinkPages, false);
        ItemRecord link = item(ctLink, "www.example.org/x", "www.example.org/x\r\n");
        link.CopiedFrom = QStringLiteral("Example page - Browser");
        const PreviewState s = f.build(link);
        QVERIFY(s.pageOnRequest);
        QVERIFY(!s.htmlShown);
        QCOMPARE(s.htmlUrl, QUrl("http://www.example.org/x"));
        QVERIFY(s.editorShown);
        const QString shown = s.editor.wholeText();
        QVERIFY2(shown.startsWith("http://www.example.org/x\nCopied from: Example page - Browser"),
                 qPrintable(shown));
        QVERIFY(shown.contains("Load page"));
    }

    void htmlItem()
    {
        Fixture f;
        const QString content = "Version:0.9\r\nStartHTML:00000060\r\nEndHTML:00000101\r\n"
                                "Other:1\r\n<html><body><b>\u00fcber</b></body></html>";
        const PreviewState s = f.build(item(ctHtml, "\u00fcber", content));
        QVERIFY(s.htmlShown);
        QVERIFY(!s.htmlTrusted);
        const QString written = f.folders().SettingsFolder + "hItem.html";
        QCOMPARE(s.htmlUrl, QUrl::fromLocalFile(written));
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), "\xEF\xBB\xBF" + s.htmlDocument.toUtf8());
        QVERIFY(s.htmlDocument.endsWith("<body><b>\u00fcber</b></body></html>\r\n"));

        const PreviewState bad = f.build(item(ctHtml, "x", "StartHTML:zz\r\n<html></html>"));
        QVERIFY(!bad.error.isEmpty());
        QVERIFY(!bad.htmlShown);
    }

    void richTextItem()
    {
        Fixture f;
        const QString rtf = QStringLiteral("{\\rtf1 {\\b caf\\'e9}\\par}");
        const PreviewState s = f.build(item(ctRtf, "caf\u00e9", rtf));
        QVERIFY(s.editorShown);
        QVERIFY(s.editor.richText);
        QCOMPARE(s.editor.rtf, rtf.toUtf8());
        QCOMPARE(s.editor.wholeText(), QStringLiteral("caf\u00e9"));
    }

    void versions()
    {
        Fixture f;
        f.data("report.txt");
        f.file("data/VelmoraSettings/Versions/1;report.txt");
        f.file("data/VelmoraSettings/Versions/2;report.txt");
        f.file("data/VelmoraSettings/Versions/1;other.txt");
        const PreviewState s = f.build(item(ctFile, "report.txt"));
        QVERIFY(s.versionsShown());
        QCOMPARE(s.versionsCaption, QStringLiteral("Versions for: report.txt"));
        QCOMPARE(s.versions.size(), size_t(3));
        QVERIFY(s.versions[0].current);
        QCOMPARE(s.versions[0].path, f.folders().DataFolder + "report.txt");
        QCOMPARE(s.versions[1].path, f.folders().VersionsFolder + "1;report.txt");
        QCOMPARE(s.versions[2].caption, QStringLiteral("2;report.txt"));

        f.data("alone.txt");
        QVERIFY(!f.build(item(ctFile, "alone.txt")).versionsShown());
    }

    // Unpacking never writes outside the temporary folder, whatever the caption says.
    void zippedContentStaysInTempFolder()
    {
        Fixture f;
        f.setZipFolder(true);
        const QString payload = f.file("payload.txt");
        QVERIFY(
            ZipArchive::create(f.folders().DataFolder + "..-Folder.zip", {{"escaped.txt", payload}})
                .ok);
        f.build(item(ctFolder, ".."));
        QVERIFY(!QFile::exists(f.folders().SettingsFolder + "escaped.txt"));
        QVERIFY(!QFile::exists(f.folders().DataFolder + "escaped.txt"));
    }

    void refusedDownload()
    {
        Fixture f;
        PreviewState s = f.build(item(ctLink, "https://example.org/file.zip"));
        QVERIFY(s.htmlShown);
        RefuseDownload(f.state, s);
        QVERIFY(!s.htmlShown);
        QVERIFY(s.editorShown);
        QCOMPARE(s.editor.wholeText(), QStringLiteral("This is a link to a file, cannot preview"));
    }
};

QTEST_MAIN(TestPreviewBuilder)
#include "testpreviewbuilder.moc"
