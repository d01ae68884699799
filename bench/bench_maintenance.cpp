// Speed of the storage conversion, as ratios against the zip tools measured in the same run
// on the same files: ConvertStorage to zip (one archive per item, each synced to the disk
// before its file is removed) against one `zip` run packing every file into one archive,
// and ConvertStorage back to plain against one `unzip` of that archive. Same deflate level
// (zlib's default) on both sides. The conversion also removes each item's old form, which
// the tools do not: the removal of the originals with `rm` is timed beside them for a like
// comparison. Usage: bench_maintenance [items] [MiB]
// (default 10,000 items, 1024 MiB of content).
#include "core/settingkeys.h"
#include "repository/appstate.h"
#include "repository/storageconversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

using namespace quorvo;

namespace {

template <typename F> double timeMs(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// Text-like bytes (words of a small alphabet, line breaks), which deflate to about a third,
// as documents and sources do; a fifth of the items random bytes, as pictures are.
QByteArray content(int index, qint64 size)
{
    QRandomGenerator gen(quint32(index) + 1);
    QByteArray b(size, Qt::Uninitialized);
    if (index % 5 == 4) {
        for (char &c : b)
            c = char(gen.bounded(256));
        return b;
    }
    static const char letters[] = "etaoinshrdlucmfwypvbgkqjxz     \n,.";
    for (char &c : b)
        c = letters[gen.bounded(int(sizeof letters) - 1)];
    return b;
}

bool run(const QString &program, const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(program, args);
    if (!input.isEmpty()) {
        p.write(input);
        p.closeWriteChannel();
    }
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void syncAll()
{
    run(QStringLiteral("sync"), {});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int items = args.size() > 1 ? args[1].toInt() : 10000;
    const qint64 mib = args.size() > 2 ? args[2].toLongLong() : 1024;
    const qint64 itemBytes = mib * 1024 * 1024 / items;

    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-maintenance-XXXXXX"));
    AppState state;
    state.folders.setDataFolder(dir.filePath(QStringLiteral("data/")));
    QDir().mkpath(state.folders.TempFolder);
    const QString tools = dir.filePath(QStringLiteral("tools/"));
    QDir().mkpath(tools);
    QByteArray names;
    for (int i = 0; i < items; ++i) {
        const QString name = QStringLiteral("item%1.txt").arg(i);
        const QByteArray bytes = content(i, itemBytes);
        for (const QString &folder : {state.folders.DataFolder, tools}) {
            QFile f(folder + name);
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
                return 1;
            }
        }
        names += name.toUtf8() + '\n';
    }
    syncAll();
    std::printf("%d items, %lld MiB of content files\n", items, mib);

    // The baseline first: the files are as warm in the page cache for both.
    const double zipMs = timeMs([&] {
        QDir::setCurrent(tools);
        run(QStringLiteral("zip"),
            {QStringLiteral("-q"), QStringLiteral("all.zip"), QStringLiteral("-@")}, names);
        syncAll();
    });
    QStringList originals;
    for (const QByteArray &name : names.split('\n')) {
        if (!name.isEmpty())
            originals.append(tools + QString::fromUtf8(name));
    }
    const double rmMs = timeMs([&] {
        run(QStringLiteral("rm"), QStringList{QStringLiteral("-f")} + originals);
        syncAll();
    });
    MaintenanceProgress toZip;
    ConvertReport zipped;
    const double oursZipMs = timeMs([&] {
        zipped = ConvertStorage(state, true, toZip);
        syncAll();
    });
    const double unzipMs = timeMs([&] {
        run(QStringLiteral("unzip"),
            {QStringLiteral("-q"), QStringLiteral("-o"), tools + QStringLiteral("all.zip"),
             QStringLiteral("-d"), dir.filePath(QStringLiteral("unzipped"))});
        syncAll();
    });
    MaintenanceProgress toPlain;
    ConvertReport plain;
    const double oursUnzipMs = timeMs([&] {
        plain = ConvertStorage(state, false, toPlain);
        syncAll();
    });
    QDir::setCurrent(QDir::tempPath());

    if (zipped.converted != items || plain.converted != items) {
        std::fprintf(stderr, "converted %d and %d of %d items\n", zipped.converted, plain.converted,
                     items);
        return 1;
    }
    std::printf("to zip:   ConvertStorage %8.0f ms   zip   %8.0f ms   ratio %.2f (goal <= 1.5)\n",
                oursZipMs, zipMs, oursZipMs / zipMs);
    std::printf("          zip, then rm of the originals          %8.0f ms   ratio %.2f\n",
                zipMs + rmMs, oursZipMs / (zipMs + rmMs));
    std::printf("to plain: ConvertStorage %8.0f ms   unzip %8.0f ms   ratio %.2f (goal <= 1.5)\n",
                oursUnzipMs, unzipMs, oursUnzipMs / unzipMs);
    std::printf("          unzip, then rm of as many files       %8.0f ms   ratio %.2f\n",
                unzipMs + rmMs, oursUnzipMs / (unzipMs + rmMs));
    return 0;
}
