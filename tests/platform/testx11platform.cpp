#include "platform/x11/x11clipboardreader.h"
#include "platform/x11/x11globalhotkey.h"
#include "platform/x11/x11windowinfo.h"

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QWidget>
#include <QtTest>
#include <csignal>

using namespace quorvo;

namespace {

// Puts data on the CLIPBOARD selection as another program does: xclip stays in the
// background as the owner until another program takes the selection.
bool offerWithXclip(const QString &target, const QByteArray &data)
{
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.setStandardErrorFile(QProcess::nullDevice());
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), target, QStringLiteral("-i")});
    if (!xclip.waitForStarted(5000))
        return false;
    xclip.write(data);
    xclip.closeWriteChannel();
    return xclip.waitForFinished(5000) && xclip.exitCode() == 0;
}

} // namespace

class TestX11Platform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server (run under tests/e2e/with-x.sh)");
    }

    // Each target another program offers arrives as the format the logic asks about, and
    // the owner is named by its executable.
    void targetsOfAnotherProgram_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("present");

        QTest::newRow("UTF8_STRING") << "UTF8_STRING" << QByteArray("caf\xC3\xA9") << "T";
        QTest::newRow("text/html") << "text/html" << QByteArray("<b>bold</b>") << "H";
        QTest::newRow("text/rtf") << "text/rtf" << QByteArray("{\\rtf1 x}") << "R";
        QTest::newRow("text/uri-list")
            << "text/uri-list" << QByteArray("file:///etc/hostname\n") << "F";
        QTest::newRow("unknown target") << "application/x-nothing" << QByteArray("z") << "";
    }
    void targetsOfAnotherProgram()
    {
        QFETCH(QString, target);
        QFETCH(QByteArray, data);
        QFETCH(QString, present);

        X11ClipboardReader reader;
        QSignalSpy changed(&reader, &ClipboardReader::changed);
        QVERIFY(offerWithXclip(target, data));
        QVERIFY(changed.wait(5000));

        ClipboardContent c;
        QString error;
        QVERIFY(reader.read(c, error));
        QCOMPARE(c.hasText, present.contains(u'T'));
        QCOMPARE(c.hasHtml, present.contains(u'H'));
        QCOMPARE(c.hasRtf, present.contains(u'R'));
        QCOMPARE(c.hasFileList, present.contains(u'F'));
        if (c.hasText)
            QCOMPARE(c.text, QString::fromUtf8(data));
        if (c.hasHtml)
            QVERIFY(c.htmlFormat.endsWith("<!--StartFragment--><b>bold</b><!--EndFragment-->"
                                          "</body></html>"));
        if (c.hasRtf)
            QCOMPARE(c.rtf, data);
        if (c.hasFileList)
            QCOMPARE(c.fileNames, QStringList{QStringLiteral("/etc/hostname")});

        X11WindowInfo info;
        QCOMPARE(info.clipboardOwnerProgram(), QStringLiteral("xclip"));
    }

    // An ended owner whose next orphaned process has no X connection has no successor: the
    // process is unrelated, and naming it would decide wrongly whether a copy is stored.
    void unrelatedProcessAfterAnEndedOwnerIsNone()
    {
        QProcess shell;
        shell.start("sh", {"-c", "echo $$; (sleep 30 </dev/null >/dev/null 2>&1 & echo $!)"});
        QVERIFY(shell.waitForFinished(5000));
        const QList<QByteArray> pids = shell.readAllStandardOutput().trimmed().split('\n');
        QCOMPARE(pids.size(), 2);
        const auto ended = pids[0].toUInt();
        const auto orphan = pids[1].toUInt();
        const auto killOrphan = qScopeGuard([orphan] { ::kill(pid_t(orphan), SIGTERM); });
        QTRY_VERIFY(QFile::exists(QStringLiteral("/proc/%1").arg(orphan)));
        QVERIFY(orphan > ended && orphan - ended < 32);
        QCOMPARE(X11WindowInfo::liveProcess(ended), 0U);
        QCOMPARE(X11WindowInfo::liveProcess(orphan), orphan); // a running process is itself
    }

    void ownClipboardIsOwnProgram()
    {
        X11ClipboardReader reader;
        QSignalSpy changed(&reader, &ClipboardReader::changed);
        QGuiApplication::clipboard()->setText(QStringLiteral("from within"));
        QVERIFY(changed.count() > 0 || changed.wait(20000));
        X11WindowInfo info;
        QCOMPARE(info.clipboardOwnerProgram(),
                 QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    }

    void activeWindowTitle()
    {
        QWidget window;
        const QString title = QStringLiteral("Probe \u00E4\u65E5 window");
        window.setWindowTitle(title);
        window.resize(200, 100);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window, 5000));
        X11WindowInfo info;
        QTRY_COMPARE_WITH_TIMEOUT(info.foregroundWindowTitle(), title, 5000);
    }

    // The keys the settings offer and what the X keyboard calls them.
    void hotKeyKeysyms_data()
    {
        QTest::addColumn<unsigned>("virtualKey");
        QTest::addColumn<unsigned>("keysym");
        QTest::newRow("F1") << 112u << 0xffbeu;
        QTest::newRow("F12") << 123u << 0xffc9u;
        QTest::newRow("A is the key a") << unsigned('A') << unsigned('a');
        QTest::newRow("Z") << unsigned('Z') << unsigned('z');
        QTest::newRow("0") << unsigned('0') << unsigned('0');
        QTest::newRow("9") << unsigned('9') << unsigned('9');
        QTest::newRow("no key") << 0u << 0u;
        QTest::newRow("F13 is not offered") << 124u << 0u;
        QTest::newRow("lower-case code") << unsigned('a') << 0u;
    }
    void hotKeyKeysyms()
    {
        QFETCH(unsigned, virtualKey);
        QFETCH(unsigned, keysym);
        QCOMPARE(X11GlobalHotKey::keysymOfVirtualKey(virtualKey), keysym);
    }
};

QTEST_MAIN(TestX11Platform)
#include "testx11platform.moc"
