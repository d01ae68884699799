// The real program's command line on a real X server: the commands answered by a running
// Quorvo and without one, a second start that raises the first window instead of running
// twice.

#include "buildconfig.h"
#include "waituntil.h"
#include "xclipcopy.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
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

    Outcome quorvo(const QStringList &args)
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(QStringLiteral(QUORVO_EXECUTABLE), args);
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
        o = quorvo({"--add", "beta added"});
        QCOMPARE(o.code, 0);
        QVERIFY(test::waitUntil([&] { return quorvo({"--list"}).out.contains("beta added"); },
                                StepTimeoutMs));
        o = quorvo({"--search", "alpha", "--json"});
        QCOMPARE(o.code, 0);
        const QJsonArray found = QJsonDocument::fromJson(o.out.toUtf8()).array();
        QCOMPARE(found.size(), 1);
        const int alphaId = found[0].toObject().value("id").toInt();
        QVERIFY(alphaId > 0);

        // --copy puts the item on the clipboard as copy back does.
        QCOMPARE(quorvo({"--copy", QString::number(alphaId)}).code, 0);
        QVERIFY(test::waitUntil(
            [&] {
                QProcess x;
                x.start("xclip", {"-o", "-selection", "clipboard"});
                x.waitForFinished();
                return x.readAllStandardOutput() == "alpha copied";
            },
            StepTimeoutMs));
        o = quorvo({"--copy", "999"});
        QCOMPARE(o.code, 4);
        QCOMPARE(o.err, QStringLiteral("There is no item with the ID 999.\n"));
        QCOMPARE(quorvo({"--toggle-active"}).out, QStringLiteral("inactive\n"));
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
