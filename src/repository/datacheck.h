#pragma once

#include "core/folders.h"
#include "repository/maintenance.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace quorvo {

struct AppState;
struct CoreContext;
class ItemTable;

// The words of the check's log, translated on the user-interface thread before a run.
struct CheckTexts
{
    QString checking, deleted, notDeleted, ok, checkingImage, problemsFound, cancelled, kept;
    static CheckTexts translated(const CoreContext &ctx);
};

struct CheckReport
{
    QStringList log; // one line per record, file, version and picture examined
    int problems = 0;
    bool cancelled = false;
    QString problemsText; // for the label: the count and the translated words
};

// The integrity check: removes records whose content is gone, content that no record owns,
// versions beyond what is kept and pictures no record uses. Everything that only touches
// the disk is in scan(), which may run on a worker thread; the changes of the item table and
// the icon list are in finish(), on the user-interface thread, and are saved once.
class DataCheck final
{
public:
    // Takes what the run needs from the state: the records' IDs, captions and kinds, the
    // folders and the two settings.
    explicit DataCheck(const AppState &state);

    // Records with missing content, unowned content at the top of DataFolder, surplus
    // versions. Content is looked for in both its plain and its zipped form, so that an
    // interrupted conversion never costs an item its only copy. Unowned content is only
    // noted: removeUnowned() deletes it.
    void scan(MaintenanceProgress &progress);
    // The unowned entries scan() found that are not plainly the program's own (its
    // archives): a working folder may hold the user's files, which look no different from
    // content left behind. Their names, for the question before they go.
    QStringList unownedToConfirm() const;
    // Asks the person whether those entries go, with their count and names; true when there
    // are none or they agreed.
    bool confirmUnowned(const CoreContext &ctx) const;
    // Deletes the unowned entries scan() found: the program's own archives, and the others
    // when confirmed. What an item has come to own meanwhile, or what changed since the run
    // began, stays. May run on a worker thread.
    void removeUnowned(MaintenanceProgress &progress, bool confirmed);
    // Deletes the records scan() found, then (unless cancelled) removes unused pictures and
    // renumbers the content types above them, rebuilds the picture choices, puts the
    // cursor back on the item it was on and saves the table once.
    CheckReport finish(AppState &state, const MaintenanceProgress &progress);

    // Captions of items stored while scan() runs; their content is never taken for unowned.
    OwnedNames &owned() { return m_owned; }

private:
    struct Record
    {
        std::int32_t id;
        QString caption;
        std::int32_t kind;
    };
    bool contentPresent(const QString &caption, std::int32_t kind) const;
    bool ownedName(const QString &name) const;
    void line(const QString &subject, const QString &outcome);
    void removed(const QString &subject, bool gone);
    void checkRecords(MaintenanceProgress &progress);
    void checkUnowned(MaintenanceProgress &progress);
    void checkVersions(MaintenanceProgress &progress);
    void checkPictures(AppState &state);

    struct Unowned
    {
        QFileInfo entry;
        bool folder;
        bool archive; // plainly the program's own
    };
    bool ownedNow(const Unowned &u) const;

    Folders m_folders;
    bool m_zipped = false;
    int m_versionsToKeep = 1;
    std::int32_t m_currentId = 0;
    QDateTime m_started; // entries changed since are new items' content in the making
    CheckTexts m_texts;
    std::vector<Record> m_records;
    std::vector<std::int32_t> m_deletedIds;
    std::vector<Unowned> m_unowned;
    OwnedNames m_owned;
    CheckReport m_report;
};

// The whole check on this thread (scan, the question about unowned entries, their removal,
// then finish).
CheckReport CheckData(AppState &state, MaintenanceProgress &progress);

// Lowers the content type of every record above a removed picture by the number of removed
// pictures below it; removed holds indexes of the icon list before the removal.
void RenumberIconTypes(ItemTable &table, const std::vector<int> &removed);

} // namespace quorvo
