// Clipboard capture of the real program, driven from outside with xclip as a user's other
// programs would: K distinct texts copied at 5, 20 and 50 copies a second (how many became
// items), and the median time from a copy to its item being in the repository file with
// none and with 10,000 items already stored, reported as a ratio against the empty run.
// Needs an X server with a window manager: run it under tests/e2e/with-x.sh.
#include "buildconfig.h"
#include "core/cipher.h"
#include "repository/appstate.h"
#include "repository/repositoryfile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quorvo;

namespace {

constexpr int K = 200;
constexpr int LatencySamples = 25;
constexpr int StoredItems = 10000;
constexpr int StepTimeoutMs = 60000;

QString executable()
{
    const QString beside =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../src/app/quorvo");
    return qEnvironmentVariableIsSet("QUORVO_EXECUTABLE")
               ? qEnvironmentVariable("QUORVO_EXECUTABLE")
               : QFileInfo(beside).absoluteFilePath();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A data home with settings for an unattended start and, when asked, a filled repository.
class DataHome
{
public:
    explicit DataHome(int storedItems)
    {
        QDir().mkpath(settingsFolder());
        SaveStringsEnciphered({"[General Settings]", "StartWizard=0", "CheckVersionStartup=0"},
                              settingsFolder() + "VelmoraSettings.stm");
        if (storedItems == 0)
            return;
        AppState state;
        state.folders.setDataFolder(m_dir.filePath("quorvo"));
        state.cdsClipboardData.setAfterPostEnabled(false);
        for (int i = 0; i < storedItems; ++i) {
            ItemRecord r;
            r.TheContent = QStringLiteral("stored item %1 with some words of text\r\n").arg(i);
            r.Caption = r.TheContent.trimmed();
            r.LastUsed = 45000 + i / 100.0;
            state.cdsClipboardData.Append(r);
        }
        SaveRepository(state, state.cdsClipboardData);
    }
    QString path() const { return m_dir.path(); }
    QString settingsFolder() const { return m_dir.filePath("quorvo/VelmoraSettings/"); }
    QString repository() const { return settingsFolder() + RepositoryFileName; }

    // The contents of the stored items; empty when the file cannot be read.
    QSet<QString> contents() const
    {
        QTemporaryDir copy;
        if (!QFile::copy(repository(), copy.filePath(RepositoryFileName)))
            return {};
        AppState state;
        state.folders.setDataFolder(copy.path());
        ItemTable table;
        if (!LoadRepository(state, table, copy.path() + "/").ok)
            return {};
        QSet<QString> out;
        for (const ItemRecord &r : table.rows())
            out.insert(r.TheContent);
        return out;
    }

private:
    QTemporaryDir m_dir;
};

class Quorvo
{
public:
    explicit Quorvo(const DataHome &home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", home.path());
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        m_process.setProcessEnvironment(env);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(executable(), {});
    }
    ~Quorvo()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool waitUntilReady()
    {
        const QString pattern = QStringLiteral("^Quorvo " QUORVO_VERSION "$");
        const QDeadlineTimer deadline(StepTimeoutMs);
        while (!deadline.hasExpired()) {
            QProcess search;
            search.start("xdotool", {"search", "--onlyvisible", "--name", pattern});
            search.waitForFinished();
            if (!search.readAllStandardOutput().trimmed().isEmpty())
                return true;
            QThread::msleep(100);
        }
        return false;
    }

private:
    QProcess m_process;
};

// Starts xclip owning the clipboard with text; returns once xclip has taken the selection
// (its foreground part ends then).
void copy(const QString &text)
{
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.setStandardErrorFile(QProcess::nullDevice());
    xclip.start("xclip", {"-selection", "clipboard", "-i"});
    xclip.write(text.toUtf8());
    xclip.closeWriteChannel();
    xclip.waitForFinished(StepTimeoutMs);
}

// How many of K texts copied at `rate` a second became items.
int capturedAt(int rate)
{
    DataHome home(0);
    Quorvo quorvo(home);
    if (!quorvo.waitUntilReady())
        return -1;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < K; ++i) {
        const qint64 due = qint64(i) * 1000 / rate;
        if (const qint64 wait = due - clock.elapsed(); wait > 0)
            QThread::msleep(static_cast<unsigned long>(wait));
        copy(QStringLiteral("rate %1 copy %2").arg(rate).arg(i));
    }
    // Until the last copy is in, or the program has had its time.
    const QString last = QStringLiteral("rate %1 copy %2\r\n").arg(rate).arg(K - 1);
    const QDeadlineTimer deadline(StepTimeoutMs);
    QSet<QString> stored;
    do {
        QThread::msleep(500);
        stored = home.contents();
    } while (!stored.contains(last) && !deadline.hasExpired());
    int captured = 0;
    for (int i = 0; i < K; ++i)
        captured += stored.contains(QStringLiteral("rate %1 copy %2\r\n").arg(rate).arg(i));
    return captured;
}

// Median milliseconds from a copy to the repository file holding its item.
double medianLatency(int storedItems)
{
    DataHome home(storedItems);
    Quorvo quorvo(home);
    if (!quorvo.waitUntilReady())
        return -1;
    std::vector<double> samples;
    for (int i = 0; i < LatencySamples; ++i) {
        const QString text = QStringLiteral("latency %1 sample %2").arg(storedItems).arg(i);
        const QDateTime before = QFileInfo(home.repository()).lastModified();
        QElapsedTimer t;
        t.start();
        copy(text);
        // The file is replaced whole by each save: watch its time stamp, then check that
        // the save holds the item.
        const QDeadlineTimer deadline(StepTimeoutMs);
        double at = -1;
        QDateTime seen = before;
        while (!deadline.hasExpired()) {
            const QDateTime now = QFileInfo(home.repository()).lastModified();
            if (now != seen) {
                seen = now;
                const double elapsed = double(t.nsecsElapsed()) / 1e6;
                if (home.contents().contains(text + "\r\n")) {
                    at = elapsed;
                    break;
                }
            }
            QThread::usleep(500);
        }
        if (at >= 0)
            samples.push_back(at);
        QThread::msleep(300); // let the handling of this copy end before the next
    }
    return median(samples);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (QGuiApplication::platformName() != u"xcb") {
        std::fprintf(stderr, "bench_capture needs an X server: run it under tests/e2e/with-x.sh\n");
        return 2;
    }
    std::printf("program: %s\n", qPrintable(executable()));
    for (const int rate : {5, 20, 50}) {
        const int captured = capturedAt(rate);
        std::printf("%2d copies/s: %3d of %d captured%s\n", rate, captured, K,
                    rate == 20 ? (captured == K ? "  (goal met: all)" : "  (goal missed: all)")
                               : "");
        std::fflush(stdout);
    }
    const double empty = medianLatency(0);
    const double full = medianLatency(StoredItems);
    std::printf("median copy-to-repository latency: %.1f ms with 0 items, %.1f ms with %d items\n",
                empty, full, StoredItems);
    const double ratio = empty > 0 ? full / empty : -1;
    std::printf("latency ratio %d items / 0 items: %.2f  (goal <= 1.5: %s)\n", StoredItems, ratio,
                ratio > 0 && ratio <= 1.5 ? "met" : "missed");
    return 0;
}
