#include "repository/dataimport.h"

#include "core/translation.h"
#include "general/filewrite.h"
#include "repository/appstate.h"
#include "repository/contentfiles.h"
#include "repository/iconlist.h"
#include "repository/repositoryfile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace quorvo {

namespace {

constexpr char SettingsFolderName[] = "VelmoraSettings/";

bool isInside(const QString &path, const QString &folder)
{
    return path.startsWith(folder + u'/');
}

bool nameTaken(const QString &path)
{
    for (const QString &p :
         {path, path + QLatin1String(FileZipSuffix), path + QLatin1String(FolderZipSuffix)}) {
        const QFileInfo fi(p);
        if (fi.exists() || fi.isSymLink())
            return true;
    }
    return false;
}

} // namespace

ImportCheck CheckImportFolder(const CoreContext &ctx, const QString &from, const QString &current)
{
    const QString folder = from.trimmed();
    if (folder.isEmpty() || folder == current.trimmed() || !QFileInfo(folder).isDir() ||
        !QFileInfo(withTrailingSeparator(folder) + QLatin1String(SettingsFolderName)).isDir())
        return {};
    // Compared as the disk has them (links resolved): copying a folder into itself, or the
    // folder that holds it into it, would never end and would feed on its own copies.
    const QString source = QFileInfo(folder).canonicalFilePath();
    const QString data = QFileInfo(ctx.folders.DataFolder).canonicalFilePath();
    if (source == data || isInside(source, data) || isInside(data, source))
        return {false, Translate(ctx, QStringLiteral("Items cannot be imported from the data "
                                                     "folder in use, from a folder inside it "
                                                     "or from a folder that holds it")) +
                           QStringLiteral(":\r\n") + folder};
    return {true, QString()};
}

DataImport::DataImport(const AppState &state, const QString &from,
                       std::function<bool(const QString &)> isLinkText)
    : m_folders(state.folders), m_from(withTrailingSeparator(from.trimmed())),
      m_isLinkText(std::move(isLinkText))
{}

void DataImport::skip(const QString &caption, const QString &reason)
{
    m_report.skipped.append(caption + QStringLiteral(": ") + reason);
}

void DataImport::copy(AppState &state, MaintenanceProgress &progress)
{
    ItemTable source(ItemTable::Layout::NoFields);
    const RepositoryLoad load =
        LoadRepository(state, source, m_from + QLatin1String(SettingsFolderName));
    if (!load.ok) {
        m_report.loadError = load.error;
        return;
    }
    progress.setTotal(source.size());
    for (const ItemRecord &r : source.rows()) {
        if (!progress.next(r.Caption))
            return;
        importRecord(r);
    }
}

void DataImport::importRecord(const ItemRecord &r)
{
    const QString &caption = r.Caption;
    const bool file = isFileKind(r.ContentType);
    if (!file && r.ContentType != ctFolder) {
        // Text kinds from a layout without content types, or of an older program, are
        // told apart by their caption; HTML and rich text keep their kind.
        const std::int32_t kind = r.ContentType == ctHtml || r.ContentType == ctRtf
                                      ? r.ContentType
                                      : (m_isLinkText && m_isLinkText(caption) ? ctLink : ctText);
        m_copied.push_back({r, caption, kind});
        return;
    }
    if (!IsPlainName(caption)) {
        skip(caption, QStringLiteral("the caption names no file in the folder"));
        return;
    }
    const QFileInfo content(m_from + caption);
    if (content.isSymLink() || (file ? !content.isFile() : !content.isDir())) {
        skip(caption, QStringLiteral("the content is missing"));
        return;
    }
    const QString name = freeName(caption, !file);
    QString error;
    const QString target = m_folders.DataFolder + name;
    if (file ? !copyFile(content.absoluteFilePath(), target, &error)
             : !copyFolder(content.absoluteFilePath(), target, &error)) {
        skip(caption, error);
        return;
    }
    m_copied.push_back({r, name, file ? -1 : ctFolder});
}

QString DataImport::freeName(const QString &caption, bool folder) const
{
    if (!nameTaken(m_folders.DataFolder + caption))
        return caption;
    const QString suffix = QFileInfo(caption).suffix();
    const QString extension = folder || suffix.isEmpty() ? QString() : u'.' + suffix;
    for (int n = 1;; ++n) {
        const QString name = caption + QString::number(n) + extension;
        if (!nameTaken(m_folders.DataFolder + name))
            return name;
    }
}

bool DataImport::copyFile(const QString &from, const QString &to, QString *error) const
{
    // Copied under a work name and renamed once whole: a full disk or a crash never leaves
    // a cut-off file under the item's name.
    const QString work = to + QStringLiteral(".importing");
    QFile::remove(work);
    QFile in(from);
    if (!in.copy(work)) {
        *error = in.errorString();
        QFile::remove(work);
        return false;
    }
    // The copy brings the permission bits of the folder imported from.
    keepToOwner(work);
    if (!syncToDisk(work) || !renameReplacing(work, to)) {
        *error = QStringLiteral("%1: could not be written").arg(to);
        QFile::remove(work);
        return false;
    }
    return true;
}

bool DataImport::copyFolder(const QString &from, const QString &to, QString *error) const
{
    const QString staging = m_folders.TempFolder + QStringLiteral("import-folder");
    DeleteFolderContents(staging, true);
    bool ok = QDir().mkpath(staging);
    const QDir root(from);
    // Links are left out: what they point to lies outside the folder being imported.
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (ok && it.hasNext()) {
        const QFileInfo fi(it.next());
        if (fi.isSymLink())
            continue;
        const QString target = staging + u'/' + root.relativeFilePath(fi.filePath());
        if (fi.isDir()) {
            ok = QDir().mkpath(target);
        } else if (fi.isFile()) {
            QFile in(fi.filePath());
            ok = in.copy(target);
            if (!ok)
                *error = fi.filePath() + QStringLiteral(": ") + in.errorString();
        }
    }
    if (ok)
        keepToOwner(staging);
    if (ok && !(syncToDisk(staging) && renameReplacing(staging, to) &&
                syncToDisk(m_folders.DataFolder))) {
        ok = false;
        *error = QStringLiteral("%1: could not be written").arg(to);
    }
    if (!ok && error->isEmpty())
        *error = QStringLiteral("%1: could not be copied").arg(from);
    DeleteFolderContents(staging, true);
    return ok;
}

ImportReport DataImport::finish(AppState &state, const MaintenanceProgress &progress)
{
    ItemTable &table = state.cdsClipboardData;
    {
        const DeferredHooks oneSave(table);
        state.icons.holdSaves();
        table.beginUpdate();
        for (const Copied &c : m_copied) {
            const std::int32_t kind =
                c.kind >= 0 ? c.kind : AddFileIcon(state, m_folders.DataFolder + c.newName);
            AppendImportedRecord(table, c.record, c.newName, kind);
            ++m_report.imported;
        }
        table.endUpdate();
        ReleaseIconSaves(state);
    }
    m_report.cancelled = progress.cancelled();
    return m_report;
}

ImportReport ImportData(AppState &state, const QString &from,
                        const std::function<bool(const QString &)> &isLinkText,
                        MaintenanceProgress &progress)
{
    DataImport import(state, from, isLinkText);
    import.copy(state, progress);
    return import.finish(state, progress);
}

void AppendImportedRecord(ItemTable &table, const ItemRecord &imported, const QString &newName,
                          std::int32_t contentType)
{
    ItemRecord r = imported;
    r.ID = 0;
    r.ContentType = contentType;
    if (r.Caption != newName) {
        r.TheContent.replace(r.Caption, newName, Qt::CaseInsensitive);
        r.Caption = newName;
    }
    table.Append(std::move(r));
}

} // namespace quorvo
