#include "repository/contentfiles.h"

#include "core/corecontext.h"
#include "general/filewrite.h"
#include "repository/itemrecord.h"
#include "repository/repositorylog.h"
#include "repository/ziparchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>

namespace quorvo {

namespace {

struct TreeEntry
{
    QString path;
    QString name;
    bool folder = false; // a real folder; a link to a folder counts as a file
};

// Everything under folder, hidden entries included, without following links.
std::vector<TreeEntry> listTree(const QString &folder)
{
    std::vector<TreeEntry> out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        out.push_back({fi.filePath(), fi.fileName(), fi.isDir() && !fi.isSymLink()});
    }
    return out;
}

// "*" and "?" as the shell's file dialogs know them; everything else literally.
QRegularExpression wildcard(const QString &pattern)
{
    QString rx;
    QString literal;
    const auto flush = [&] {
        rx += QRegularExpression::escape(literal);
        literal.clear();
    };
    for (const QChar c : pattern) {
        if (c == u'*' || c == u'?') {
            flush();
            rx += c == u'*' ? QStringLiteral(".*") : QStringLiteral(".");
        } else {
            literal += c;
        }
    }
    flush();
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::DotMatchesEverythingOption);
}

bool isEmptyFolder(const QString &path)
{
    return QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                              QDir::NoDotAndDotDot);
}

bool samePath(const QString &a, const QString &b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

OpResult removeFile(const QString &path)
{
    QFile f(path);
    if (!f.remove() && QFileInfo::exists(path))
        return OpResult::failure(QStringLiteral("%1: %2").arg(path, f.errorString()));
    return {};
}

} // namespace

QString contentPath(const CoreContext &ctx, const QString &caption)
{
    return ctx.folders.DataFolder + caption;
}

QString fileZipPath(const CoreContext &ctx, const QString &caption)
{
    return ctx.folders.DataFolder + caption + QLatin1String(FileZipSuffix);
}

QString folderZipPath(const CoreContext &ctx, const QString &caption)
{
    return ctx.folders.DataFolder + caption + QLatin1String(FolderZipSuffix);
}

bool storedFileExists(const CoreContext &ctx, const QString &caption)
{
    return QFileInfo::exists(contentPath(ctx, caption)) ||
           QFileInfo::exists(fileZipPath(ctx, caption));
}

QString versionFileName(int n, const QString &caption)
{
    return QString::number(n) + u';' + caption;
}

QString versionsPattern(const QString &caption)
{
    return QStringLiteral("*;") + caption;
}

OpResult ZipFile(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.isFile())
        return OpResult::failure(QStringLiteral("%1: not a file").arg(path));
    return ZipArchive::create(fi.absoluteFilePath() + QLatin1String(FileZipSuffix),
                              {{fi.fileName(), fi.absoluteFilePath()}});
}

OpResult ZipFolder(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.isDir() || fi.isSymLink())
        return OpResult::failure(QStringLiteral("%1: not a folder").arg(path));
    const QString root = fi.absoluteFilePath();
    const QDir rootDir(root);
    std::vector<ZipArchive::Entry> entries;
    for (const TreeEntry &e : listTree(root)) {
        const QString name = rootDir.relativeFilePath(e.path);
        if (e.folder) {
            // Kept as a folder entry so that unpacking gives the same tree back.
            if (isEmptyFolder(e.path))
                entries.push_back({name + u'/', QString()});
        } else if (QFileInfo(e.path).isFile()) {
            entries.push_back({name, e.path});
        }
    }
    return ZipArchive::create(root + QLatin1String(FolderZipSuffix), entries);
}

namespace {

OpResult syncArchive(const QString &path, const char *suffix)
{
    const QFileInfo fi(path);
    const QString zipPath = fi.absoluteFilePath() + QLatin1String(suffix);
    if (!syncToDisk(zipPath) || !syncToDisk(fi.absolutePath()))
        return OpResult::failure(
            QStringLiteral("%1: could not be synced to the disk").arg(zipPath));
    return {};
}

} // namespace

OpResult ZipAndDeleteFile(const QString &path)
{
    OpResult result = ZipFile(path);
    if (result)
        result = syncArchive(path, FileZipSuffix);
    return result ? removeFile(path) : result;
}

OpResult ZipAndDeleteFolder(const QString &path)
{
    OpResult result = ZipFolder(path);
    if (result)
        result = syncArchive(path, FolderZipSuffix);
    if (result && !DeleteFolderContents(QFileInfo(path).absoluteFilePath(), true))
        return OpResult::failure(QStringLiteral("%1: could not be removed completely").arg(path));
    return result;
}

std::optional<bool> FilesEqual(const QString &a, const QString &b, QString *error)
{
    QFile fa(a), fb(b);
    for (QFile *f : {&fa, &fb}) {
        if (!f->open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(f->fileName(), f->errorString());
            return std::nullopt;
        }
    }
    if (fa.size() != fb.size())
        return false;
    constexpr qint64 Chunk = 1 << 16;
    QByteArray ba(Chunk, Qt::Uninitialized), bb(Chunk, Qt::Uninitialized);
    for (;;) {
        const qint64 na = fa.read(ba.data(), Chunk);
        const qint64 nb = fb.read(bb.data(), Chunk);
        if (na < 0 || nb < 0) {
            if (error)
                *error = (na < 0 ? fa : fb).errorString();
            return std::nullopt;
        }
        if (na != nb || std::memcmp(ba.constData(), bb.constData(), size_t(na)) != 0)
            return false;
        if (na == 0)
            return true;
    }
}

bool DeleteFilesByPattern(const QString &folder, const QString &pattern)
{
    const QRegularExpression rx = wildcard(pattern);
    bool all = true;
    for (const TreeEntry &e : listTree(folder)) {
        if (!e.folder && rx.match(e.name).hasMatch() && !removeFile(e.path))
            all = false;
    }
    return all;
}

void RemoveFoldersByPattern(const QString &folder, const QString &pattern)
{
    const QRegularExpression rx = wildcard(pattern);
    std::vector<QString> folders;
    for (const TreeEntry &e : listTree(folder)) {
        if (e.folder && rx.match(e.name).hasMatch())
            folders.push_back(e.path);
    }
    // A folder's path is longer than its parent's: longest first removes children first.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const QString &x, const QString &y) { return x.size() > y.size(); });
    for (const QString &path : folders) {
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::ExeOwner);
        QDir().rmdir(path); // a folder that is not empty stays
    }
}

bool DeleteFolderContents(const QString &folder, bool removeFolder)
{
    const QFileInfo fi(folder);
    if (fi.isSymLink()) {
        // Only the link is ours; what it points to is not emptied.
        return !removeFolder || QFile::remove(folder);
    }
    if (!fi.isDir())
        return !fi.exists();
    DeleteFilesByPattern(folder, QStringLiteral("*"));
    RemoveFoldersByPattern(folder, QStringLiteral("*"));
    if (removeFolder) {
        QDir().rmdir(folder);
        return !QFileInfo::exists(folder);
    }
    return isEmptyFolder(folder);
}

OpResult DeleteContentFiles(const CoreContext &ctx, std::int32_t kind, const QString &caption)
{
    if (kind != ctFolder && !isFileKind(kind))
        return {};
    if (!IsPlainName(caption)) {
        qCWarning(lcRepository) << "no content removed: the item's file name is not a plain name";
        return {};
    }
    const QString zip = kind == ctFolder ? folderZipPath(ctx, caption) : fileZipPath(ctx, caption);
    if (QFileInfo::exists(zip)) {
        if (OpResult r = removeFile(zip); !r)
            return r;
    }
    const QString path = contentPath(ctx, caption);
    if (kind == ctFolder) {
        if (!QFileInfo(path).isDir() || samePath(path, ctx.folders.SettingsFolder))
            return {};
        if (!DeleteFolderContents(path, true))
            return OpResult::failure(
                QStringLiteral("%1: could not be removed completely").arg(path));
        return {};
    }
    if (QFileInfo(path).isFile())
        return removeFile(path);
    return {};
}

QStringList KeptVersionFiles(const QString &versionsFolder, const QString &caption)
{
    QStringList names = QDir(versionsFolder).entryList(QDir::Files | QDir::Hidden);
    names.removeIf([&caption](const QString &name) {
        const qsizetype mark = name.indexOf(u';');
        if (mark <= 0 || QStringView(name).mid(mark + 1) != caption)
            return true;
        const QStringView number = QStringView(name).left(mark);
        return !std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); });
    });
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.section(u';', 0, 0).toInt() < b.section(u';', 0, 0).toInt();
    });
    return names;
}

bool IsPlainName(const QString &caption)
{
    return !caption.isEmpty() && caption != QLatin1String(".") && caption != QLatin1String("..") &&
           !caption.contains(u'/') && !caption.contains(QChar(u'\0'));
}

} // namespace quorvo
