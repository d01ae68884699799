#include "repository/journal.h"

#include "core/cipher.h"
#include "general/filewrite.h"
#include "repository/tablepacket.h"

#include <QFile>
#include <QHash>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace quorvo {

namespace {

constexpr char Magic[4] = {'Q', 'R', 'V', 'J'};
constexpr quint16 FormatVersion = 1;
constexpr qsizetype RecordHeadBytes = 8; // payload length, CRC-32
// Far above any real change; a larger length is damage, not a record to wait for.
constexpr quint32 MaxPayloadBytes = 1u << 30;
// Smallest row in the packet's row encoding (every string empty).
constexpr qsizetype MinRowBytes = 4 + 2 + 4 + 8 + 2 + 2 + 4 + 1 + 1 + 8 + 2 + 8 + 8 + 4 + 4;

// Each piece is enciphered on its own, starting from the key's start value, so that a
// record can be read, or copied, without the bytes before it.
QByteArray cipherPiece(const QByteArray &bytes, bool encipher)
{
    QByteArray out(bytes.size(), Qt::Uninitialized);
    const auto n = static_cast<std::int32_t>(bytes.size());
    const auto *in = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    auto *to = reinterpret_cast<std::uint8_t *>(out.data());
    if (encipher)
        EncryptBuffer(in, n, to, cipherKey(), n);
    else
        DecryptBuffer(in, n, to, cipherKey(), n);
    return out;
}

template <typename T> void put(QByteArray &out, T value)
{
    const T le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), sizeof le);
}

template <typename T> bool get(const QByteArray &in, qsizetype &offset, T &value)
{
    if (in.size() - offset < qsizetype(sizeof value))
        return false;
    std::memcpy(&value, in.constData() + offset, sizeof value);
    value = qFromLittleEndian(value);
    offset += sizeof value;
    return true;
}

quint32 crc32Of(const QByteArray &bytes)
{
    return quint32(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(bytes.constData()),
                         uInt(bytes.size())));
}

bool decodePayload(const QByteArray &payload, JournalChanges &c)
{
    qsizetype at = 0;
    quint32 rowCount = 0;
    if (!get(payload, at, c.nextId) || !get(payload, at, rowCount) ||
        rowCount > quint64(payload.size()) / MinRowBytes)
        return false;
    c.rows.resize(rowCount);
    for (ItemRecord &row : c.rows) {
        if (!readPacketRow(payload, &at, row))
            return false;
    }
    quint32 deletedCount = 0;
    if (!get(payload, at, deletedCount) || deletedCount > quint64(payload.size() - at) / 4)
        return false;
    c.deleted.resize(deletedCount);
    for (std::int32_t &id : c.deleted)
        get(payload, at, id);
    return at == payload.size();
}

// Applies records to the rows with a map of `ID` to row; deleted rows are only marked and
// leave at the end, so that a long journal costs no more than one pass over the rows.
class Applier
{
public:
    Applier(std::vector<ItemRecord> &rows, std::int32_t &nextId) : m_rows(rows), m_nextId(nextId)
    {
        m_gone.assign(rows.size(), false);
        m_rowOfId.reserve(qsizetype(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!m_rowOfId.contains(rows[i].ID)) // the first of two equal IDs, as the table
                m_rowOfId.insert(rows[i].ID, i);
        }
    }
    void apply(JournalChanges &c)
    {
        for (ItemRecord &row : c.rows) {
            const auto it = m_rowOfId.constFind(row.ID);
            if (it != m_rowOfId.cend()) {
                m_rows[*it] = std::move(row);
            } else {
                m_rowOfId.insert(row.ID, m_rows.size());
                m_rows.push_back(std::move(row));
                m_gone.push_back(false);
            }
        }
        for (const std::int32_t id : c.deleted) {
            const auto it = m_rowOfId.find(id);
            if (it == m_rowOfId.end())
                continue;
            m_gone[*it] = true;
            m_rowOfId.erase(it);
        }
        // The next `ID` never goes back, so that no `ID` is given twice.
        m_nextId = std::max(m_nextId, c.nextId);
    }
    void finish()
    {
        size_t out = 0;
        for (size_t in = 0; in < m_rows.size(); ++in) {
            if (m_gone[in])
                continue;
            if (out != in)
                m_rows[out] = std::move(m_rows[in]);
            ++out;
        }
        m_rows.resize(out);
    }

private:
    std::vector<ItemRecord> &m_rows;
    std::int32_t &m_nextId;
    std::vector<bool> m_gone;
    QHash<std::int32_t, size_t> m_rowOfId;
};

bool systemError(QString *error, const char *step, int code = errno)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(QLatin1String(step),
                                              QString::fromLocal8Bit(std::strerror(code)));
    return false;
}

bool writeAt(int fd, const char *data, qsizetype size, qsizetype offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

} // namespace

QByteArray journalHeader()
{
    QByteArray plain(Magic, 4);
    put(plain, FormatVersion);
    return cipherPiece(plain, true);
}

qsizetype journalHeaderSize()
{
    return 4 + 2;
}

QByteArray encodeJournalRecord(const JournalChanges &changes)
{
    QByteArray payload;
    put(payload, static_cast<qint32>(changes.nextId));
    put(payload, static_cast<quint32>(changes.rows.size()));
    for (const ItemRecord &row : changes.rows)
        writePacketRow(payload, row);
    put(payload, static_cast<quint32>(changes.deleted.size()));
    for (const std::int32_t id : changes.deleted)
        put(payload, static_cast<qint32>(id));

    QByteArray record;
    record.reserve(RecordHeadBytes + payload.size());
    put(record, static_cast<quint32>(payload.size()));
    put(record, crc32Of(payload));
    record += payload;
    return cipherPiece(record, true);
}

JournalReplay replayJournal(const QByteArray &journal, std::vector<ItemRecord> &rows,
                            std::int32_t &nextId)
{
    JournalReplay result;
    if (journal.isEmpty())
        return result;
    const qsizetype headerSize = journalHeaderSize();
    if (journal.size() < headerSize) {
        result.cutShort = true; // the header of a new journal was being written
        return result;
    }
    if (journal.left(headerSize) != journalHeader()) {
        result.damage = QStringLiteral("not a journal of this program (another key?)");
        return result;
    }
    result.goodBytes = headerSize;
    Applier applier(rows, nextId);
    const CipherKey key = cipherKey();
    QByteArray piece;
    qsizetype at = headerSize;
    while (at < journal.size()) {
        const qsizetype left = journal.size() - at;
        if (left < RecordHeadBytes) {
            result.cutShort = true;
            break;
        }
        // Each record is deciphered once into a buffer used again for the next one.
        const auto *source = reinterpret_cast<const std::uint8_t *>(journal.constData() + at);
        std::uint8_t headBytes[RecordHeadBytes];
        DecryptBuffer(source, RecordHeadBytes, headBytes, key, RecordHeadBytes);
        const QByteArray head =
            QByteArray::fromRawData(reinterpret_cast<const char *>(headBytes), RecordHeadBytes);
        qsizetype h = 0;
        quint32 length = 0;
        quint32 crc = 0;
        get(head, h, length);
        get(head, h, crc);
        if (length > MaxPayloadBytes) {
            result.damage =
                QStringLiteral("record %1 has an impossible length").arg(result.records + 1);
            break;
        }
        if (qsizetype(length) > left - RecordHeadBytes) {
            result.cutShort = true;
            break;
        }
        const auto recordBytes = static_cast<std::int32_t>(RecordHeadBytes + length);
        if (piece.size() < recordBytes)
            piece.resize(recordBytes);
        DecryptBuffer(source, recordBytes, reinterpret_cast<std::uint8_t *>(piece.data()), key,
                      recordBytes);
        const QByteArray payload =
            QByteArray::fromRawData(piece.constData() + RecordHeadBytes, qsizetype(length));
        JournalChanges changes;
        if (crc32Of(payload) != crc || !decodePayload(payload, changes)) {
            result.damage = QStringLiteral("record %1 is damaged").arg(result.records + 1);
            break;
        }
        applier.apply(changes);
        at += RecordHeadBytes + length;
        result.goodBytes = at;
        ++result.records;
    }
    applier.finish();
    return result;
}

bool JournalFile::open(const QString &path, qsizetype keepBytes, QString *error)
{
    close();
    m_path = path;
    // Kept through a failed open and a close, so that opening again cuts nothing saved.
    m_size = keepBytes;
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0)
        return systemError(error, "open the journal");
    struct stat st
    {
    };
    if (::fstat(m_fd, &st) != 0) {
        systemError(error, "open the journal");
        close();
        return false;
    }
    m_size = std::min<qsizetype>(keepBytes, st.st_size);
    if (m_size < journalHeaderSize())
        m_size = 0;
    if (m_size != st.st_size && !cutTo(m_size, error)) {
        close();
        return false;
    }
    if (m_size == 0) {
        const QByteArray header = journalHeader();
        if (!writeAt(m_fd, header.constData(), header.size(), 0) || ::fdatasync(m_fd) != 0) {
            systemError(error, "write the journal");
            cutTo(0, nullptr);
            close();
            return false;
        }
        m_size = header.size();
    }
    return true;
}

void JournalFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool JournalFile::cutTo(qsizetype size, QString *error)
{
    if (::ftruncate(m_fd, off_t(size)) != 0 || ::fdatasync(m_fd) != 0)
        return systemError(error, "shorten the journal");
    return true;
}

bool JournalFile::append(const QByteArray &record, QString *error)
{
    if (m_fd < 0)
        return systemError(error, "write the journal", EBADF);
    if (writeAt(m_fd, record.constData(), record.size(), m_size) && ::fdatasync(m_fd) == 0) {
        m_size += record.size();
        return true;
    }
    systemError(error, "write the journal");
    // Whatever part of the record reached the file goes again.
    cutTo(m_size, nullptr);
    return false;
}

bool JournalFile::dropBefore(qsizetype offset, QString *error)
{
    if (m_fd < 0)
        return systemError(error, "empty the journal", EBADF);
    if (offset >= m_size) {
        if (!cutTo(journalHeaderSize(), error))
            return false;
        m_size = journalHeaderSize();
        return true;
    }
    // Records came after the checkpoint's snapshot: a new journal of those alone replaces
    // this one in one rename, so that a crash finds either journal whole.
    QByteArray kept = journalHeader();
    const qsizetype tail = m_size - offset;
    kept.resize(kept.size() + tail);
    if (::pread(m_fd, kept.data() + journalHeaderSize(), size_t(tail), off_t(offset)) != tail)
        return systemError(error, "read the journal");
    if (!writeFileAtomically(m_path, kept, error))
        return false;
    const QString path = m_path;
    return open(path, kept.size(), error);
}

} // namespace quorvo
