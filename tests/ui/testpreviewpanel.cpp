#include "../output/outputfixture.h"
#include "platform/dummy/dummyclipboardwriter.h"
#include "ui/preview/fPreview.h"
#include "ui/preview/pdfpreview.h"
#include "ui/preview/picturepreview.h"
#include "ui/preview/previewpanel.h"
#include "ui/preview/textpreview.h"
#include "ui/preview/webpreview.h"
#include "ui/webengine/htmlpreview.h"

#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QListWidget>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTextBlock>
#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

class TestPreviewPanel : public QObject
{
    Q_OBJECT

    struct Fixture : OutputFixture
    {
        DummyClipboardWriter writer;
        DummyForegroundProgram foreground;
        PreviewPanel panel{state, nullptr, &writer, &foreground};

        Fixture()
        {
            state.cdsClipboardData.setAfterPostEnabled(false);
            panel.resize(400, 300);
            panel.show();
        }
        int add(const ItemRecord &r)
        {
            state.cdsClipboardData.Append(r);
            return state.cdsClipboardData.size() - 1;
        }
    };

private Q_SLOTS:
    void richTextShowsFormatted()
    {
        Fixture f;
        const int row = f.add(item(ctRtf, "Hello", "{\\rtf1{\\b Hello} see www.example.org\\par}"));
        f.panel.cxGrid1DBTableView1CellClick(0, row);
        TextPreview *editor = f.panel.mClipboardItemContent();
        QVERIFY(editor->isVisible());
        QVERIFY(editor->isRichText());
        QCOMPARE(editor->toPlainText(), QStringLiteral("Hello see www.example.org\n"));
        const QTextBlock first = editor->document()->firstBlock();
        QCOMPARE(first.begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
        // The address is a link to the web page.
        bool linked = false;
        for (auto it = first.begin(); !it.atEnd(); ++it)
            linked |= it.fragment().charFormat().anchorHref() == "http://www.example.org";
        QVERIFY(linked);
        QVERIFY(editor->isReadOnly());
        QCOMPARE(f.state.fCurrentSelectedRow, 0);
    }

    // The same row is not rebuilt by a second click; a refresh rebuilds it.
    void sameRowIsNotRebuilt()
    {
        Fixture f;
        const int row = f.add(item(ctText, "a", "a\r\n"));
        f.panel.cxGrid1DBTableView1CellClick(0, row);
        f.state.cdsClipboardData.Edit(row, [](ItemRecord &r) { r.TheContent = "b\r\n"; });
        f.panel.cxGrid1DBTableView1CellClick(0, row);
        QCOMPARE(f.panel.mClipboardItemContent()->toPlainText(), QStringLiteral("a"));
        f.panel.RefreshFocusedItem(0, row);
        QCOMPARE(f.panel.mClipboardItemContent()->toPlainText(), QStringLiteral("b"));
    }

    void pictureAndVersions()
    {
        Fixture f;
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        QDir().mkpath(f.folders().DataFolder);
        image.save(f.folders().DataFolder + "red.png");
        f.file("data/VelmoraSettings/Versions/1;red.png");
        const int row = f.add(item(ctImage, "red.png"));
        f.panel.cxGrid1DBTableView1CellClick(0, row);
        QVERIFY(f.panel.imgClipboardItem()->isVisible());
        QVERIFY(!f.panel.mClipboardItemContent()->isVisible());
        QCOMPARE(f.panel.imgClipboardItem()->picture().size(), QSize(40, 20));
        QVERIFY(f.panel.gbVersions()->isVisible());
        QCOMPARE(f.panel.lvVersions()->count(), 2);

        f.panel.ClearPreview();
        QVERIFY(!f.panel.imgClipboardItem()->isVisible());
        QVERIFY(!f.panel.gbVersions()->isVisible());
        QCOMPARE(f.state.fCurrentSelectedRow, -1);
    }

    void pictureIsFittedWithItsProportions_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("wide, shrunk")
            << QSize(400, 100) << QSize(200, 200) << QRect(0, 75, 200, 50);
        QTest::newRow("tall, shrunk")
            << QSize(100, 400) << QSize(200, 200) << QRect(75, 0, 50, 200);
        QTest::newRow("small, kept") << QSize(20, 10) << QSize(200, 200) << QRect(90, 95, 20, 10);
    }
    void pictureIsFittedWithItsProportions()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, area);
        QFETCH(QRect, placed);
        QCOMPARE(PicturePreview::placement(picture, area), placed);
    }

    // Copy back of a text item whose caption is a folder: the path goes back and the
    // editor shows it instead of the listing.
    void copyBackShowsWhatWasCopied()
    {
        Fixture f;
        const QString folder = f.dir.filePath("docs");
        f.file("docs/one.txt");
        const int row = f.add(item(ctText, folder, folder + "\r\n"));
        f.panel.cxGrid1DBTableView1CellClick(0, row);
        QVERIFY(f.panel.mClipboardItemContent()->toPlainText().contains("---"));
        f.panel.dxNavBar1CopyClipboardClick(0, row);
        QCOMPARE(*f.writer.offers.back().text, folder);
        QCOMPARE(f.panel.mClipboardItemContent()->toPlainText(), folder);
    }

    // Qt lays a paragraph out whole, for a line without blanks in time that grows with the
    // square of its length: one line of 500,000 characters froze the window for most of a
    // minute. The editor is never handed a paragraph longer than LongestShownLine, yet
    // reading, copying, editing and detaching see the line as it is.
    void longLineIsShownInBoundedParagraphs_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("cutAtBlanks");
        QString words;
        while (words.size() < 20000)
            words += "lorem ipsum dolor sit amet ";
        QTest::newRow("words") << words << true;
        QTest::newRow("no blanks") << QString(20000, u'x') << false;
        QString faces;
        for (int i = 0; i < 10001; ++i)
            faces += QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two halves
        QTest::newRow("surrogate pairs") << u'x' + faces << false;
    }
    void longLineIsShownInBoundedParagraphs()
    {
        QFETCH(QString, line);
        QFETCH(bool, cutAtBlanks);
        Fixture f;
        const int row = f.add(item(ctText, "long", "before\r\n" + line + "\r\nafter"));
        f.panel.cxGrid1DBTableView1CellClick(0, row);
        TextPreview *editor = f.panel.mClipboardItemContent();
        const QString text = "before\n" + line + "\nafter";
        QTextDocument *doc = editor->document();
        QVERIFY(doc->blockCount() >= 2 + line.size() / LongestShownLine);
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            QVERIFY2(b.text().size() <= LongestShownLine,
                     qPrintable(QString::number(b.text().size())));
            QVERIFY(!b.text().endsWith(QChar(QChar::highSurrogate(0x1F600))));
            if (cutAtBlanks && b.next().isValid() && b.text() != "before")
                QVERIFY2(b.text().endsWith(u' '), qPrintable(b.text()));
        }
        QCOMPARE(editor->plainText(), text);
        editor->selectAll();
        editor->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        std::unique_ptr<QWidget> window(f.panel.dxNavBar1DetachClick());
        QCOMPARE(qobject_cast<TextPreview *>(qobject_cast<TfrmPreview *>(window.get())->control())
                     ->plainText(),
                 text);

        // A line break the user types is theirs, at either side of one the editor added.
        editor->beginEditing();
        const QTextBlock cut = doc->findBlockByNumber(1);
        const QString head = "before\n" + cut.text();
        const int added = cut.position() + cut.length() - 1;
        for (const int at : {added, added + 1}) {
            QTextCursor cursor(doc);
            cursor.setPosition(at);
            editor->setTextCursor(cursor);
            QTest::keyClick(editor, Qt::Key_Return);
            QCOMPARE(editor->plainText(), head + "\n" + text.mid(head.size()));
            QTest::keyClick(editor, Qt::Key_Backspace);
            QCOMPARE(editor->plainText(), text);
        }
    }

    void detachModes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("mode");
        QTest::newRow("editor") << int(ctText) << "text" << 0;
        QTest::newRow("picture") << int(ctImage) << "p.png" << 2;
    }
    void detachModes()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(int, mode);
        Fixture f;
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QDir().mkpath(f.folders().DataFolder);
        image.save(f.folders().DataFolder + "p.png");
        const int row = f.add(item(kind, caption, "the text\r\n"));
        f.panel.cxGrid1DBTableView1CellClick(0, row);
        std::unique_ptr<QWidget> window(f.panel.dxNavBar1DetachClick());
        auto *detached = qobject_cast<TfrmPreview *>(window.get());
        QVERIFY(detached);
        QCOMPARE(detached->mode(), mode);
        QCOMPARE(detached->windowTitle(), caption);
        QVERIFY(detached->windowFlags() & Qt::Tool);
        if (mode == 0)
            QCOMPARE(qobject_cast<TextPreview *>(detached->control())->toPlainText(),
                     QStringLiteral("the text"));
        else
            QCOMPARE(
                qobject_cast<PicturePreview *>(detached->control())->picture().pixelColor(0, 0),
                QColor(Qt::blue));
    }

    // The document viewer shows a PDF page by page and refuses what is no PDF.
    void documentViewer()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("two pages.pdf");
        {
            QPdfWriter writer(pdf);
            QPainter painter(&writer);
            painter.drawText(100, 100, "first");
            writer.newPage();
            painter.drawText(100, 100, "second");
        }
        PdfPreview viewer;
        QVERIFY(viewer.open(pdf));
        QVERIFY(viewer.hasDocument());
        QCOMPARE(viewer.document()->pageCount(), 2);
        QVERIFY(!viewer.open(dir.filePath("missing.pdf")));
        QVERIFY(!viewer.hasDocument());
    }

    // Where the page helper's window cannot be embedded (these tests run on the offscreen
    // platform) the page view says why, reports the page as not loaded, and the next page
    // tries again.
    void engineThatCannotStartIsNamed()
    {
        WebPreview view;
        view.show();
        QSignalSpy loaded(&view, &WebPreview::pageLoaded);

        for (int attempt = 1; attempt <= 2; ++attempt) {
            view.showUrl(QUrl("https://example.org/"));
            QCOMPARE(loaded.size(), attempt);
            QCOMPARE(loaded.last().value(0).toBool(), false);
            QVERIFY(!view.engineRunning());
            QCOMPARE(view.startError(),
                     "pages are shown only on an X11 display, this one is offscreen");
            const QLabel *problem = view.findChild<QLabel *>();
            QVERIFY(problem && problem->isVisible());
            QVERIFY(problem->text().startsWith(
                "Pages cannot be shown: the web engine could not start ("));
        }
    }

    // What a page in the HTML view may load.
    void requestRules_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("media");
        QTest::addColumn<QString>("request");
        QTest::addColumn<bool>("allowed");
        const QString doc = "file:///data/VelmoraSettings/hItem.html";
        QTest::newRow("stored HTML itself") << doc << "" << doc << true;
        QTest::newRow("stored HTML: inline picture") << doc << ""
                                                     << "data:image/png;base64,AA==" << true;
        QTest::newRow("stored HTML: other local file") << doc << ""
                                                       << "file:///home/u/.ssh/id_rsa" << false;
        QTest::newRow("stored HTML: remote address") << doc << ""
                                                     << "https://tracker.example/p.gif" << false;
        const QString page = "file:///data/VelmoraSettings/playable.html";
        QTest::newRow("media page: its file") << page << "/data/clip.mp4"
                                              << "file:///data/clip.mp4" << true;
        QTest::newRow("media page: another file") << page << "/data/clip.mp4"
                                                  << "file:///data/other.mp4" << false;
        QTest::newRow("web page: remote") << "https://example.org/"
                                          << ""
                                          << "https://cdn.example.org/a.css" << true;
        QTest::newRow("web page: local file") << "https://example.org/"
                                              << ""
                                              << "file:///etc/passwd" << false;
    }
    void requestRules()
    {
        QFETCH(QString, page);
        QFETCH(QString, media);
        QFETCH(QString, request);
        QFETCH(bool, allowed);
        PreviewRequestGuard guard;
        guard.setPage(QUrl(page), media);
        QCOMPARE(guard.allows(QUrl(page), QUrl(request)), allowed);
    }
};

QTEST_MAIN(TestPreviewPanel)
#include "testpreviewpanel.moc"
