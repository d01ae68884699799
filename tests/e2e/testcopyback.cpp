#include "../output/outputfixture.h"
#include "capture/capturecontext.h"
#include "capture/captureview.h"
#include "capture/clipboardwatcher.h"
#include "output/copyback.h"
#include "output/previewbuilder.h"
#include "platform/dummy/dummysoundplayer.h"
#include "platform/dummy/dummywindowinfo.h"
#include "platform/x11/x11clipboardreader.h"
#include "platform/x11/x11clipboardwriter.h"
#include "platform/x11/x11foregroundprogram.h"
#include "quorvodata.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

namespace {

// The main window as far as the watcher needs one.
class QuietView final : public CaptureView
{
public:
    bool captureActive() const override { return true; }
    void showLastCopied(const QString &, int) override {}
    void clearLastCopied() override {}
    void clearSelection() override {}
    void RefreshFocusedItem() override {}
    void focusCapturedItem() override {}
    void FocusFirstRecord() override {}
    void RefreshQuickLists() override {}
    void restoreAndRaise() override {}
    void showProgress(const QString &) override {}
    void closeProgress() override {}
    void showClipboardPicture(const QImage &) override {}
    void showStatus(const QString &) override {}
};

// Runs xclip on the CLIPBOARD selection while this program's event loop keeps answering
// requests for the selection it owns.
QByteArray xclip(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(QStringLiteral("xclip"), QStringList{"-selection", "clipboard"} + arguments);
    if (!input.isNull()) {
        process.write(input);
        process.closeWriteChannel();
    }
    QSignalSpy finished(&process, &QProcess::finished);
    if (!finished.wait(20000))
        process.kill();
    return process.readAllStandardOutput();
}

} // namespace

class TestCopyBackX11 : public QObject
{
    Q_OBJECT

    // The program's capture and copy back on the real X server: the watcher stores what
    // another program copies; copy back puts it back.
    struct Fixture : OutputFixture
    {
        X11ClipboardReader reader;
        DummyWindowInfo window;
        DummySoundPlayer sound;
        QuietView view;
        CaptureContext ctx{state, window, window, sound, view, {}};
        ClipboardWatcher watcher{ctx, reader};
        X11ClipboardWriter writer;
        X11ForegroundProgram foreground;
        CopyBack copy{state, writer, foreground};

        Fixture() { state.Settings->WriteInteger("General Settings", "GraphicsStore", 1); }

        // Another program copies; the watcher makes the item. Its row, or -1.
        int capture(const QString &target, const QByteArray &data)
        {
            const int before = state.cdsClipboardData.size();
            xclip({"-t", target, "-i"}, data);
            if (!QTest::qWaitFor([&] { return state.cdsClipboardData.size() > before; }, 10000))
                return -1;
            QTest::qWait(200); // the first item is followed by the FAQ link
            for (int row = 0; row < state.cdsClipboardData.size(); ++row) {
                if (!state.cdsClipboardData.at(row).Caption.contains("quorvo.example"))
                    return row;
            }
            return -1;
        }
    };

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server (tests/e2e/with-x.sh)");
        if (QStandardPaths::findExecutable("xclip").isEmpty())
            QSKIP("needs xclip");
    }

    void eachKind_data()
    {
        QTest::addColumn<QString>("target"); // what the other program offers
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("zipped");
        QTest::addColumn<QStringList>("targets"); // what copy back must offer
        const QStringList text{"UTF8_STRING", "text/plain;charset=utf-8"};
        QTest::newRow("text") << "UTF8_STRING" << QByteArray("two lines\nof caf\xc3\xa9") << false
                              << text;
        QTest::newRow("one-line text, Windows line ends")
            << "UTF8_STRING" << QByteArray("ls -la\r\n") << false << text;
        QTest::newRow("link") << "UTF8_STRING" << QByteArray("https://example.org/page") << false
                              << text;
        QTest::newRow("html") << "text/html"
                              << QByteArray(
                                     "<html><body><p>caf\xc3\xa9 <b>bold</b></p></body></html>")
                              << false << (text + QStringList{"text/html"});
        QTest::newRow("rtf") << "text/rtf" << QByteArray("{\\rtf1\\ansi {\\b Bold} and plain\\par}")
                             << false << (text + QStringList{"text/rtf"});
        QImage picture(31, 17, QImage::Format_RGB32);
        picture.fill(QColor(200, 40, 90));
        QTest::newRow("picture") << "image/png" << test::pngBytes(picture) << false
                                 << QStringList{"image/png"};
        const QStringList files{"text/uri-list", "x-special/gnome-copied-files"};
        QTest::newRow("file") << "text/uri-list" << QByteArray("file") << false << files;
        QTest::newRow("folder") << "text/uri-list" << QByteArray("folder") << false << files;
        QTest::newRow("zipped file") << "text/uri-list" << QByteArray("file") << true << files;
        QTest::newRow("zipped folder") << "text/uri-list" << QByteArray("folder") << true << files;
    }
    void eachKind()
    {
        QFETCH(QString, target);
        QFETCH(QByteArray, data);
        QFETCH(bool, zipped);
        QFETCH(QStringList, targets);
        Fixture f;
        f.setZipFolder(zipped);
        QString source;
        if (data == "file" || data == "folder") {
            source = data == "file" ? f.file("outside/report.txt", "the report")
                                    : QFileInfo(f.file("outside/Photos/one.txt", "one")).path();
            data = QUrl::fromLocalFile(source).toEncoded() + "\r\n";
        }
        const int row = f.capture(target, data);
        QVERIFY2(row >= 0, "the watcher stored the copied content");
        const ItemRecord stored = f.state.cdsClipboardData.at(row);
        const int items = f.state.cdsClipboardData.size();

        // As the command does: the item at the cursor, its preview rebuilt, then copied.
        QVERIFY(f.state.cdsClipboardData.Locate(stored.ID));
        const PreviewState preview = BuildPreview(PreviewContext{f.state, nullptr, {}, {}}, stored);
        const CopyBackResult r = f.copy.CopyItem(stored, preview);
        QVERIFY2(r.result.ok, qPrintable(r.result.message));
        QVERIFY(r.written);

        const QStringList offered = QString::fromUtf8(xclip({"-o", "-t", "TARGETS"})).split('\n');
        for (const QString &t : targets)
            QVERIFY2(offered.contains(t), qPrintable(t + " missing from " + offered.join(' ')));

        if (stored.ContentType == ctText) {
            // LF line ends, and no line end after the last line: a pasted command does not run.
            QByteArray expected = data;
            expected.replace("\r\n", "\n");
            if (expected.endsWith('\n'))
                expected.chop(1);
            QVERIFY(stored.TheContent.endsWith("\r\n")); // the stored form stays
            QCOMPARE(xclip({"-o", "-t", "UTF8_STRING"}), expected);
        } else if (stored.ContentType == ctLink) {
            QCOMPARE(xclip({"-o", "-t", "UTF8_STRING"}), QByteArray("https://example.org/page"));
        } else if (stored.ContentType == ctHtml) {
            QCOMPARE(xclip({"-o", "-t", "text/html"}),
                     QByteArray("<p>caf\xc3\xa9 <b>bold</b></p>\r\n"));
            QCOMPARE(xclip({"-o", "-t", "UTF8_STRING"}), QByteArray("caf\xc3\xa9 bold"));
        } else if (stored.ContentType == ctRtf) {
            QCOMPARE(xclip({"-o", "-t", "text/rtf"}), stored.TheContent.toUtf8());
            QCOMPARE(xclip({"-o", "-t", "UTF8_STRING"}), QByteArray("Bold and plain"));
        } else if (target == "image/png") {
            QImage back;
            QVERIFY(back.loadFromData(xclip({"-o", "-t", "image/png"}), "PNG"));
            QImage original;
            original.loadFromData(data, "PNG");
            QCOMPARE(back.convertToFormat(QImage::Format_RGB32),
                     original.convertToFormat(QImage::Format_RGB32));
        } else {
            const QString expected =
                zipped ? f.folders().SettingsFolder + "unziptoclip/" + stored.Caption
                       : f.folders().DataFolder + stored.Caption;
            const QByteArray uri = QUrl::fromLocalFile(expected).toEncoded();
            QCOMPARE(xclip({"-o", "-t", "text/uri-list"}).trimmed(), uri);
            QCOMPARE(xclip({"-o", "-t", "x-special/gnome-copied-files"}), "copy\n" + uri);
            QVERIFY(QFileInfo::exists(expected));
        }

        // The watcher sees the program's own change and adds nothing; every kind but HTML
        // (whose body and text differ from the stored block) marks that very item used.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return !f.state.CopyFromWithin || stored.ContentType == ctText ||
                       stored.ContentType == ctLink;
            },
            10000));
        const auto used = [&] {
            const int now = f.state.cdsClipboardData.rowOfId(stored.ID);
            return now >= 0 && f.state.cdsClipboardData.at(now).TimesUsed > stored.TimesUsed;
        };
        if (stored.ContentType != ctHtml)
            QVERIFY(QTest::qWaitFor(used, 5000));
        QCOMPARE(f.state.cdsClipboardData.size(), items);
        QVERIFY(!f.state.CopyFromWithin);
    }
};

QTEST_MAIN(TestCopyBackX11)
#include "testcopyback.moc"
