#pragma once

#include "core/folders.h"
#include "repository/maintenance.h"
#include "repository/opresult.h"

#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <optional>
#include <vector>

namespace quorvo {

struct AppState;
struct CoreContext;

struct ConvertReport
{
    int converted = 0;
    QStringList skipped; // one line per file or folder left as it was, with the reason
    bool cancelled = false;
};

// Asks whether the conversion to the storage form now chosen may run. On No, `ZipFolder` is
// set back to currentlyZipped and the settings are saved, so that the setting keeps naming
// the form the content has; false then.
bool ConfirmStorageConversion(CoreContext &ctx, bool currentlyZipped);

// Converts the content at the top of DataFolder between plain files and folders and their
// zip archives. The new form of an item is written completely and synced to the disk before
// its old form is removed, so that whenever the run stops (Cancel, a crash, kill -9, a full
// disk) every item is readable in one of the two. New forms are synced in batches, one sync
// of the file system for many items, and the batch's old forms removed after it. Only the
// disk is touched (the records name their content by caption either way), so run() may
// work on a worker thread.
class StorageConversion final
{
public:
    StorageConversion(const AppState &state, bool toZip);
    void run(MaintenanceProgress &progress);
    const ConvertReport &report() const { return m_report; }

private:
    // Packs the group's entries on m_packers threads, then notes what each gave.
    void zipGroup(std::vector<QFileInfo> group);
    // The archive made of entry, or nothing when entry is not content to pack. Touches only
    // entry's own files, so entries pack in parallel.
    std::optional<OpResult> packEntry(const QFileInfo &entry) const;
    void unzipEntry(const QFileInfo &entry);
    bool unpackFile(const QString &zip, const QString &caption, QString *error);
    bool unpackFolder(const QString &zip, const QString &caption, QString *error);
    void skip(const QString &name, const QString &reason);
    // The new form of the item whose old form is at oldPath is written.
    void written(const QString &oldPath, qint64 bytes);
    // Syncs the batch's new forms, then removes their old forms.
    void settle();

    struct Pending
    {
        QString oldPath;
        bool folder;
    };

    Folders m_folders;
    bool m_toZip;
    QSet<QString> m_captions;
    QString m_staging; // unpacking happens here, then moves into DataFolder
    int m_packers;     // threads packing archives
    std::vector<Pending> m_pending;
    qint64 m_pendingBytes = 0;
    ConvertReport m_report;
};

ConvertReport ConvertStorage(const AppState &state, bool toZip, MaintenanceProgress &progress);

} // namespace quorvo
