// The real program killed (SIGKILL) at random moments while texts are copied at 20 a second:
// after every kill, each copy made more than a second before it is stored, and none twice.
#include "buildconfig.h"
#include "core/cipher.h"
#include "repository/appstate.h"
#include "repository/repositoryfile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include "xclipcopy.h"
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <csignal>

using namespace quorvo;

namespace {

constexpr int StepTimeoutMs = 60000;
constexpr int CopiesPerSecond = 20;
constexpr qint64 SavedWithinMs = 1000;

bool windowShown()
{
    QProcess search;
    search.start("xdotool", {"search", "--onlyvisible", "--name",
                             QStringLiteral("^Quorvo " QUORVO_VERSION "$")});
    search.waitForFinished(StepTimeoutMs);
    return !search.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

class TestCrashSafety : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    QString settingsFolder() const { return m_home.filePath("quorvo/VelmoraSettings/"); }

    // The contents of the stored items, each with the number of rows that hold it.
    QHash<QString, int> stored() const
    {
        AppState reader; // reads the killed program's folder without writing to it
        reader.folders.setDataFolder(m_home.filePath("reader"));
        ItemTable table(ItemTable::Layout::NoFields);
        [&] { QVERIFY(LoadRepository(reader, table, settingsFolder()).ok); }();
        QHash<QString, int> out;
        for (const ItemRecord &r : table.rows())
            ++out[r.TheContent];
        return out;
    }

private Q_SLOTS:
    void killedAtRandomMoments()
    {
        QVERIFY(QDir().mkpath(settingsFolder()));
        QVERIFY(
            SaveStringsEnciphered({"[General Settings]", "StartWizard=0", "CheckVersionStartup=0"},
                                  settingsFolder() + "VelmoraSettings.stm"));
        const int rounds = qEnvironmentVariableIntValue("QUORVO_CRASH_ROUNDS") > 0
                               ? qEnvironmentVariableIntValue("QUORVO_CRASH_ROUNDS")
                               : 20;
        QRandomGenerator gen(1613);
        QStringList mustBeKept;
        for (int round = 0; round < rounds; ++round) {
            QProcess quorvo;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("XDG_DATA_HOME", m_home.path());
            env.insert("ASAN_OPTIONS", "detect_leaks=0");
            quorvo.setProcessEnvironment(env);
            quorvo.setStandardOutputFile(QProcess::nullDevice());
            quorvo.setStandardErrorFile(
                qEnvironmentVariable("QUORVO_CRASH_LOG", QProcess::nullDevice()),
                QIODevice::Append);
            quorvo.start(QStringLiteral(QUORVO_EXECUTABLE), {});
            const QDeadlineTimer ready(StepTimeoutMs);
            while (!windowShown() && !ready.hasExpired())
                QThread::msleep(100);
            QVERIFY2(!ready.hasExpired(), "the program did not come up");
            if (round == 0) {
                // The first capture in a data folder adds the FAQ link item, whose preview
                // starts the browser engine: a one-time stall of seconds under the sanitizers
                // that holds every later change back. It is waited for once, not counted.
                test::xclipCopy("warm-up");
                const QDeadlineTimer warm(StepTimeoutMs);
                while (!stored().contains(QStringLiteral("warm-up\r\n")) && !warm.hasExpired())
                    QThread::msleep(200);
                QThread::msleep(3000);
            }

            // Copies at 20 a second, and the kill somewhere between two of them.
            const qint64 killAt = 1500 + qint64(gen.bounded(2500));
            QElapsedTimer clock;
            clock.start();
            QList<std::pair<QString, qint64>> copies;
            for (int i = 0; clock.elapsed() < killAt; ++i) {
                const qint64 due = qint64(i) * 1000 / CopiesPerSecond;
                if (const qint64 wait = std::min(due, killAt) - clock.elapsed(); wait > 0)
                    QThread::msleep(static_cast<unsigned long>(wait));
                if (clock.elapsed() >= killAt)
                    break;
                const QString text = QStringLiteral("round %1 copy %2").arg(round).arg(i);
                test::xclipCopy(text.toUtf8());
                copies.append({text + QStringLiteral("\r\n"), clock.elapsed()});
            }
            ::kill(pid_t(quorvo.processId()), SIGKILL);
            const qint64 killed = clock.elapsed();
            QVERIFY(quorvo.waitForFinished(StepTimeoutMs));
            QCOMPARE(quorvo.exitStatus(), QProcess::CrashExit);

            for (const auto &[text, at] : std::as_const(copies)) {
                if (killed - at > SavedWithinMs)
                    mustBeKept.append(text);
            }
            const QHash<QString, int> items = stored();
            QStringList missing;
            for (const QString &text : std::as_const(mustBeKept)) {
                if (items.value(text) != 1)
                    missing.append(text.trimmed());
            }
            QVERIFY2(missing.isEmpty(),
                     qPrintable(QStringLiteral("round %1, killed at %2 ms: not stored: %3")
                                    .arg(round)
                                    .arg(killed)
                                    .arg(missing.join(QStringLiteral(", ")))));
            for (auto it = items.cbegin(); it != items.cend(); ++it)
                QVERIFY2(it.value() == 1,
                         qPrintable(QStringLiteral("\"%1\" stored twice").arg(it.key())));
        }
        QVERIFY(!mustBeKept.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "testcrashsafety.moc"
