// The crash handler in a program that fails on purpose: each failure leaves a report that
// names the failing function, fatal ones once for the next start.
#include "online/crashreport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvo;

namespace {

// The report's stack frames, in order.
QStringList stackFrames(const QString &report)
{
    const qsizetype from = report.indexOf(QLatin1String("\nStack:\n"));
    const qsizetype to = report.indexOf(QLatin1String("\nThreads:\n"));
    if (from < 0 || to < from)
        return {};
    return report.mid(from + 8, to - from - 8).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestCrashHandler : public QObject
{
    Q_OBJECT

private:
    struct Run
    {
        QProcess::ExitStatus status;
        QString output;
    };

    static Run run(const QString &mode, const QString &settingsFolder)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The sanitizer's own handlers would take these signals first and end the process
        // with a report of their own; the program's handler is what is under test.
        QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        asan += QStringLiteral(":handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0"
                               ":handle_abort=0:allow_user_segv_handler=1");
        env.insert(QStringLiteral("ASAN_OPTIONS"), asan);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QStringLiteral(QUORVO_TEST_CRASHPROGRAM), {mode, settingsFolder});
        if (!p.waitForFinished(60000))
            p.kill();
        const QByteArray err = p.readAllStandardError();
        if (!err.isEmpty())
            qInfo().noquote() << err;
        return {p.exitStatus(), QString::fromLocal8Bit(p.readAllStandardOutput())};
    }

    static void verifyNamed(const QString &report, const char *function, int within)
    {
        const QStringList frames = stackFrames(report);
        QVERIFY2(!frames.isEmpty(), qPrintable(report));
        bool named = false;
        for (int i = 0; i < std::min<int>(within, int(frames.size())); ++i)
            named = named || frames.at(i).contains(QLatin1String(function));
        QVERIFY2(named, qPrintable(frames.mid(0, within).join(QLatin1Char('\n'))));
        QVERIFY(report.contains(QLatin1String("Application version: 2.1.5\n")));
        QVERIFY(report.contains(QLatin1String("Qt version: ")));
        QVERIFY(report.contains(QLatin1String("crashprogram")));
    }

private Q_SLOTS:
    void fatalErrorsLeaveReportForNextStart_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("function");
        QTest::newRow("terminate") << "terminate"
                                   << "Error: std::terminate called"
                                   << "callTerminate";
        QTest::newRow("segv") << "segv"
                              << "Error: signal SIGSEGV (11)"
                              << "crashWithSegv";
    }

    void fatalErrorsLeaveReportForNextStart()
    {
        QFETCH(QString, mode);
        QFETCH(QString, error);
        QFETCH(QString, function);
        QTemporaryDir settings;
        const Run r = run(mode, settings.path());
        QCOMPARE(r.status, QProcess::CrashExit);
        const QString report = TakeSavedCrashReport(settings.path());
        QVERIFY2(report.contains(error), qPrintable(report));
        QVERIFY(report.contains(QLatin1String("\nTime: ")));
        verifyNamed(report, function.toLatin1().constData(), 8);
        QVERIFY(!report.contains(QLatin1String("\nMaps:\n")));
        // Offered once: the next start finds nothing.
        QVERIFY(TakeSavedCrashReport(settings.path()).isEmpty());
    }

    // Errors the program survives are reported once while it goes on, and are not offered
    // again at the next start.
    void survivedErrorsReportedOnce_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("within"); // how many top frames may come before it
        // The same exception twice: one report. The stack is the throw's.
        QTest::newRow("exception in event handler")
            << "event"
            << QStringList{"std::runtime_error: broken handler", "sent to QObject \"thrower\""}
            << "throwFromEventHandler" << 1;
        QTest::newRow("frozen main thread")
            << "freeze" << QStringList{"the main thread has not responded for"}
            << "freezeMainThread" << 10;
    }

    void survivedErrorsReportedOnce()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, texts);
        QFETCH(QString, function);
        QFETCH(int, within);
        QTemporaryDir settings;
        const Run r = run(mode, settings.path());
        QCOMPARE(r.status, QProcess::NormalExit);
        QVERIFY2(r.output.contains(QLatin1String("still running after 1 report(s)")),
                 qPrintable(r.output));
        for (const QString &text : texts)
            QVERIFY2(r.output.contains(text), qPrintable(text));
        verifyNamed(r.output, function.toLatin1().constData(), within);
        QVERIFY(TakeSavedCrashReport(settings.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCrashHandler)
#include "testcrashhandler.moc"
