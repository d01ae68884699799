// The real program's command line on a real X server: the commands answered by a running
// Quorvo and without one, a second start that raises the first window instead of running
// twice.

#include "buildconfig.h"
#include "waituntil.h"
#include "xclipcopy.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvo;

namespace {

constexpr int StepTimeoutMs = 30000;

struct Outcome
{
    int code = -1;
    QString out;
    QString err;
};

QString clipboardText()
{
    QProcess x;
    x.start("xclip", {"-o", "-selection", "clipboard"});
    x.waitForFinished(StepTimeoutMs);
    return QString::fromUtf8(x.readAllStandardOutput());
}

QString xdotool(const QStringList &args)
{
    QProcess p;
    p.start("xdotool", args);
    p.waitForFinished(StepTimeoutMs);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

} // namespace

class TestCommandLineX11 : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QProcessEnvironment m_env;

    Outcome quorvo(const QStringList &args, const QByteArray &input = {})
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(QStringLiteral(QUORVO_EXECUTABLE), args);
        if (!input.isEmpty() && p.waitForStarted(StepTimeoutMs)) {
            p.write(input);
            p.closeWriteChannel();
        }
        Outcome o;
        if (!p.waitForFinished(StepTimeoutMs)) {
            p.kill();
            p.waitForFinished();
            return o;
        }
        o.code = p.exitCode();
        o.out = QString::fromUtf8(p.readAllStandardOutput());
        o.err = QString::fromUtf8(p.readAllStandardError());
        return o;
    }

    QString mainWindow()
    {
        return xdotool({"search", "--onlyvisible", "--name", "^Quorvo " QUORVO_VERSION "$"});
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server (tests/e2e/with-x.sh)");
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert("XDG_DATA_HOME", m_home.filePath("data"));
        m_env.insert("XDG_RUNTIME_DIR", m_home.filePath("runtime"));
        m_env.insert("ASAN_OPTIONS", "detect_leaks=0");
        QVERIFY(QDir().mkpath(m_home.filePath("runtime")));
        QFile::setPermissions(m_home.filePath("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void commandsWithAndWithoutTheProgram()
    {
        // Nothing running: the saved list is read, the rest needs the program.
        Outcome o = quorvo({"--list"});
        QCOMPARE(o.code, 0);
        QCOMPARE(o.out, QString());
        o = quorvo({"--copy", "1"});
        QCOMPARE(o.code, 3);
        QVERIFY2(o.err.startsWith("Quorvo is not running"), qPrintable(o.err));

        QProcess first;
        first.setProcessEnvironment(m_env);
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        first.start(QStringLiteral(QUORVO_EXECUTABLE), {});
        QVERIFY(first.waitForStarted());
        QVERIFY(test::waitUntil([&] { return !mainWindow().isEmpty(); }, StepTimeoutMs));
        const QString window = mainWindow();

        QVERIFY(test::xclipCopy("alpha copied"));
        QVERIFY(test::waitUntil([&] { return quorvo({"--list"}).out.contains("alpha copied"); },
                                StepTimeoutMs));
        // --add keeps the text at once and names its item; the clipboard stays the user's.
        o = quorvo({"--add", "beta added"});
        QCOMPARE(o.code, 0);
        QVERIFY2(QRegularExpression("^[1-9][0-9]*\n$").match(o.out).hasMatch(), qPrintable(o.out));
        QVERIFY(quorvo({"--list"}).out.contains(o.out.trimmed() + "\tbeta added\n"));
        QCOMPARE(clipboardText(), QStringLiteral("alpha copied"));
        // Above the largest text: refused with a word, nothing sent.
        o = quorvo({"--add", "-"}, QByteArray(17 << 20, 'x'));
        QCOMPARE(o.code, 2);
        QVERIFY2(o.err.startsWith("The text to add is larger than 16 MiB."), qPrintable(o.err));
        QVERIFY(!quorvo({"--list"}).out.contains("xxxx"));
        o = quorvo({"--search", "alpha", "--json"});
        QCOMPARE(o.code, 0);
        const QJsonArray found = QJsonDocument::fromJson(o.out.toUtf8()).array();
        QCOMPARE(found.size(), 1);
        const int alphaId = found[0].toObject().value("id").toInt();
        QVERIFY(alphaId > 0);

        // A picture with the settings as they come would be asked about: a command line is
        // answered at once with the question, and no box waits on the desktop.
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::darkMagenta);
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
        QVERIFY(test::xclipCopy(png, "image/png"));
        QString pictureId;
        QVERIFY(test::waitUntil(
            [&] {
                const QString listed = quorvo({"--search", "image1.png"}).out;
                pictureId = listed.section(u'\t', 0, 0);
                return !listed.isEmpty();
            },
            StepTimeoutMs));
        o = quorvo({"--copy", pictureId});
        QCOMPARE(o.code, 5);
        QVERIFY2(o.err.contains("Copy the picture as an image or as a file?"), qPrintable(o.err));
        QCOMPARE(xdotool({"search", "--onlyvisible", "--name", "^Quorvo$"}), QString());
        QCOMPARE(first.state(), QProcess::Running);

        // --copy puts the item on the clipboard as copy back does.
        QCOMPARE(quorvo({"--copy", QString::number(alphaId)}).code, 0);
        QVERIFY(test::waitUntil([&] { return clipboardText() == u"alpha copied"; },
                                StepTimeoutMs));
        o = quorvo({"--copy", "999"});
        QCOMPARE(o.code, 4);
        QCOMPARE(o.err, QStringLiteral("There is no item with the ID 999.\n"));
        QCOMPARE(quorvo({"--toggle-active"}).out, QStringLiteral("inactive\n"));
        o = quorvo({"--add", "while off"});
        QCOMPARE(o.code, 5);
        QCOMPARE(o.err, QStringLiteral("The text was not added: capturing is switched off.\n"));
        QVERIFY(!quorvo({"--list"}).out.contains("while off"));
        QCOMPARE(clipboardText(), QStringLiteral("alpha copied"));
        QCOMPARE(quorvo({"--toggle-active"}).out, QStringLiteral("active\n"));

        // A second start brings the first window back instead of running twice.
        xdotool({"windowminimize", "--sync", window});
        QVERIFY(test::waitUntil([&] { return mainWindow().isEmpty(); }, StepTimeoutMs));
        o = quorvo({});
        QCOMPARE(o.code, 0);
        QVERIFY(test::waitUntil([&] { return mainWindow() == window; }, StepTimeoutMs));
        QCOMPARE(first.state(), QProcess::Running);

        QCOMPARE(quorvo({"--quit"}).code, 0);
        QVERIFY(first.waitForFinished(StepTimeoutMs));
        // Ended: the list as saved, newest use first.
        o = quorvo({"--list", "--limit", "2"});
        QCOMPARE(o.code, 0);
        const QStringList lines = o.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].endsWith("\talpha copied"), qPrintable(o.out));
    }
};

QTEST_MAIN(TestCommandLineX11)
#include "testcommandline_x11.moc"
