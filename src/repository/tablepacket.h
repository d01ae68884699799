#pragma once

#include "repository/itemrecord.h"

#include <QByteArray>
#include <span>
#include <vector>

namespace quorvo {

class ItemTable;

// The binary packet form of the item table (docs/formats.md, "Repository file"): the field
// list with names, types and sizes, the next `ID`, the rows, and an end mark. It is what
// the repository file holds once deciphered.

// The packet of the table's rows and next `ID`, in the designed layout.
QByteArray writeTablePacket(const ItemTable &table);
QByteArray writeTablePacket(const std::vector<ItemRecord> &rows, std::int32_t nextId);

// One row in the packet's row encoding of the designed layout, written at out (which has
// room for packetRowBytes(row)) and the end returned; and read back from data at *offset,
// which moves past it (false when the row is cut short).
char *writePacketRow(char *out, const ItemRecord &row);
bool readPacketRow(const QByteArray &data, qsizetype *offset, ItemRecord &row);

// The length in bytes of writeTablePacket(table), and of one row within it, without writing
// anything. The cipher keeps the length, so this is also the repository file's size.
qsizetype tablePacketSize(const ItemTable &table);
qsizetype packetRowBytes(const ItemRecord &row);

// True when fields is the designed layout: as many fields, each designed field named once,
// with the same type and size. The order does not matter.
bool layoutMatches(std::span<const FieldDef> fields);

// Reads a packet in two steps, so that the caller can look at the layout before the rows.
class TablePacketReader final
{
public:
    // Reads the header; false with *error for a packet that is not one (foreign, damaged), or
    // whose rows, all there, are more than a packet of its length may hold (docs/formats.md).
    bool open(const QByteArray &packet, QString *error);
    const std::vector<FieldDef> &fields() const { return m_fields; }
    std::int32_t nextId() const { return m_nextId; }
    quint32 rowCount() const { return m_rowCount; }

    // Reads every row into records: each value goes to the record field of the same name
    // (letter case ignored), converted when the types differ; values of other names are
    // dropped and record fields the packet lacks keep their defaults. With skipFirstField
    // the packet's first field is not copied. Fails, leaving rows empty, when the rows or
    // the end mark are damaged.
    bool readRows(std::vector<ItemRecord> &rows, bool skipFirstField, QString *error);
    // For a packet that readRows() found damaged: the rows that lie wholly before the damaged
    // place. Reading stops at the first row that is cut short or holds a value Quorvo never
    // writes (an `ID` out of order, a Boolean other than 0 or 1, a string past its width …).
    void recoverRows(std::vector<ItemRecord> &rows, bool skipFirstField);

private:
    bool read(std::vector<ItemRecord> &rows, bool skipFirstField, bool recovering, QString *error);

    const QByteArray *m_packet = nullptr;
    qsizetype m_rowsOffset = 0;
    qsizetype m_minRowBytes = 1;
    bool m_rowsCut = false;
    std::vector<FieldDef> m_fields;
    std::int32_t m_nextId = 1;
    quint32 m_rowCount = 0;
};

} // namespace quorvo
