// The program at rest, against a floor measured in the same run (bench_memoryfloor: a Qt
// Widgets program with one window and one list view): proportional set size 5 s after the
// window appeared (the program and every process it started, from /proc/PID/smaps_rollup)
// and the time from the start to the window shown, with 0, 10,000 and 100,000 stored items;
// then, with 10,000 items, the set size after a text was copied, after one HTML item has been
// previewed and after the page view has been idle past its release time.
// Goals: PSS at most floor + 15 MiB (0 items) and floor + 25 MiB (10,000 items); start-up
// at most 1.3x (0 items) and 1.5x (10,000 items) the floor's; after the idle release within
// 10 % of the figure before the page (taken after a text was copied).
// Needs an X server with a window manager: run it under tests/e2e/with-x.sh, on a Release
// build (QUORVO_EXECUTABLE names another program file).
#include "benchhome.h"
#include "xclipcopy.h"
#include "buildconfig.h"
#include "ui/preview/webpreview.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

using namespace quorvo;

namespace {

constexpr int StepTimeoutMs = 120000;
constexpr int RestMs = 5000;

QString besideBench(const char *relative, const char *variable)
{
    if (qEnvironmentVariableIsSet(variable))
        return qEnvironmentVariable(variable);
    return QFileInfo(QCoreApplication::applicationDirPath() + u'/' + QLatin1String(relative))
        .absoluteFilePath();
}

// A data home for an unattended start with n stored texts.
class DataHome
{
public:
    explicit DataHome(int storedItems)
    {
        // QUORVO_BENCH_KEEP keeps the data homes, to look at a run with heaptrack afterwards.
        if (qEnvironmentVariableIsSet("QUORVO_BENCH_KEEP")) {
            m_dir.setAutoRemove(false);
            std::printf("data home with %d items: %s\n", storedItems, qPrintable(path()));
        }
        bench::writeUnattendedHome(m_dir.filePath("quorvo"), storedItems);
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> out;
    for (const QString &entry : QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs)) {
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromLatin1(stat.readAll());
        if (line.mid(line.lastIndexOf(')') + 2).section(' ', 1, 1).toLongLong() == pid)
            out << entry.toLongLong();
    }
    return out;
}

// The sum in KiB of the smaps_rollup fields starting with one of prefixes, for pid and all
// its descendants. Proportional set size is the goal's figure; it moves with whatever else
// maps the same libraries meanwhile, which private memory (pages no other process maps) does
// not.
qint64 rollupKiB(qint64 pid, const QByteArrayList &prefixes)
{
    qint64 total = 0;
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (rollup.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : rollup.readAll().split('\n')) {
            for (const QByteArray &prefix : prefixes) {
                if (line.startsWith(prefix))
                    total += line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
            }
        }
    }
    for (qint64 child : childrenOf(pid))
        total += rollupKiB(child, prefixes);
    return total;
}

qint64 pssKiB(qint64 pid)
{
    return rollupKiB(pid, {"Pss:"});
}

bool windowShown(qint64 pid)
{
    QProcess search;
    search.start("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)});
    search.waitForFinished();
    return !search.readAllStandardOutput().trimmed().isEmpty();
}

struct Sizes
{
    double pss = -1;
    double priv = -1;
};

struct Rest
{
    double startSeconds = -1;
    double pssMiB = -1;
};

class Run
{
public:
    Run(const QString &program, const QString &dataHome)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!dataHome.isEmpty()) {
            env.insert("XDG_DATA_HOME", dataHome);
            env.insert("XDG_RUNTIME_DIR", bench::privateRuntimeFolder(dataHome));
        }
        m_process.setProcessEnvironment(env);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_clock.start();
        m_process.start(program, {});
    }
    ~Run()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    Rest atRest()
    {
        Rest r;
        const QDeadlineTimer deadline(StepTimeoutMs);
        while (!deadline.hasExpired() && !windowShown(m_process.processId()))
            QThread::msleep(5);
        r.startSeconds = m_clock.nsecsElapsed() / 1e9;
        QThread::msleep(RestMs);
        r.pssMiB = pssMiB();
        return r;
    }
    double pssMiB() const { return pssKiB(m_process.processId()) / 1024.0; }
    Sizes sizes() const
    {
        return {pssMiB(),
                rollupKiB(m_process.processId(), {"Private_Clean:", "Private_Dirty:"}) / 1024.0};
    }

private:
    QProcess m_process;
    QElapsedTimer m_clock;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString program = besideBench("../src/app/quorvo", "QUORVO_EXECUTABLE");
    const QString floorProgram = besideBench("bench_memoryfloor", "QUORVO_FLOOR_EXECUTABLE");
    std::printf("program %s\n", qPrintable(program));

    Run floorRun(floorProgram, {});
    const Rest floor = floorRun.atRest();
    std::printf("floor: PSS %7.1f MiB  start-up %5.2f s\n", floor.pssMiB, floor.startSeconds);

    for (int items : {0, 10000, 100000}) {
        DataHome home(items);
        Run run(program, home.path());
        const Rest rest = run.atRest();
        std::printf("%6d items: PSS %7.1f MiB (floor + %6.1f)  start-up %5.2f s (%4.2fx)\n",
                    items, rest.pssMiB, rest.pssMiB - floor.pssMiB, rest.startSeconds,
                    rest.startSeconds / floor.startSeconds);
        // The very first copy of an empty table brings a link of its own, so the page is
        // shown with items stored.
        if (items != 10000)
            continue;
        // Copying an item alone leaves the program a few MiB larger (the capture's first
        // run), page or not: the figure before the page is taken after a text was copied,
        // so that what is left after the idle time is the page's share.
        const Sizes atRest = run.sizes();
        test::xclipCopy("a text before the page", "UTF8_STRING");
        QThread::msleep(RestMs * 2);
        const Sizes beforePage = run.sizes();
        test::xclipCopy("<html><body><p>a page <b>of words</b></p></body></html>", "text/html");
        QThread::msleep(RestMs * 2);
        const Sizes withPage = run.sizes();
        test::xclipCopy("only words", "UTF8_STRING");
        const int idle = int(std::chrono::milliseconds(WebEngineIdleRelease).count());
        QThread::msleep(idle + RestMs * 2);
        const Sizes released = run.sizes();
        std::printf("        PSS (private) MiB: at rest %.1f (%.1f); a text copied %.1f (%.1f); "
                    "a page shown %.1f (%.1f); idle past %d s %.1f (%.1f)\n"
                    "        idle past against before the page: PSS %+.1f %%, private %+.1f %%; "
                    "against rest: PSS %+.1f %%, private %+.1f %%\n",
                    atRest.pss, atRest.priv, beforePage.pss, beforePage.priv, withPage.pss,
                    withPage.priv, idle / 1000, released.pss, released.priv,
                    (released.pss / beforePage.pss - 1) * 100,
                    (released.priv / beforePage.priv - 1) * 100,
                    (released.pss / atRest.pss - 1) * 100, (released.priv / atRest.priv - 1) * 100);
    }
    return 0;
}
