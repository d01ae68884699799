// Clipboard capture of the real program, driven from outside with xclip as a user's other
// programs would: K distinct texts copied at 5, 20 and 50 copies a second with no items and
// at 20 and 50 with 100,000 items stored (how many became items), and the median time from
// a copy to its item being saved (repository file and journal) with none, 10,000 and
// 100,000 items already stored, reported as ratios against the empty run; and the time from
// copying a 1920x1080 PNG and a 5 MB text (handed over in INCR pieces) to their items being
// saved, against xclip -o reading the same copy into a file.
// Needs an X server with a window manager (tests/e2e/with-x.sh) or a sway session
// (tests/e2e/with-sway.sh), where wl-copy copies. "bench_capture short" measures 20 copies a
// second and the latency with none and 100,000 items only, the figures that
// bench/capture-x11-and-sway.sh puts side by side; under sway that is all it measures (the
// large copies are timed against xclip).
#include "benchhome.h"
#include "buildconfig.h"
#include "core/cipher.h"
#include "quorvodata.h"
#include "repository/appstate.h"
#include "repository/journal.h"
#include "repository/repositoryfile.h"
#include "wlcopy.h"
#include "xclipcopy.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <tuple>
#include <vector>

using namespace quorvo;

namespace {

constexpr int K = 200;
constexpr int LatencySamples = 25;
constexpr int StoredItems = 10000;
constexpr int ManyStoredItems = 100000;
constexpr int StepTimeoutMs = 60000;

QString executable()
{
    const QString beside =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../src/app/quorvo");
    return qEnvironmentVariableIsSet("QUORVO_EXECUTABLE")
               ? qEnvironmentVariable("QUORVO_EXECUTABLE")
               : QFileInfo(beside).absoluteFilePath();
}

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(u"wayland");
}

// Another program copies, with the clipboard tool of the display server in use.
bool copy(const QByteArray &data, const QString &type = {})
{
    return onWayland() ? test::wlCopy(data, type) : test::xclipCopy(data, type);
}

// Whether the program's main window is on the screen.
bool windowShown(qint64 pid)
{
    QProcess search;
    if (onWayland()) {
        search.start("swaymsg", {"-t", "get_tree"});
        search.waitForFinished();
        return search.readAllStandardOutput().contains("\"pid\": " + QByteArray::number(pid));
    }
    search.start("xdotool", {"search", "--onlyvisible", "--name", "^Quorvo " QUORVO_VERSION "$"});
    search.waitForFinished();
    return !search.readAllStandardOutput().trimmed().isEmpty();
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
        bench::writeUnattendedHome(m_dir.filePath("quorvo"), storedItems);
    }
    QString path() const { return m_dir.path(); }
    QString settingsFolder() const { return m_dir.filePath("quorvo/VelmoraSettings/"); }
    QString repository() const { return settingsFolder() + RepositoryFileName; }
    QString journal() const { return settingsFolder() + JournalFileName; }
    // Changes whenever a save lands: a record appended or a checkpoint written.
    QString saveStamp() const
    {
        const QFileInfo file(repository());
        const QFileInfo changes(journal());
        return file.lastModified().toString(Qt::ISODateWithMs) + QString::number(file.size()) +
               changes.lastModified().toString(Qt::ISODateWithMs) + QString::number(changes.size());
    }

    // The contents of the stored items; empty when nothing can be read.
    QSet<QString> contents() const
    {
        QSet<QString> out;
        for (const ItemRecord &r : test::storedItems(settingsFolder()))
            out.insert(r.TheContent);
        return out;
    }

private:
    QTemporaryDir m_dir;
};

class Quorvo
{
public:
    explicit Quorvo(const DataHome &home) : m_log(home.path() + QStringLiteral("/stderr.log"))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", home.path());
        env.insert("XDG_RUNTIME_DIR", bench::privateRuntimeFolder(home.path()));
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        env.insert("QUORVO_STALL_PROBE", "1");
        env.insert("QT_LOGGING_RULES", "quorvo.stall.info=true");
        m_process.setProcessEnvironment(env);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(m_log);
        m_process.start(executable(), {});
    }
    // From here on, longestStall() counts.
    void markStalls() { m_logFrom = QFileInfo(m_log).size(); }
    // The longest time the program's user-interface thread did not run its event loop since
    // markStalls(), as its stall probe logged it; -1 when it logged nothing.
    int longestStall() const
    {
        QFile log(m_log);
        if (!log.open(QIODevice::ReadOnly) || !log.seek(m_logFrom))
            return -1;
        static const QRegularExpression line(QStringLiteral("longest stall (\\d+) ms"));
        int longest = -1;
        for (auto m = line.globalMatch(QString::fromUtf8(log.readAll())); m.hasNext();)
            longest = std::max(longest, m.next().captured(1).toInt());
        return longest;
    }
    ~Quorvo()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool waitUntilReady()
    {
        const QDeadlineTimer deadline(StepTimeoutMs);
        while (!deadline.hasExpired()) {
            if (windowShown(m_process.processId()))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

private:
    QString m_log;
    qint64 m_logFrom = 0;
    QProcess m_process;
};

// How many of K texts copied at `rate` a second became items; *stall gets the longest stall
// of the user-interface thread meanwhile.
int capturedAt(int rate, int storedItems, int *stall)
{
    DataHome home(storedItems);
    Quorvo quorvo(home);
    if (!quorvo.waitUntilReady())
        return -1;
    // The first copy of a fresh install adds the FAQ link and previews it, which starts the
    // web engine (seconds, once in the program's life): done before the burst is measured.
    copy("warm-up");
    const QDeadlineTimer warm(StepTimeoutMs);
    while (!home.contents().contains("warm-up\r\n") && !warm.hasExpired())
        QThread::msleep(200);
    QThread::msleep(2000); // the start-up's own work done
    quorvo.markStalls();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < K; ++i) {
        const qint64 due = qint64(i) * 1000 / rate;
        if (const qint64 wait = due - clock.elapsed(); wait > 0)
            QThread::msleep(static_cast<unsigned long>(wait));
        copy(QStringLiteral("rate %1 copy %2").arg(rate).arg(i).toUtf8());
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
    *stall = quorvo.longestStall();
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
        const QString before = home.saveStamp();
        QElapsedTimer t;
        t.start();
        copy(text.toUtf8());
        // Watch the saved files' stamps, then check that the save holds the item.
        const QDeadlineTimer deadline(StepTimeoutMs);
        double at = -1;
        QString seen = before;
        while (!deadline.hasExpired()) {
            const QString now = home.saveStamp();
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

// The copy of sample i: its data differs from every other sample's, so each is a new item.
QByteArray largeSample(const QByteArray &data, const QString &type, int i)
{
    if (type != u"image/png")
        return data + " sample " + QByteArray::number(i);
    QImage image = QImage::fromData(data);
    image.setPixel(i, 0, qRgb(i, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Median milliseconds from copying each sample to the next item being saved, and from
// copying it to `xclip -o` having written it to a file.
std::pair<double, double> largeCopyTimes(const QByteArray &data, const QString &type)
{
    constexpr int Samples = 5;
    std::vector<double> own, xclip;
    QTemporaryDir out;
    for (int i = 0; i < Samples; ++i) {
        // Made before the clock starts, as for the program's samples below.
        const QByteArray sample = largeSample(data, type, i);
        QElapsedTimer t;
        t.start();
        test::xclipCopy(sample, type);
        QProcess read;
        read.setStandardOutputFile(out.filePath("copy"));
        read.start("xclip", {"-selection", "clipboard", "-o", "-t", type});
        if (read.waitForFinished(StepTimeoutMs) && read.exitCode() == 0)
            xclip.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    DataHome home(0);
    Quorvo quorvo(home);
    if (!quorvo.waitUntilReady())
        return {-1, -1};
    copy("warm-up");
    const QDeadlineTimer warm(StepTimeoutMs);
    while (!home.contents().contains("warm-up\r\n") && !warm.hasExpired())
        QThread::msleep(200);
    QThread::msleep(2000);
    for (int i = 0; i < Samples; ++i) {
        const qsizetype before = home.contents().size();
        const QByteArray sample = largeSample(data, type, Samples + i);
        QString seen = home.saveStamp();
        QElapsedTimer t;
        t.start();
        test::xclipCopy(sample, type);
        const QDeadlineTimer deadline(StepTimeoutMs);
        while (!deadline.hasExpired()) {
            if (const QString now = home.saveStamp(); now != seen) {
                seen = now;
                const double elapsed = double(t.nsecsElapsed()) / 1e6;
                if (home.contents().size() > before) {
                    own.push_back(elapsed);
                    break;
                }
            }
            QThread::usleep(500);
        }
        QThread::msleep(500);
    }
    return {median(own), median(xclip)};
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (QGuiApplication::platformName() != u"xcb" && !onWayland()) {
        std::fprintf(stderr, "bench_capture needs an X server or a sway session: run it under "
                             "tests/e2e/with-x.sh or tests/e2e/with-sway.sh\n");
        return 2;
    }
    std::printf("program: %s on %s\n", qPrintable(executable()),
                onWayland() ? "Wayland (sway)" : "X11");
    // "bench_capture large" measures the large copies only.
    const bool largeOnly = app.arguments().contains(QStringLiteral("large"));
    const bool shortRun = onWayland() || app.arguments().contains(QStringLiteral("short"));
    for (const int stored : largeOnly ? std::vector<int>{} : std::vector<int>{0, ManyStoredItems}) {
        for (const int rate : shortRun      ? std::vector<int>{20}
                              : stored == 0 ? std::vector<int>{5, 20, 50}
                                            : std::vector<int>{20, 50}) {
            int stall = -1;
            const int captured = capturedAt(rate, stored, &stall);
            std::printf(
                "%2d copies/s with %6d items: %3d of %d captured%s; longest stall of the "
                "user-interface thread %d ms%s\n",
                rate, stored, captured, K,
                rate >= 20 ? (captured == K ? " (goal met: all)" : " (goal missed: all)") : "",
                stall, stall >= 0 && stall < 50 ? " (goal < 50: met)" : " (goal < 50: missed)");
            std::fflush(stdout);
        }
    }
    const double empty = largeOnly ? -1 : medianLatency(0);
    for (const int stored : largeOnly  ? std::vector<int>{}
                            : shortRun ? std::vector<int>{ManyStoredItems}
                                       : std::vector<int>{StoredItems, ManyStoredItems}) {
        const double full = medianLatency(stored);
        const double ratio = empty > 0 ? full / empty : -1;
        std::printf(
            "median copy-to-saved latency: %.1f ms with 0 items, %.1f ms with %d items; "
            "ratio %.2f%s\n",
            empty, full, stored, ratio,
            stored == ManyStoredItems
                ? (ratio > 0 && ratio <= 1.5 ? "  (goal <= 1.5: met)" : "  (goal <= 1.5: missed)")
                : "");
        std::fflush(stdout);
    }
    if (shortRun)
        return 0;
    const QByteArray text = QByteArray("a line of a large copy\n").repeated(5 * 1024 * 1024 / 23);
    for (const auto &[name, data, type] :
         {std::tuple{"1920x1080 PNG", test::screenshotPng(1920, 1080), QStringLiteral("image/png")},
          std::tuple{"5 MB text", text, QStringLiteral("UTF8_STRING")}}) {
        const auto [own, xclip] = largeCopyTimes(data, type);
        const double ratio = own > 0 && xclip > 0 ? own / xclip : -1;
        std::printf("large copy, %s (%lld bytes): copy-to-saved %.1f ms, xclip -o %.1f ms; "
                    "ratio %.2f%s\n",
                    name, static_cast<long long>(data.size()), own, xclip, ratio,
                    ratio > 0 && ratio <= 1.5 ? "  (goal <= 1.5: met)" : "  (goal <= 1.5: missed)");
        std::fflush(stdout);
    }
    return 0;
}
