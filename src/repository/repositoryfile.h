#pragma once

#include "repository/itemrecord.h"
#include "repository/opresult.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace quorvo {

struct AppState;
class ItemTable;

// The enciphered item table in SettingsFolder.
inline constexpr char RepositoryFileName[] = "ClipboardContainer.stm";

struct RepositoryLoad
{
    bool ok = true; // false: the file was not loaded (error says why)
    QString error;
    // Set when an unreadable repository file of our own was moved aside under this path;
    // the user has been told and the table is empty and ready for new items.
    QString keptAsidePath;
    // Rows of the unreadable file that lay wholly before its damaged place and were put into
    // the table (the user has been told how many).
    int recoveredRows = 0;
};

// Loads `ClipboardContainer.stm` from folder (SettingsFolder when empty) into table and
// replays the change journal beside it. A missing file gives an empty table. An unreadable or
// foreign file in SettingsFolder is moved aside (with its journal), so that the next save
// cannot overwrite it; the table starts with the rows that lay wholly before the damaged place
// (saved at once), and the user is told once where the old file is and how many items were
// recovered. From any other folder it is an error.
RepositoryLoad LoadRepository(AppState &state, ItemTable &table, const QString &folder = {});

// Changes made to rows read from a packet before they go into a table (the journal's).
using RowsHook = std::function<void(std::vector<ItemRecord> &rows, std::int32_t &nextId)>;

// Puts a deciphered packet into table. A packet of another layout is migrated into the
// designed layout (new `ID`s from 1, values of the fields whose names remain), and saved
// once at the end when table is the item table (any other one stays migrated in memory);
// a table without fields takes any layout unchanged. A next `ID` that is not
// above every `ID` is corrected (ItemTable::takeData). On failure the table is left as it was.
// beforePut changes the rows read (migrated already) before they go into the table.
OpResult LoadTablePacket(AppState &state, const QByteArray &packet, ItemTable &table,
                         const RowsHook &beforePut = {});

// Writes table whole to SettingsFolder + `ClipboardContainer.stm` through a temporary file,
// in up to three attempts 500 ms apart, and empties the journal, whose changes the file
// then holds. Changes of the item table are saved through AppState::Saver, which reports
// failures; this result (and *error, the cause of a failure) is for the caller's own use.
bool SaveRepository(AppState &state, const ItemTable &table, QString *error = nullptr);

} // namespace quorvo
