// Speed and memory of the repository file, as ratios against baselines measured in the same
// run: SaveRepository against one plain write of as many bytes; LoadRepository against
// reading and deciphering the same file; the resident memory of a loaded table against the
// size of its packet (measured in a child process that only loads); the save of one change
// through the journal against the whole-file save; LoadRepository with a journal of 10,000
// records against the load without one.
#include "core/cipher.h"
#include "general/filewrite.h"
#include "repository/appstate.h"
#include "repository/journal.h"
#include "repository/largebuffer.h"
#include "repository/repositoryfile.h"
#include "repository/tablepacket.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

using namespace quorvo;

namespace {

constexpr int TextUnits = 1024; // ~1 KB items: ItemSize 1.0

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename F> double timeMs(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

qint64 residentBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

void fill(ItemTable &t, int count)
{
    QRandomGenerator gen(2024);
    static const char16_t letters[] = u"abcdefghijklmnopqrstuvwxyz      ABCDEFGHIJ.,;\r\n";
    const int nLetters = int(std::size(letters)) - 1;
    t.setAfterPostEnabled(false);
    for (int i = 0; i < count; ++i) {
        QString text(TextUnits, Qt::Uninitialized);
        for (QChar &c : text)
            c = QChar(letters[gen.bounded(nLetters)]);
        ItemRecord r;
        r.TheContent = text;
        r.Caption = text.left(text.indexOf(u'\r') < 0 ? 255 : text.indexOf(u'\r')).left(255);
        r.LastUsed = 46000 + gen.generateDouble() * 400;
        r.CopiedFrom = QStringLiteral("Some window title - Editor");
        r.ApplicationName = QStringLiteral("editor");
        r.TimesUsed = gen.bounded(50);
        r.ItemSize = double(TextUnits) / 1024;
        t.Append(std::move(r));
    }
    t.setAfterPostEnabled(true);
}

bool plainWrite(const QString &path, const QByteArray &bytes, bool sync)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ok = f.write(bytes) == bytes.size();
    f.flush();
    if (sync)
        ::fsync(f.handle());
    return ok;
}

// Child mode: load the repository of folder and print the resident growth in bytes.
int measureLoad(const QString &settingsFolder)
{
    AppState state;
    state.folders.SettingsFolder = settingsFolder;
    const qint64 before = residentBytes();
    ItemTable table;
    QElapsedTimer timer;
    timer.start();
    if (!LoadRepository(state, table).ok)
        return 1;
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const qint64 after = residentBytes();
    std::printf("%lld %.1f\n", static_cast<long long>(after - before), ms);
    return 0;
}

constexpr int JournalRecords = 10000;

// One change saved through the journal, and the load with a long journal behind the file.
void journalFigures(AppState &state, int rounds, double wholeFileSave)
{
    ItemTable &table = state.cdsClipboardData;
    if (!LoadRepository(state, table).ok)
        return;
    QRandomGenerator gen(7);
    std::vector<double> change;
    for (int i = 0; i < 50; ++i) {
        const int row = int(gen.bounded(table.size()));
        change.push_back(timeMs([&] { table.Edit(row, [](ItemRecord &r) { ++r.TimesUsed; }); }));
    }
    std::vector<double> loadBare;
    for (int i = 0; i < rounds; ++i) {
        ItemTable loaded;
        loadBare.push_back(timeMs([&] { LoadRepository(state, loaded); }));
    }
    // Records as a day of use writes them: mostly one row touched, now and then one added.
    QByteArray journal = journalHeader();
    std::int32_t nextId = table.nextId();
    for (int i = 0; i < JournalRecords; ++i) {
        JournalChanges c;
        ItemRecord r = table.at(int(gen.bounded(table.size())));
        if (i % 4 == 0) {
            r.ID = nextId++;
            r.TimesUsed = 0;
        } else {
            ++r.TimesUsed;
        }
        c.rows.push_back(std::move(r));
        c.nextId = nextId;
        journal += encodeJournalRecord(c);
    }
    const QString journalFile = state.folders.SettingsFolder + QLatin1String(JournalFileName);
    state.Saver.detach();
    plainWrite(journalFile, journal, true);
    std::vector<double> loadJournal;
    for (int i = 0; i < rounds; ++i) {
        ItemTable loaded;
        loadJournal.push_back(timeMs([&] { LoadRepository(state, loaded); }));
    }
    QFile::remove(journalFile);
    std::printf("One change saved (journal append + fdatasync) %7.2f ms   whole-file save %.1f ms "
                "(ratio %.3f)\n",
                median(change), wholeFileSave, median(change) / wholeFileSave);
    std::printf("LoadRepository with a journal of %d records (%.1f MiB) %.1f ms, without %.1f ms"
                "   ratio %.2f (goal <= 1.2)\n",
                JournalRecords, double(journal.size()) / (1 << 20), median(loadJournal),
                median(loadBare), median(loadJournal) / median(loadBare));
}

void run(int count, const QString &self)
{
    QTemporaryDir dir;
    AppState state;
    state.folders.setDataFolder(dir.path());
    QDir().mkpath(state.folders.SettingsFolder);
    ItemTable &table = state.cdsClipboardData;
    fill(table, count);
    const QString file = state.folders.SettingsFolder + QLatin1String(RepositoryFileName);
    const QString plainFile = state.folders.SettingsFolder + QStringLiteral("plain.bin");
    const int rounds = count >= 100000 ? 3 : 5;

    std::vector<double> save, write, writeSync;
    for (int i = 0; i < rounds; ++i)
        save.push_back(timeMs([&] { SaveRepository(state, table); }));
    QFile stored(file);
    stored.open(QIODevice::ReadOnly);
    const QByteArray cipher = stored.readAll();
    stored.close();
    for (int i = 0; i < rounds; ++i) {
        write.push_back(timeMs([&] { plainWrite(plainFile, cipher, false); }));
        writeSync.push_back(timeMs([&] { plainWrite(plainFile, cipher, true); }));
    }

    std::vector<double> load, readDecipher;
    for (int i = 0; i < rounds; ++i) {
        ItemTable loaded;
        load.push_back(timeMs([&] { LoadRepository(state, loaded); }));
        readDecipher.push_back(timeMs([&] {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            QByteArray data = largeBuffer(f.size());
            f.read(data.data(), data.size());
            const CipherKey key = cipherKey();
            auto *b = reinterpret_cast<std::uint8_t *>(data.data());
            DecryptBuffer(b, std::int32_t(data.size()), b, key, std::int32_t(data.size()));
        }));
    }

    // Where the time goes.
    std::vector<double> serialise, encipher, atomic, readOnly, decipher, parse;
    for (int i = 0; i < rounds; ++i) {
        QByteArray packet, enc;
        serialise.push_back(timeMs([&] { packet = writeTablePacket(table); }));
        encipher.push_back(timeMs([&] {
            enc = largeBuffer(packet.size());
            const CipherKey key = cipherKey();
            EncryptBuffer(reinterpret_cast<const std::uint8_t *>(packet.constData()),
                          std::int32_t(packet.size()), reinterpret_cast<std::uint8_t *>(enc.data()),
                          key, std::int32_t(packet.size()));
        }));
        atomic.push_back(timeMs([&] { writeFileAtomically(file, enc); }));
        QByteArray data;
        readOnly.push_back(timeMs([&] {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            data = largeBuffer(f.size());
            f.read(data.data(), data.size());
        }));
        decipher.push_back(timeMs([&] {
            const CipherKey key = cipherKey();
            auto *b = reinterpret_cast<std::uint8_t *>(data.data());
            DecryptBuffer(b, std::int32_t(data.size()), b, key, std::int32_t(data.size()));
        }));
        ItemTable loaded;
        parse.push_back(timeMs([&] { LoadTablePacket(state, data, loaded); }));
    }

    const double mb = double(cipher.size()) / (1 << 20);
    std::printf("\n== %d text items of %d UTF-16 units; repository file %.1f MiB\n", count,
                TextUnits, mb);
    std::printf("SaveRepository          %9.1f ms\n", median(save));
    std::printf("  one plain write       %9.1f ms   ratio %.2f (goal <= 2)\n", median(write),
                median(save) / median(write));
    std::printf("  plain write + fsync   %9.1f ms   ratio %.2f (same durability as the save)\n",
                median(writeSync), median(save) / median(writeSync));
    std::printf(
        "  parts: packet %.1f ms, encipher %.1f ms, write through a temporary file %.1f ms\n",
        median(serialise), median(encipher), median(atomic));
    std::printf("LoadRepository          %9.1f ms\n", median(load));
    std::printf("  read + decipher       %9.1f ms   ratio %.2f (goal <= 3)\n", median(readDecipher),
                median(load) / median(readDecipher));
    std::printf("  parts: read %.1f ms, decipher %.1f ms, rows from the packet %.1f ms\n",
                median(readOnly), median(decipher), median(parse));

    journalFigures(state, rounds, median(save));

    if (count >= 100000) {
        QProcess child;
        child.start(self, {QStringLiteral("--measure-load"), state.folders.SettingsFolder});
        child.waitForFinished(-1);
        const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
        const double rss = out.value(0).toDouble();
        std::printf("LoadRepository in a fresh process (first load at start-up) %.1f ms\n",
                    out.value(1).toDouble());
        std::printf("Resident memory of the loaded table %.1f MiB, packet %.1f MiB   ratio %.2f "
                    "(goal <= 2)\n",
                    rss / (1 << 20), mb, rss / double(cipher.size()));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--measure-load"))
        return measureLoad(args[2]);
    for (const int count : {10000, 100000})
        run(count, app.applicationFilePath());
    return 0;
}
