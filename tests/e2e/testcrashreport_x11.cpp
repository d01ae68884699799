// The real program's crash handler and updater mode: a fatal signal leaves a report that the
// next start offers once; started as "zelup" the program puts the new version in place.
#include "buildconfig.h"
#include "core/cipher.h"
#include "waituntil.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {

constexpr int StepTimeoutMs = 60000;

QProcessEnvironment environment(const QString &dataHome)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    // The sanitizer would take SIGSEGV first; the program's own handler is under test.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               QStringLiteral("detect_leaks=0:handle_segv=0:allow_user_segv_handler=1"));
    return env;
}

} // namespace

class TestCrashReport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    QString settingsFolder() const
    {
        return m_home.filePath(QStringLiteral("quorvo/VelmoraSettings/"));
    }
    QString savedReport() const { return settingsFolder() + QStringLiteral("crashreport.txt"); }

private Q_SLOTS:
    void fatalSignalReportOfferedAtNextStart()
    {
        QVERIFY(QDir().mkpath(settingsFolder()));
        QVERIFY(quorvo::SaveStringsEnciphered({"[General Settings]", "StartWizard=0"},
                                              settingsFolder() + "VelmoraSettings.stm"));
        const QString lock = settingsFolder() + QStringLiteral("quorvo.lock");
        {
            QProcess quorvo;
            quorvo.setProcessEnvironment(environment(m_home.path()));
            quorvo.start(QStringLiteral(QUORVO_EXECUTABLE), {});
            QVERIFY(quorvo.waitForStarted(StepTimeoutMs));
            QVERIFY(
                quorvo::test::waitUntil([&] { return QFileInfo::exists(lock); }, StepTimeoutMs));
            QTest::qWait(1000);
            ::kill(pid_t(quorvo.processId()), SIGSEGV);
            QVERIFY(quorvo.waitForFinished(StepTimeoutMs));
            QCOMPARE(quorvo.exitStatus(), QProcess::CrashExit);
        }
        QFile report(savedReport());
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QByteArray text = report.readAll();
        report.close();
        QVERIFY(text.contains("Application version: " QUORVO_VERSION "\n"));
        QVERIFY(text.contains("Error: signal SIGSEGV (11)"));
        QVERIFY(text.contains("\nThreads:\n"));

        // The next start takes the report to offer it (the question then waits for an answer).
        QProcess again;
        again.setProcessEnvironment(environment(m_home.path()));
        again.start(QStringLiteral(QUORVO_EXECUTABLE), {});
        QVERIFY(again.waitForStarted(StepTimeoutMs));
        QVERIFY(quorvo::test::waitUntil([&] { return !QFileInfo::exists(savedReport()); },
                                        StepTimeoutMs));
        again.kill();
        again.waitForFinished(StepTimeoutMs);
    }

    void updaterModeReplacesProgram()
    {
        QTemporaryDir app;
        const QString program = app.filePath(QStringLiteral("quorvo"));
        const auto write = [](const QString &path, const QByteArray &text) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
            f.close();
            QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ExeOwner));
        };
        write(program, "#!/bin/sh\nexit 0\n");
        const QByteArray newVersion = "#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n";
        write(app.filePath(QStringLiteral("newversion")), newVersion);
        QVERIFY(
            QFile::copy(QStringLiteral(QUORVO_EXECUTABLE), app.filePath(QStringLiteral("zelup"))));

        QProcess updater;
        updater.setProcessEnvironment(environment(m_home.path()));
        updater.setProcessChannelMode(QProcess::ForwardedChannels);
        updater.start(app.filePath(QStringLiteral("zelup")), {});
        QVERIFY(updater.waitForFinished(StepTimeoutMs));
        QCOMPARE(updater.exitCode(), 0);
        QFile replaced(program);
        QVERIFY(replaced.open(QIODevice::ReadOnly));
        QCOMPARE(replaced.readAll(), newVersion);
        QVERIFY(quorvo::test::waitUntil(
            [&] { return QFileInfo::exists(app.filePath(QStringLiteral("started"))); },
            StepTimeoutMs));
    }
};

QTEST_GUILESS_MAIN(TestCrashReport)
#include "testcrashreport_x11.moc"
