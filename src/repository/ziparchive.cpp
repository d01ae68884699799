#include "repository/ziparchive.h"

#include "general/filewrite.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>
#include <zip.h>

namespace quorvo {

namespace {

// zlib's own default, as the zip tools use it; libzip's default is the slowest level, which
// packs a few per cent smaller at several times the time.
constexpr zip_uint32_t DeflateLevel = 6;

QString zipError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString archiveError(zip_t *za)
{
    return QString::fromUtf8(zip_strerror(za));
}

struct Discard
{
    void operator()(zip_t *za) const { zip_discard(za); }
};
using ArchivePtr = std::unique_ptr<zip_t, Discard>;

ArchivePtr openForReading(const QString &zipPath, QString &error)
{
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &code);
    if (!za)
        error = QStringLiteral("%1: %2").arg(zipPath, zipError(code));
    return ArchivePtr(za);
}

// The path inside targetFolder an entry name leads to; empty when it would lead elsewhere.
QString safeTarget(const QString &targetFolder, QString name)
{
    name.replace(u'\\', u'/');
    if (name.isEmpty() || name.startsWith(u'/'))
        return {};
    QStringList kept;
    for (const QString &part : name.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return {};
        if (part != QLatin1String("."))
            kept.append(part);
    }
    if (kept.isEmpty())
        return {};
    const QString root = QDir::cleanPath(targetFolder);
    const QString path = QDir::cleanPath(root + u'/' + kept.join(u'/'));
    return path.startsWith(root + u'/') ? path : QString();
}

// The end record of an archive without entries, which libzip does not write.
QByteArray emptyArchive()
{
    QByteArray bytes(22, '\0');
    bytes[0] = 'P';
    bytes[1] = 'K';
    bytes[2] = 5;
    bytes[3] = 6;
    return bytes;
}

} // namespace

OpResult ZipArchive::create(const QString &zipPath, const std::vector<Entry> &entries)
{
    if (entries.empty()) {
        QString error;
        if (!writeFileAtomically(zipPath, emptyArchive(), &error))
            return OpResult::failure(error);
        return {};
    }
    int code = 0;
    zip_t *za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za)
        return OpResult::failure(QStringLiteral("%1: %2").arg(zipPath, zipError(code)));
    ArchivePtr archive(za);
    for (const Entry &e : entries) {
        const QByteArray name = e.name.toUtf8();
        zip_int64_t index = -1;
        if (e.filePath.isEmpty()) {
            index = zip_dir_add(za, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t *source =
                zip_source_file(za, QFile::encodeName(e.filePath).constData(), 0, 0);
            if (source) {
                index =
                    zip_file_add(za, name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
                if (index < 0)
                    zip_source_free(source);
            }
        }
        if (index < 0 ||
            (!e.filePath.isEmpty() &&
             zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, DeflateLevel) < 0))
            return OpResult::failure(QStringLiteral("%1: %2").arg(e.name, archiveError(za)));
    }
    // libzip writes a temporary file and renames it over zipPath only when all went well.
    if (zip_close(za) < 0)
        return OpResult::failure(QStringLiteral("%1: %2").arg(zipPath, archiveError(za)));
    archive.release();
    return {};
}

OpResult ZipArchive::entryNames(const QString &zipPath, QStringList &names)
{
    names.clear();
    QString error;
    const ArchivePtr archive = openForReading(zipPath, error);
    if (!archive)
        return OpResult::failure(error);
    const zip_int64_t n = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char *name = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!name)
            return OpResult::failure(archiveError(archive.get()));
        names.append(QString::fromUtf8(name));
    }
    return {};
}

OpResult ZipArchive::extractAll(const QString &zipPath, const QString &targetFolder,
                                QStringList *written, Extract mode)
{
    QString error;
    const ArchivePtr archive = openForReading(zipPath, error);
    if (!archive)
        return OpResult::failure(error);
    zip_t *za = archive.get();
    const QString root = QFileInfo(targetFolder).absoluteFilePath();

    // Every name is checked before the first byte is written.
    std::vector<QString> targets;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char *raw = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        const QString target = safeTarget(root, name);
        if (target.isEmpty())
            return OpResult::failure(
                QStringLiteral("%1: the entry \"%2\" would leave the target folder")
                    .arg(zipPath, name));
        targets.push_back(name.endsWith(u'/') || name.endsWith(u'\\') ? target + u'/' : target);
    }

    if (!QDir().mkpath(root))
        return OpResult::failure(QStringLiteral("%1: cannot create the folder").arg(root));
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString &target = targets[size_t(i)];
        if (target.endsWith(u'/')) {
            if (!QDir().mkpath(target))
                return OpResult::failure(
                    QStringLiteral("%1: cannot create the folder").arg(target));
            continue;
        }
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return OpResult::failure(QStringLiteral("%1: cannot create the folder").arg(target));
        zip_file_t *zf = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (!zf)
            return OpResult::failure(QStringLiteral("%1: %2").arg(target, archiveError(za)));
        QSaveFile synced(target);
        QFile direct(target);
        QFileDevice &out = mode == Extract::Synced ? static_cast<QFileDevice &>(synced) : direct;
        bool good = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        while (good) {
            const zip_int64_t got = zip_fread(zf, buffer.data(), zip_uint64_t(buffer.size()));
            if (got < 0) {
                error = QString::fromUtf8(zip_file_strerror(zf));
                good = false;
            } else if (got == 0) {
                break;
            } else if (out.write(buffer.constData(), got) != got) {
                error = out.errorString();
                good = false;
            }
        }
        zip_fclose(zf);
        if (good)
            good = mode == Extract::Synced ? synced.commit() : direct.flush();
        if (!good) {
            if (error.isEmpty())
                error = out.errorString();
            return OpResult::failure(QStringLiteral("%1: %2").arg(target, error));
        }
        if (written)
            written->append(target);
    }
    return {};
}

} // namespace quorvo
