#include "capture/filecapture.h"

#include "capture/capturecontext.h"
#include "capture/capturelog.h"
#include "capture/captureview.h"
#include "capture/iteminserter.h"
#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "core/translation.h"
#include "general/filewrite.h"
#include "repository/appstate.h"
#include "repository/contentfiles.h"
#include "repository/filesize.h"
#include "repository/iconlist.h"
#include "repository/ziparchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>

namespace quorvo {

namespace {

namespace fs = std::filesystem;

fs::path nativePath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

OpResult failure(const QString &what, const QString &path, const std::error_code &ec)
{
    return OpResult::failure(
        QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(ec.message())));
}

OpResult copyFileReplacing(const QString &from, const QString &to)
{
    std::error_code ec;
    fs::copy_file(nativePath(from), nativePath(to), fs::copy_options::overwrite_existing, ec);
    if (ec)
        return failure(QStringLiteral("Cannot copy to"), to, ec);
    // The copy brings the source's permission bits; in the data folder it is the user's only.
    keepToOwner(to);
    return {};
}

// Copies the tree under from into the new folder to. Links inside it stay links, so the copy
// keeps the tree's own shape; sockets, pipes and devices hold no content and cannot be
// copied, so they are left out instead of failing the whole copy.
std::error_code copyTree(const fs::path &from, const fs::path &to)
{
    std::error_code ec;
    if (fs::create_directory(to, ec); ec)
        return ec;
    fs::recursive_directory_iterator it(from, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path target = to / it->path().lexically_relative(from);
        const fs::file_status status = it->symlink_status(ec);
        if (ec)
            break;
        if (fs::is_symlink(status))
            fs::copy_symlink(it->path(), target, ec);
        else if (fs::is_directory(status))
            fs::create_directory(target, ec);
        else if (fs::is_regular_file(status))
            fs::copy_file(it->path(), target, ec);
        else
            // The name is the user's, not the log's: only what kind of entry it was.
            qCWarning(lcCapture) << "an entry that is neither file, folder nor link was left "
                                    "out of a copied folder";
    }
    return ec;
}

// Puts the tree at `building` in the place of the one at `to`, whose tree then lies at
// `building`. The stored tree is never missing meanwhile: the check of the data (on
// another thread) would take a missing tree for lost content and delete its item.
std::error_code swapInPlace(const fs::path &building, const fs::path &to)
{
    if (::renameat2(AT_FDCWD, building.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0)
        return {};
    const int code = errno;
    std::error_code ec;
    if (code == ENOENT) { // no stored tree (yet, or any more)
        fs::rename(building, to, ec);
        return ec;
    }
    if (code != EINVAL && code != ENOSYS)
        return {code, std::generic_category()};
    // A file system that cannot exchange (NFS): the old tree is missing only for the moment
    // between two renames, and comes back when the second fails.
    const fs::path old = fs::path(to).concat(".replaced");
    fs::remove_all(old, ec);
    fs::rename(to, old, ec);
    if (ec)
        return ec;
    fs::rename(building, to, ec);
    if (ec) {
        std::error_code ignored;
        fs::rename(old, to, ignored);
        return ec;
    }
    fs::rename(old, building, ec);
    return {};
}

// The stored tree becomes an exact copy of the source: built beside it first, so that a
// failed copy leaves the old one whole, then put in its place.
OpResult copyTreeReplacing(const QString &from, const QString &to)
{
    const fs::path building = nativePath(to + QStringLiteral(".copying"));
    std::error_code ec;
    fs::remove_all(building, ec);
    ec = copyTree(nativePath(from), building);
    if (!ec)
        keepToOwner(QFile::decodeName(building.c_str()));
    const QString what = ec ? QStringLiteral("Cannot copy to") : QStringLiteral("Cannot replace");
    if (!ec)
        ec = swapInPlace(building, nativePath(to));
    std::error_code ignored;
    fs::remove_all(building, ignored); // the old tree, or a copy that failed
    return ec ? failure(what, to, ec) : OpResult{};
}

// A folder's path with links resolved, ending with the separator: what a copy reads.
QString resolvedFolder(const QFileInfo &folder)
{
    QString resolved = folder.canonicalFilePath();
    if (resolved.isEmpty())
        resolved = QDir::cleanPath(folder.absoluteFilePath());
    return resolved.endsWith(u'/') ? resolved : resolved + u'/';
}

// Whether the folder, or the folder a link points to, is DataFolder or holds it: its copy
// would be the program's own data, or would be copied into itself without end.
bool holdsDataFolder(const AppState &state, const QFileInfo &folder)
{
    return resolvedFolder(QFileInfo(state.folders.DataFolder)).startsWith(resolvedFolder(folder));
}

QString fileNamePart(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString folderPart(const QString &path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

// Row of the first item with this caption (and, when given, this source folder); -1 when
// none. Both name things on disk, so they compare as the file system does: with letter case.
int findStoredItem(const ItemTable &table, const QString &caption, const QString *folder)
{
    for (int row = 0; row < table.size(); ++row) {
        const ItemRecord &r = table.at(row);
        if (r.Caption == caption && (!folder || r.CopiedFrom == *folder))
            return row;
    }
    return -1;
}

// Copies the source into DataFolder under name (replacing) and zips it when ZipFolder is on.
OpResult storeCopy(AppState &state, const QString &source, const QString &name, bool isFolder,
                   bool zipped)
{
    const QString target = contentPath(state, name);
    if (OpResult r =
            isFolder ? copyTreeReplacing(source, target) : copyFileReplacing(source, target);
        !r)
        return r;
    if (!zipped)
        return {};
    return isFolder ? ZipAndDeleteFolder(target) : ZipAndDeleteFile(target);
}

// Removes a copy that no row names, in either storage form.
void removeStoredCopy(AppState &state, const QString &name, bool isFolder)
{
    if (isFolder) {
        QFile::remove(folderZipPath(state, name));
        if (QFileInfo(contentPath(state, name)).isDir())
            DeleteFolderContents(contentPath(state, name), true);
    } else {
        QFile::remove(fileZipPath(state, name));
        QFile::remove(contentPath(state, name));
    }
}

// The stored content of a file item as a file on disk: the plain copy, or the archive's
// entry unpacked into TempFolder for as long as this object lives.
class StoredFileContent final
{
public:
    explicit StoredFileContent(const AppState &state)
        : m_state(state), m_unpackFolder(state.folders.TempFolder + QStringLiteral("version/"))
    {}
    ~StoredFileContent()
    {
        if (m_unpacked)
            DeleteFolderContents(m_unpackFolder, true);
    }
    StoredFileContent(const StoredFileContent &) = delete;
    StoredFileContent &operator=(const StoredFileContent &) = delete;

    // Finds the content stored under name; path() stays empty when there is none.
    OpResult open(const QString &name)
    {
        const QString zip = fileZipPath(m_state, name);
        if (!QFileInfo(zip).isFile()) {
            if (QFileInfo(contentPath(m_state, name)).isFile())
                m_path = contentPath(m_state, name);
            return {};
        }
        QStringList written;
        m_unpacked = true;
        if (OpResult r = ZipArchive::extractAll(zip, m_unpackFolder, &written); !r)
            return r;
        if (!written.isEmpty())
            m_path = written.first();
        return {};
    }
    const QString &path() const { return m_path; }

private:
    const AppState &m_state;
    const QString m_unpackFolder;
    QString m_path;
    bool m_unpacked = false;
};

// Whether the content stored under name has exactly the bytes of the file at path.
OpResult storedContentEquals(const AppState &state, const QString &name, const QString &path,
                             bool &equal)
{
    equal = false;
    StoredFileContent stored(state);
    if (OpResult r = stored.open(name); !r || stored.path().isEmpty())
        return r;
    QString error;
    const std::optional<bool> same = FilesEqual(stored.path(), path, &error);
    if (!same)
        return OpResult::failure(error);
    equal = *same;
    return {};
}

// The versions of itemName directly in folder: number -> path. Names are matched literally,
// so that a caption holding "*" or "?" touches only its own versions.
std::map<int, QString> versionsOf(const QString &folder, const QString &itemName)
{
    std::map<int, QString> versions;
    const QString suffix = QStringLiteral(";") + itemName;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        if (!name.endsWith(suffix))
            continue;
        bool number = false;
        const int n = name.left(name.size() - suffix.size()).toInt(&number);
        if (number && n >= 0)
            versions[n] = folder + name;
    }
    return versions;
}

// The size question; false when the path is refused (Cancel or No).
bool consentToSize(CaptureContext &ctx, const QString &name)
{
    AppState &state = ctx.state;
    const int warnLimit = readSetting(*state.Settings, keys::WarnLimit);
    ctx.view.restoreAndRaise();
    const QString text =
        name + QStringLiteral(": ") + Translate(state, QStringLiteral("size is more than")) +
        QStringLiteral(" ") + QString::number(warnLimit) +
        Translate(state, QStringLiteral("MB, keep anyway")) + QStringLiteral("?\r\n") +
        Translate(state,
                  QStringLiteral("Clicking \"No\" will set this size as a limit from now on")) +
        QStringLiteral("\r\n") +
        Translate(state,
                  QStringLiteral(
                      "Clicking \"Cancel\" will cancel the operation without setting a limit"));
    const MessageAnswer answer =
        state.prompter
            ? state.prompter->messageBox(text, MessageButtons::YesNoCancel, MessageKind::Question)
            : MessageAnswer::Cancel;
    if (answer == MessageAnswer::No) {
        const int w = warnLimit * 1024;
        writeSetting(*state.Settings, keys::FileSize, w);
        writeSetting(*state.Settings, keys::FolderSize, w);
        SaveSettings(state);
    }
    return answer == MessageAnswer::Yes;
}

// A new item for a copy stored under storedName; the copy goes again when no row was added.
KeepResult addStoredItem(CaptureContext &ctx, const QString &path, const QString &content,
                         const QString &storedName, bool isFolder, const QString &measuredPath)
{
    const std::int32_t kind = isFolder ? std::int32_t(ctFolder) : AddFileIcon(ctx.state, path);
    const AddItemResult added = AddItem(ctx, content, kind, measuredPath, true);
    if (added.outcome != AddItemOutcome::Added)
        removeStoredCopy(ctx.state, storedName, isFolder);
    if (!added.result)
        return {added.result, false, false};
    return {{}, true, added.outcome == AddItemOutcome::Added};
}

// A new state of a stored file or folder: the file's old content becomes a version.
KeepResult updateStored(CaptureContext &ctx, const QString &path, const QString &storedName,
                        bool isFolder)
{
    AppState &state = ctx.state;
    if (!isFolder) {
        // The same content again (a retried clipboard handling meets the files its failed
        // attempt updated) is no new state: keeping it as a version would push the real
        // older state out.
        bool unchanged = false;
        if (OpResult r = storedContentEquals(state, storedName, path, unchanged); !r)
            return {r, false, false};
        if (unchanged)
            return {{}, true, true};
        if (OpResult r = KeepVersion(ctx, storedName); !r)
            return {r, false, false};
    }
    // The update keeps the form the copy has; a copy that went missing is stored anew in the
    // form ZipFolder names.
    const QString zip =
        isFolder ? folderZipPath(state, storedName) : fileZipPath(state, storedName);
    const bool zipped =
        QFileInfo::exists(zip) || (!QFileInfo::exists(contentPath(state, storedName)) &&
                                   readSetting(*state.Settings, keys::ZipFolder));
    if (OpResult r = storeCopy(state, path, storedName, isFolder, zipped); !r)
        return {r, false, false};
    return {{}, true, true};
}

} // namespace

OpResult KeepVersion(CaptureContext &ctx, const QString &itemName)
{
    AppState &state = ctx.state;
    const QString versions = state.folders.VersionsFolder;
    const int keep = readSetting(*state.Settings, keys::FileVersionsToKeep);
    if (keep < 2) {
        QDirIterator it(versions, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (it.fileName().endsWith(QStringLiteral(";") + itemName))
                QFile::remove(file);
        }
        return {};
    }
    QDir().mkpath(versions);
    const std::map<int, QString> existing = versionsOf(versions, itemName);
    for (auto it = existing.rbegin(); it != existing.rend(); ++it) {
        if (it->first < keep - 2) {
            const QString next = versions + QString::number(it->first + 1) + u';' + itemName;
            if (OpResult r = copyFileReplacing(it->second, next); !r)
                return r;
        } else {
            QFile::remove(it->second);
        }
    }
    StoredFileContent previous(state);
    if (OpResult r = previous.open(itemName); !r || previous.path().isEmpty())
        return r;
    return copyFileReplacing(previous.path(), versions + QStringLiteral("0;") + itemName);
}

KeepResult KeepFileOrFolder(CaptureContext &ctx, const QString &givenPath)
{
    AppState &state = ctx.state;
    const SettingsStore &settings = *state.Settings;
    QString path = givenPath;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const QFileInfo info(path);
    const bool isFile = info.isFile();
    const bool isFolder = info.isDir();
    const QString name = fileNamePart(path);
    const QString folder = folderPart(path);

    if (isFile && !readSetting(settings, keys::CopyFiles))
        return {};
    if (isFolder && !readSetting(settings, keys::CopyFolders))
        return {};
    const int folderLimit = readSetting(settings, keys::FolderSize);
    const int fileLimit = readSetting(settings, keys::FileSize);
    if (isFolder && folderLimit > 0 && FolderSizeKB(path, 0) > folderLimit)
        return {};
    if (isFile && fileLimit > 0 && FileSizeKB(path) > fileLimit)
        return {};
    if (name.toLower() == QLatin1String("velmorasettings"))
        return {};
    // A name that is no name (the root folder) would be stored as DataFolder itself.
    if (name.isEmpty() || name == u"." || name == u"..")
        return {};
    if (isFolder && holdsDataFolder(state, info))
        return {};
    // A path that vanished has nothing left to keep.
    if (!isFile && !isFolder)
        return {{}, true, false};

    const std::int64_t warnKB = std::int64_t(readSetting(settings, keys::WarnLimit)) * 1024;
    const bool overWarning = (fileLimit == 0 && isFile && FileSizeKB(path) > warnKB) ||
                             (folderLimit == 0 && isFolder && FolderSizeKB(path, warnKB) > warnKB);
    if (overWarning && !consentToSize(ctx, name))
        return {};

    const bool zipped = readSetting(settings, keys::ZipFolder);
    ItemTable &table = state.cdsClipboardData;
    const int sameName = findStoredItem(table, name, nullptr);
    if (sameName < 0) {
        if (OpResult r = storeCopy(state, path, name, isFolder, zipped); !r)
            return {r, false, false};
        return addStoredItem(ctx, path, path, name, isFolder, QString());
    }
    if (state.CopyFromWithin) {
        table.setCurrentRow(sameName);
        return {{}, true, true};
    }
    if (folder == state.folders.DataFolder)
        return {};
    if (const int same = findStoredItem(table, name, &folder); same >= 0) {
        table.setCurrentRow(same);
        return updateStored(ctx, path, name, isFolder);
    }

    // Another source has this name: the first free numbered name, or the numbered copy of
    // this very source.
    const QString base = isFolder ? name : QFileInfo(name).completeBaseName();
    const QString ext =
        isFolder || !name.contains(u'.') ? QString() : u'.' + QFileInfo(name).suffix();
    QString newName;
    for (int n = 1;; ++n) {
        newName = base + QString::number(n) + ext;
        if (isFolder) {
            if (!QFileInfo::exists(contentPath(state, newName)) &&
                !QFileInfo::exists(folderZipPath(state, newName)))
                break;
            continue;
        }
        if (!storedFileExists(state, newName))
            break;
        if (const int same = findStoredItem(table, newName, &folder); same >= 0) {
            table.setCurrentRow(same);
            return updateStored(ctx, path, newName, false);
        }
    }
    if (OpResult r = storeCopy(state, path, newName, isFolder, zipped); !r)
        return {r, false, false};
    return addStoredItem(ctx, path, folder + newName, newName, isFolder, path);
}

OpResult WMDropFiles(CaptureContext &ctx, const QStringList &paths)
{
    bool kept = false;
    bool itemCurrent = false;
    for (const QString &path : paths) {
        const KeepResult r = KeepFileOrFolder(ctx, path);
        if (!r.result)
            return r.result;
        kept = r.kept;
        itemCurrent = r.itemCurrent;
    }
    if (kept && itemCurrent)
        TouchCurrentItem(ctx, false);
    ctx.state.fCurrentSelectedRow = -1;
    ctx.view.focusCapturedItem();
    ctx.state.UpdateHKMenu = true;
    ctx.view.RefreshQuickLists();
    return {};
}

} // namespace quorvo
