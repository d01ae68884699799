#pragma once

#include "core/folders.h"
#include "repository/itemrecord.h"
#include "repository/maintenance.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace quorvo {

struct AppState;
struct CoreContext;
class ItemTable;

// Whether an import from folder may run while current is the working folder. Without a
// refusal text the import does nothing and says nothing (an empty, unknown or foreign
// folder, or the current one as written); a refusal is shown to the user.
struct ImportCheck
{
    bool go = false;
    QString refusal;
};
ImportCheck CheckImportFolder(const CoreContext &ctx, const QString &from, const QString &current);

struct ImportReport
{
    int imported = 0;
    QStringList skipped; // one line per item left out, with the reason
    bool cancelled = false;
    QString loadError; // the other folder's item table could not be read
};

// Merges the items of another data folder into the item table. copy() reads the other
// folder's table and copies each item's content into DataFolder under a free name; it only
// reads the other folder and may run on a worker thread. finish(), on the user-interface
// thread, makes the pictures and appends one record per copied item, saved once.
class DataImport final
{
public:
    // isLinkText: whether a text is a URL or an e-mail address, for the kind of text items.
    DataImport(const AppState &state, const QString &from,
               std::function<bool(const QString &)> isLinkText);

    void copy(AppState &state, MaintenanceProgress &progress);
    ImportReport finish(AppState &state, const MaintenanceProgress &progress);

private:
    struct Copied
    {
        ItemRecord record;
        QString newName;
        std::int32_t kind; // -1: a file whose picture finish() makes
    };
    void importRecord(const ItemRecord &r);
    QString freeName(const QString &caption, bool folder) const;
    bool copyFile(const QString &from, const QString &to, QString *error) const;
    bool copyFolder(const QString &from, const QString &to, QString *error) const;
    void skip(const QString &caption, const QString &reason);

    Folders m_folders;
    QString m_from; // ends with '/'
    std::function<bool(const QString &)> m_isLinkText;
    std::vector<Copied> m_copied;
    ImportReport m_report;
};

// The whole import on this thread (copy, then finish). The question to the user and the
// checks of CheckImportFolder come before it.
ImportReport ImportData(AppState &state, const QString &from,
                        const std::function<bool(const QString &)> &isLinkText,
                        MaintenanceProgress &progress);

// Appends a copy of imported (every field but `ID`) with the given content type; when the
// content was stored under another name, that name replaces the old caption in the caption
// and, ignoring letter case, in `TheContent`.
void AppendImportedRecord(ItemTable &table, const ItemRecord &imported, const QString &newName,
                          std::int32_t contentType);

} // namespace quorvo
