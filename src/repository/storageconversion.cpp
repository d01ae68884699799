#include "repository/storageconversion.h"

#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "core/translation.h"
#include "general/filewrite.h"
#include "repository/appstate.h"
#include "repository/contentfiles.h"
#include "repository/ziparchive.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

namespace quorvo {

namespace {

// How much new content is synced at once: few syncs, and not much written twice over when
// a run is stopped.
constexpr int BatchItems = 512;
constexpr qint64 BatchBytes = qint64(256) << 20;
// Items handed to each packing thread at once: enough to keep the cores busy, few enough that
// Cancel is felt at once.
constexpr int PackedPerWorker = 4;

} // namespace

bool ConfirmStorageConversion(CoreContext &ctx, bool currentlyZipped)
{
    const MessageAnswer answer = ctx.prompter->messageBox(
        Translate(ctx, QStringLiteral("This process may take awhile, continue")) + u'?',
        MessageButtons::YesNo, MessageKind::Question);
    if (answer == MessageAnswer::Yes)
        return true;
    writeSetting(*ctx.Settings, keys::ZipFolder, currentlyZipped);
    SaveSettings(ctx);
    return false;
}

StorageConversion::StorageConversion(const AppState &state, bool toZip)
    : m_folders(state.folders), m_toZip(toZip),
      m_staging(state.folders.TempFolder + QStringLiteral("convert/")),
      m_packers(std::max(1, QThread::idealThreadCount()))
{
    for (const ItemRecord &r : state.cdsClipboardData.rows())
        m_captions.insert(r.Caption);
}

void StorageConversion::skip(const QString &name, const QString &reason)
{
    m_report.skipped.append(name + QStringLiteral(": ") + reason);
}

void StorageConversion::run(MaintenanceProgress &progress)
{
    const QFileInfoList entries = QDir(m_folders.DataFolder)
                                      .entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                                         QDir::System | QDir::NoDotAndDotDot,
                                                     QDir::Name);
    progress.setTotal(int(entries.size()));
    DeleteFolderContents(m_staging, true);
    std::vector<QFileInfo> group;
    for (const QFileInfo &entry : entries) {
        if (!progress.next(entry.fileName())) {
            m_report.cancelled = true;
            break;
        }
        // A link's target is not ours to pack or replace.
        if (entry.isSymLink()) {
            skip(entry.fileName(), QStringLiteral("a symbolic link is left as it is"));
            continue;
        }
        if (m_toZip) {
            group.push_back(entry);
            if (int(group.size()) >= m_packers * PackedPerWorker)
                zipGroup(std::exchange(group, {}));
        } else {
            unzipEntry(entry);
        }
        if (int(m_pending.size()) >= BatchItems || m_pendingBytes >= BatchBytes)
            settle();
    }
    zipGroup(std::move(group));
    settle();
    DeleteFolderContents(m_staging, true);
}

void StorageConversion::zipGroup(std::vector<QFileInfo> group)
{
    // Every item is an archive of its own, so they pack side by side, one per core.
    std::vector<std::optional<OpResult>> results(group.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < group.size();)
            results[i] = packEntry(group[i]);
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < std::min<int>(m_packers, int(group.size())); ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread &t : helpers)
        t.join();
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (!results[i])
            continue;
        if (*results[i])
            written(group[i].absoluteFilePath(), group[i].isDir() ? 0 : group[i].size());
        else
            skip(group[i].fileName(), results[i]->message);
    }
}

void StorageConversion::written(const QString &oldPath, qint64 bytes)
{
    m_pending.push_back({oldPath, QFileInfo(oldPath).isDir()});
    m_pendingBytes += bytes;
}

void StorageConversion::settle()
{
    if (m_pending.empty())
        return;
    const bool synced = syncFileSystem(m_folders.DataFolder);
    for (const Pending &p : std::exchange(m_pending, {})) {
        const QString name = QFileInfo(p.oldPath).fileName();
        if (!synced)
            skip(name,
                 QStringLiteral("the new form could not be synced to the disk; both are kept"));
        else if (p.folder ? !DeleteFolderContents(p.oldPath, true) : !QFile::remove(p.oldPath))
            skip(name, QStringLiteral("converted, but the old form could not be removed"));
        else
            ++m_report.converted;
    }
    m_pendingBytes = 0;
}

std::optional<OpResult> StorageConversion::packEntry(const QFileInfo &entry) const
{
    const QString name = entry.fileName();
    if (entry.isDir()) {
        if (QDir::cleanPath(entry.absoluteFilePath()) == QDir::cleanPath(m_folders.SettingsFolder))
            return std::nullopt;
        return ZipFolder(entry.absoluteFilePath());
    }
    // An archive already (an earlier run that stopped) unless an item is named so.
    const bool archive = name.endsWith(QLatin1String(FileZipSuffix)) ||
                         name.endsWith(QLatin1String(FolderZipSuffix));
    if (archive && !m_captions.contains(name))
        return std::nullopt;
    // The work file of an archive whose writing was cut off: its item is whole in its plain
    // form, which this run packs again.
    static const QRegularExpression unfinished(QStringLiteral("-(File|Folder)\\.zip\\.\\w{6}$"));
    if (unfinished.match(name).hasMatch() && !m_captions.contains(name)) {
        QFile::remove(entry.absoluteFilePath());
        return std::nullopt;
    }
    return ZipFile(entry.absoluteFilePath());
}

void StorageConversion::unzipEntry(const QFileInfo &entry)
{
    if (!entry.isFile())
        return;
    const QString name = entry.fileName();
    QString error;
    bool done = false;
    if (name.endsWith(QLatin1String(FolderZipSuffix)) && name.size() > 11) {
        done = unpackFolder(entry.absoluteFilePath(), name.chopped(11), &error);
    } else if (name.endsWith(QLatin1String(FileZipSuffix)) && name.size() > 9) {
        done = unpackFile(entry.absoluteFilePath(), name.chopped(9), &error);
    } else {
        return; // plain already
    }
    if (done)
        written(entry.absoluteFilePath(), entry.size());
    else
        skip(name, error);
}

bool StorageConversion::unpackFile(const QString &zip, const QString &caption, QString *error)
{
    // An archive of one file holds that file under its own name and nothing else: any other
    // name would write over another item's content.
    QStringList names;
    if (const OpResult listed = ZipArchive::entryNames(zip, names); !listed) {
        *error = listed.message;
        return false;
    }
    if (names != QStringList{caption}) {
        *error = QStringLiteral("the archive holds other names than \"%1\"").arg(caption);
        return false;
    }
    const QString target = m_folders.DataFolder + caption;
    const QString unpacked = m_staging + caption;
    bool ok = false;
    if (const OpResult r =
            ZipArchive::extractAll(zip, m_staging, nullptr, ZipArchive::Extract::Unsynced);
        !r)
        *error = r.message;
    else if (QFileInfo(target).isDir())
        *error = QStringLiteral("a folder of that name is in the way");
    else if (!renameReplacing(unpacked, target))
        *error = QStringLiteral("%1: could not be written").arg(target);
    else
        ok = true;
    QFile::remove(unpacked);
    return ok;
}

bool StorageConversion::unpackFolder(const QString &zip, const QString &caption, QString *error)
{
    const QString staging = m_staging + QStringLiteral("folder");
    const QString target = m_folders.DataFolder + caption;
    bool ok = false;
    if (const OpResult r =
            ZipArchive::extractAll(zip, staging, nullptr, ZipArchive::Extract::Unsynced);
        !r) {
        *error = r.message;
    } else if (QFileInfo(target).isFile() || QFileInfo(target).isSymLink()) {
        *error = QStringLiteral("a file of that name is in the way");
    } else if (QFileInfo(target).isDir() && !DeleteFolderContents(target, true)) {
        // What is left of an earlier plain form; the archive still holds the item.
        *error = QStringLiteral("%1: the old folder could not be removed").arg(target);
    } else if (!renameReplacing(staging, target)) {
        *error = QStringLiteral("%1: could not be written").arg(target);
    } else {
        ok = true;
    }
    DeleteFolderContents(staging, true);
    return ok;
}

ConvertReport ConvertStorage(const AppState &state, bool toZip, MaintenanceProgress &progress)
{
    StorageConversion conversion(state, toZip);
    conversion.run(progress);
    return conversion.report();
}

} // namespace quorvo
