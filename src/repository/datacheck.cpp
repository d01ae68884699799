#include "repository/datacheck.h"

#include "core/namelist.h"
#include "core/prompter.h"
#include "core/settingkeys.h"
#include "core/translation.h"
#include "repository/appstate.h"
#include "repository/contentfiles.h"
#include "repository/iconlist.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace quorvo {

namespace {

constexpr char SettingsFolderName[] = "VelmoraSettings";
// File times come from a clock that may lag the system's by a tick: content written this
// shortly before the run counts as new too (a later check removes it when it stays unowned).
constexpr int NewContentMarginMs = 100;

QFileInfoList topLevel(const QString &folder, QDir::Filters kinds)
{
    return QDir(folder).entryInfoList(kinds | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
}

// The caption an archive name stands for; empty for a name that is no archive.
QString archiveOwner(const QString &name)
{
    for (const QLatin1String suffix :
         {QLatin1String(FileZipSuffix), QLatin1String(FolderZipSuffix)}) {
        if (name.endsWith(suffix) && name.size() > suffix.size())
            return name.chopped(suffix.size());
    }
    return {};
}

} // namespace

CheckTexts CheckTexts::translated(const CoreContext &ctx)
{
    const auto t = [&](const char *text) { return Translate(ctx, QString::fromLatin1(text)); };
    return {t("Checking"),
            t("Deleted"),
            t("Could not be deleted"),
            t("OK"),
            t("Checking image"),
            t("Problems were found and fixed"),
            t("Cancelled"),
            t("Kept")};
}

DataCheck::DataCheck(const AppState &state)
    : m_folders(state.folders), m_zipped(readSetting(*state.Settings, keys::ZipFolder)),
      m_versionsToKeep(readSetting(*state.Settings, keys::FileVersionsToKeep)),
      m_started(QDateTime::currentDateTime().addMSecs(-NewContentMarginMs)),
      m_texts(CheckTexts::translated(state))
{
    const ItemTable &table = state.cdsClipboardData;
    if (const ItemRecord *current = table.current())
        m_currentId = current->ID;
    m_records.reserve(size_t(table.size()));
    for (const ItemRecord &r : table.rows())
        m_records.push_back({r.ID, r.Caption, r.ContentType});
}

void DataCheck::line(const QString &subject, const QString &outcome)
{
    m_report.log.append(m_texts.checking + u' ' + subject + QStringLiteral(": ") + outcome);
}

void DataCheck::removed(const QString &subject, bool gone)
{
    line(subject, gone ? m_texts.deleted : m_texts.notDeleted);
    if (gone)
        ++m_report.problems;
}

bool DataCheck::contentPresent(const QString &caption, std::int32_t kind) const
{
    if (!IsPlainName(caption))
        return false; // such content could not lie in DataFolder
    const QString plain = m_folders.DataFolder + caption;
    if (kind == ctFolder)
        return QFileInfo(plain).isDir() ||
               QFileInfo(plain + QLatin1String(FolderZipSuffix)).isFile();
    return QFileInfo(plain).isFile() || QFileInfo(plain + QLatin1String(FileZipSuffix)).isFile();
}

bool DataCheck::ownedName(const QString &name) const
{
    if (m_owned.contains(name))
        return true;
    const QString owner = archiveOwner(name);
    return !owner.isEmpty() && m_owned.contains(owner);
}

void DataCheck::scan(MaintenanceProgress &progress)
{
    progress.setTotal(int(m_records.size()));
    checkRecords(progress);
    if (!progress.cancelled())
        checkUnowned(progress);
    if (!progress.cancelled())
        checkVersions(progress);
}

void DataCheck::checkRecords(MaintenanceProgress &progress)
{
    for (const Record &r : m_records) {
        if (!progress.next(r.caption))
            return;
        bool keep = !r.caption.trimmed().isEmpty();
        if (keep && !isTextKind(r.kind))
            keep = contentPresent(r.caption, r.kind);
        if (keep) {
            line(r.caption, m_texts.ok);
            m_owned.add(r.caption);
        } else {
            line(r.caption, m_texts.deleted);
            ++m_report.problems;
            m_deletedIds.push_back(r.id);
        }
    }
}

void DataCheck::checkUnowned(MaintenanceProgress &progress)
{
    const QFileInfoList entries = topLevel(m_folders.DataFolder, QDir::Files | QDir::Dirs);
    progress.setTotal(progress.state().total + int(entries.size()));
    for (const QFileInfo &fi : entries) {
        if (!progress.next(fi.fileName()))
            return;
        const bool folder = fi.isDir() && !fi.isSymLink();
        // Folders are content only in plain storage; the settings folder is never content.
        if (folder && (m_zipped || fi.fileName() == QLatin1String(SettingsFolderName)))
            continue;
        const Unowned u{fi, folder, !folder && !archiveOwner(fi.fileName()).isEmpty()};
        if (ownedNow(u))
            line(fi.absoluteFilePath(), m_texts.ok);
        else
            m_unowned.push_back(u);
    }
}

bool DataCheck::ownedNow(const Unowned &u) const
{
    const QString name = u.entry.fileName();
    const bool owned = u.folder ? m_owned.contains(name) : ownedName(name);
    // Content stored since the run began belongs to an item on its way into the table.
    return owned || QFileInfo(u.entry.absoluteFilePath()).metadataChangeTime() >= m_started;
}

QStringList DataCheck::unownedToConfirm() const
{
    QStringList names;
    for (const Unowned &u : m_unowned) {
        if (!u.archive)
            names.append(u.folder ? u.entry.fileName() + u'/' : u.entry.fileName());
    }
    return names;
}

bool DataCheck::confirmUnowned(const CoreContext &ctx) const
{
    const QStringList names = unownedToConfirm();
    if (names.isEmpty())
        return true;
    const QString question =
        Translate(ctx, QStringLiteral("Files and folders in the data folder that no item owns")) +
        QStringLiteral(": %1\r\n").arg(names.size()) +
        QDir::toNativeSeparators(m_folders.DataFolder) + QStringLiteral("\r\n\r\n") +
        NameList(names) + QStringLiteral("\r\n\r\n") +
        Translate(ctx, QStringLiteral("Delete them")) + u'?';
    const QStringList buttons{Translate(ctx, QStringLiteral("Delete")),
                              Translate(ctx, QStringLiteral("Keep"))};
    return ctx.prompter &&
           ctx.prompter->messageBox(question, MessageButtons::YesNo, MessageKind::Warning,
                                    buttons) == MessageAnswer::Yes;
}

void DataCheck::removeUnowned(MaintenanceProgress &progress, bool confirmed)
{
    progress.setTotal(progress.state().total + int(m_unowned.size()));
    for (const Unowned &u : m_unowned) {
        if (!progress.next(u.entry.fileName()))
            return;
        const QString path = u.entry.absoluteFilePath();
        // The question may have been open for a while: an item stored meanwhile owns it.
        if (ownedNow(u)) {
            line(path, m_texts.ok);
            continue;
        }
        if (!confirmed && !u.archive) {
            line(path, m_texts.kept);
            continue;
        }
        const bool gone = u.folder ? DeleteFolderContents(path, true)
                                   : (QFile::remove(path) || !QFileInfo::exists(path));
        removed(path, gone);
    }
}

void DataCheck::checkVersions(MaintenanceProgress &progress)
{
    const QFileInfoList versions = topLevel(m_folders.VersionsFolder, QDir::Files);
    progress.setTotal(progress.state().total + int(versions.size()));
    for (const QFileInfo &fi : versions) {
        if (!progress.next(fi.fileName()))
            return;
        const QString name = fi.fileName();
        const qsizetype semicolon = name.indexOf(u';');
        bool numbered = false;
        const int n = semicolon > 0 ? name.left(semicolon).toInt(&numbered) : 0;
        bool surplus = m_versionsToKeep <= 1;
        if (!surplus && numbered) {
            // Either form of the current content counts: versions are never zipped, the
            // item's own file is when zip storage is on.
            surplus = !contentPresent(name.mid(semicolon + 1), ctFile) || n > m_versionsToKeep - 2;
        }
        // A name without a number before its ";" cannot be judged, so the file stays.
        if (surplus)
            removed(fi.absoluteFilePath(), QFile::remove(fi.absoluteFilePath()));
        else
            line(fi.absoluteFilePath(), m_texts.ok);
    }
}

void DataCheck::checkPictures(AppState &state)
{
    IconList &icons = state.icons;
    ItemTable &table = state.cdsClipboardData;
    std::vector<int> used(size_t(std::max(icons.count(), 0)), 0);
    for (const ItemRecord &r : table.rows()) {
        if (r.ContentType >= 0 && r.ContentType < icons.count())
            ++used[size_t(r.ContentType)];
    }
    std::vector<int> unused;
    for (int index = IconList::BuiltInCount; index < icons.count(); ++index) {
        // The index as the log shows it: the pictures after a removed one have moved down.
        const int shown = index - int(unused.size());
        const QString subject = m_texts.checkingImage + QStringLiteral(": ") +
                                QString::number(shown) + QStringLiteral(": ");
        if (used[size_t(index)] > 0) {
            m_report.log.append(subject + m_texts.ok);
            continue;
        }
        m_report.log.append(subject + m_texts.deleted);
        ++m_report.problems;
        unused.push_back(index);
    }
    for (auto it = unused.rbegin(); it != unused.rend(); ++it)
        icons.removeAt(*it);
    RenumberIconTypes(table, unused);
    // Rebuilt from the list as it is now, which also writes Icons.stm.
    icons.clearChoices();
    AddFileIcon(state, QString());
}

CheckReport DataCheck::finish(AppState &state, const MaintenanceProgress &progress)
{
    ItemTable &table = state.cdsClipboardData;
    {
        // One save for every change of the run, when the hooks are released.
        const DeferredHooks oneSave(table);
        table.beginUpdate();
        std::vector<int> rows;
        for (const std::int32_t id : m_deletedIds) {
            if (const int row = table.rowOfId(id); row >= 0)
                rows.push_back(row);
        }
        if (!rows.empty())
            table.deleteRows(std::move(rows));
        m_report.cancelled = progress.cancelled();
        if (m_report.cancelled)
            m_report.log.append(m_texts.cancelled);
        else
            checkPictures(state);
        if (!table.Locate(m_currentId))
            table.First();
        table.endUpdate();
    }
    m_report.problemsText = QString::number(m_report.problems) + u' ' + m_texts.problemsFound;
    return m_report;
}

CheckReport CheckData(AppState &state, MaintenanceProgress &progress)
{
    DataCheck check(state);
    check.scan(progress);
    if (!progress.cancelled())
        check.removeUnowned(progress, check.confirmUnowned(state));
    return check.finish(state, progress);
}

void RenumberIconTypes(ItemTable &table, const std::vector<int> &removed)
{
    if (removed.empty())
        return;
    std::vector<int> sorted = removed;
    std::sort(sorted.begin(), sorted.end());
    for (int row = 0; row < table.size(); ++row) {
        const std::int32_t kind = table.at(row).ContentType;
        const auto below = std::lower_bound(sorted.begin(), sorted.end(), kind) - sorted.begin();
        if (kind >= FirstOwnPicture && below > 0)
            table.Edit(row, [below](ItemRecord &r) { r.ContentType -= std::int32_t(below); });
    }
}

} // namespace quorvo
