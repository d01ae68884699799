#pragma once

#include "repository/itemrecord.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace quorvo {

// The change journal beside the repository file (docs/formats.md, "Change journal"): what
// changed in the item table since the file was last written whole, as enciphered records
// that are only ever appended.
inline constexpr char JournalFileName[] = "ClipboardContainer.journal";

// The bytes every journal starts with (an enciphered mark and version).
QByteArray journalHeader();
qsizetype journalHeaderSize();

// The largest payload a record may have: a replay takes a longer length for damage.
inline constexpr qsizetype MaxJournalPayloadBytes = qsizetype(1) << 30;
// Whether a record of one row with this content stays within that bound, whatever the
// row's other texts (each within its width).
bool fitsJournalRecord(const QString &content);

// Empties the journal at path (a missing one is left missing) through the opened file, so
// that a link put in its place cannot have another file emptied.
bool emptyJournal(const QString &path, QString *error);

// One record: the rows added or changed (whole rows, in storage order), the `ID`s of the
// rows deleted, and the next `ID` after the change.
struct JournalChanges
{
    std::vector<ItemRecord> rows;
    std::vector<std::int32_t> deleted;
    std::int32_t nextId = 1;
};
QByteArray encodeJournalRecord(const JournalChanges &changes);

struct JournalReplay
{
    qsizetype goodBytes = 0; // the header and the records applied; what the journal keeps
    int records = 0;
    bool cutShort = false; // the last record was never written whole (never reported saved)
    // Set when bytes that were written whole cannot be read: a foreign key, damage.
    QString damage;
};

// Applies the journal file's bytes to rows and nextId, record by record, and stops at the
// first record that is cut short or fails its check. A record applies by `ID`: a row that
// exists is replaced where it stands, another one is appended; so records that the rows
// already hold (a checkpoint ended before the journal was emptied) change nothing.
JournalReplay replayJournal(const QByteArray &journal, std::vector<ItemRecord> &rows,
                            std::int32_t &nextId);

// The journal file held open for appending. Each record is on the disk (fdatasync) before
// append() returns, and a failed append leaves the journal as it was, so that no later
// record lands behind half a record. Failures name the system's error.
class JournalFile final
{
public:
    JournalFile() = default;
    ~JournalFile() { close(); }
    JournalFile(const JournalFile &) = delete;
    JournalFile &operator=(const JournalFile &) = delete;

    // Opens (or makes) path and cuts it to its first keepBytes, what a replay could read;
    // a journal left without its header gets one. A link or anything but a plain file at
    // path is refused, never followed. size() stays through a close.
    bool open(const QString &path, qsizetype keepBytes, QString *error);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    const QString &path() const { return m_path; }
    qsizetype size() const { return m_size; }
    bool hasRecords() const { return m_size > journalHeaderSize(); }

    bool append(const QByteArray &record, QString *error);
    // The records before offset are in the repository file now: they go, later ones stay.
    bool dropBefore(qsizetype offset, QString *error);

private:
    bool cutTo(qsizetype size, QString *error);

    QString m_path;
    int m_fd = -1;
    qsizetype m_size = 0;
};

} // namespace quorvo
