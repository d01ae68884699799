#include "online/crashreport.h"

#include "buildconfig.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QSysInfo>
#include <execinfo.h>

namespace quorvo {

namespace {

struct Mapping
{
    quintptr start = 0;
    quintptr end = 0;
    quintptr offset = 0;
    QString module;
};

QList<Mapping> parseMaps(const QString &maps)
{
    QList<Mapping> result;
    for (const QString &line : maps.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // start-end perms offset dev inode path
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        if (f.size() < 6 || !f.at(5).startsWith(QLatin1Char('/')))
            continue;
        const QStringList range = f.at(0).split(QLatin1Char('-'));
        if (range.size() != 2)
            continue;
        Mapping m;
        m.start = range.at(0).toULongLong(nullptr, 16);
        m.end = range.at(1).toULongLong(nullptr, 16);
        m.offset = f.at(2).toULongLong(nullptr, 16);
        m.module = f.mid(5).join(QLatin1Char(' '));
        result.append(m);
    }
    return result;
}

// addr2line for several offsets of one module: a function line and a place line each.
QStringList addr2line(const QString &module, const QStringList &offsets)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("addr2line"));
    if (tool.isEmpty())
        return {};
    QProcess p;
    p.start(tool,
            QStringList{QStringLiteral("-f"), QStringLiteral("-C"), QStringLiteral("-e"), module} +
                offsets);
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {};
    const QStringList lines =
        QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    return lines.size() >= 2 * offsets.size() ? lines : QStringList();
}

// An ELF executable of type ET_EXEC is loaded at the addresses it was linked for.
bool isFixedAddress(const QString &module)
{
    QFile f(module);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(18);
    return head.size() == 18 &&
           head.startsWith("\x7f"
                           "ELF") &&
           head.at(16) == 2 && head.at(17) == 0;
}

QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

} // namespace

QString CrashReportHeader()
{
    return QStringLiteral("Application: Quorvo\nApplication version: " QUORVO_VERSION "\n"
                          "Qt version: %1 (built with " QT_VERSION_STR ")\n"
                          "System: %2, kernel %3 %4, %5\n")
        .arg(QString::fromLatin1(qVersion()), QSysInfo::prettyProductName(), QSysInfo::kernelType(),
             QSysInfo::kernelVersion(), QSysInfo::currentCpuArchitecture());
}

QString CrashReportThreads()
{
    QString text;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString name = readText(tasks.filePath(tid + QStringLiteral("/comm"))).trimmed();
        const QString stat = readText(tasks.filePath(tid + QStringLiteral("/stat")));
        // The state follows the name in parentheses, which may itself hold any character.
        const qsizetype close = stat.lastIndexOf(QLatin1Char(')'));
        const QString state = close > 0 ? stat.mid(close + 2, 1) : QString();
        text += QStringLiteral("  %1 %2 %3\n").arg(tid, name, state);
    }
    return text;
}

QString SymbolizeFrames(const QList<quintptr> &frames, const QString &maps, bool firstIsExact)
{
    const QList<Mapping> mappings = parseMaps(maps);
    // Where each module was loaded: the start of its mapping from the file's beginning.
    QHash<QString, quintptr> bases;
    for (const Mapping &m : mappings) {
        if (m.offset == 0 && (!bases.contains(m.module) || m.start < bases.value(m.module)))
            bases.insert(m.module, m.start);
    }
    QStringList lines(frames.size());
    QHash<QString, QList<int>> byModule;
    QHash<int, QString> offsets;
    for (int i = 0; i < frames.size(); ++i) {
        // A return address points after its call; the call itself is one byte before.
        const quintptr pc = i == 0 && firstIsExact ? frames.at(i) : frames.at(i) - 1;
        lines[i] = QStringLiteral("0x%1").arg(frames.at(i), 0, 16);
        for (const Mapping &m : mappings) {
            if (pc < m.start || pc >= m.end)
                continue;
            // Position-independent modules are named by the address less their load base,
            // fixed-address executables by the address itself.
            const quintptr base = isFixedAddress(m.module) ? 0 : bases.value(m.module, m.start);
            const QString offset = QStringLiteral("0x%1").arg(pc - base, 0, 16);
            lines[i] = QStringLiteral("%1+%2").arg(m.module, offset);
            byModule[m.module].append(i);
            offsets.insert(i, offset);
            break;
        }
    }
    for (auto it = byModule.cbegin(); it != byModule.cend(); ++it) {
        QStringList wanted;
        for (int i : it.value())
            wanted.append(offsets.value(i));
        const QStringList named = addr2line(it.key(), wanted);
        if (named.isEmpty())
            continue;
        for (int k = 0; k < it.value().size(); ++k) {
            const QString function = named.at(2 * k);
            if (function == QLatin1String("??"))
                continue;
            const int i = it.value().at(k);
            lines[i] = QStringLiteral("%1 at %2 (%3)")
                           .arg(function, named.at(2 * k + 1), QFileInfo(it.key()).fileName());
        }
    }
    QString text;
    for (int i = 0; i < lines.size(); ++i)
        text += QStringLiteral("  #%1 %2\n").arg(i).arg(lines.at(i));
    return text;
}

QString CurrentMemoryMap()
{
    return readText(QStringLiteral("/proc/self/maps"));
}

QString CurrentStack(int skip)
{
    void *buffer[64];
    const int n = backtrace(buffer, 64);
    QList<quintptr> frames;
    for (int i = skip + 1; i < n; ++i)
        frames.append(reinterpret_cast<quintptr>(buffer[i]));
    return SymbolizeFrames(frames, CurrentMemoryMap(), false);
}

QString TakeSavedCrashReport(const QString &settingsFolder)
{
    const QString path = QDir(settingsFolder).filePath(QString::fromLatin1(SavedCrashReportName));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString saved = QString::fromLocal8Bit(file.readAll());
    const QDateTime written = QFileInfo(file).lastModified();
    file.close();
    // The signal handler cannot format a time; the file's own is the crash's.
    const qsizetype errorAt = saved.indexOf(QLatin1String("\nError: "));
    if (errorAt >= 0)
        saved.insert(errorAt + 1, QStringLiteral("Time: %1\n").arg(written.toString(Qt::ISODate)));
    QFile::remove(path);
    // The crash wrote raw addresses and its memory map: the names come now, outside the
    // signal handler, where starting addr2line is allowed.
    const qsizetype stackAt = saved.indexOf(QLatin1String("\nStack:\n"));
    const qsizetype threadsAt = saved.indexOf(QLatin1String("\nThreads:\n"));
    const qsizetype mapsAt = saved.indexOf(QLatin1String("\nMaps:\n"));
    if (stackAt < 0 || threadsAt < stackAt || mapsAt < threadsAt)
        return saved;
    QList<quintptr> frames;
    const QString stack = saved.mid(stackAt + 8, threadsAt + 1 - (stackAt + 8));
    for (const QString &line : stack.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        frames.append(line.trimmed().toULongLong(nullptr, 16));
    return saved.left(stackAt + 8) + SymbolizeFrames(frames, saved.mid(mapsAt + 7)) +
           saved.mid(threadsAt + 1, mapsAt + 1 - (threadsAt + 1));
}

bool IsFirstReport(const QString &signature)
{
    static QMutex mutex;
    static QSet<QString> reported;
    const QMutexLocker lock(&mutex);
    if (reported.contains(signature))
        return false;
    reported.insert(signature);
    return true;
}

} // namespace quorvo
