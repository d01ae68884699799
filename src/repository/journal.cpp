#include "repository/journal.h"

#include "core/cipher.h"
#include "general/filewrite.h"
#include "repository/largebuffer.h"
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
// The payload of a record without rows and deletions: next ID, row count, deleted count.
constexpr qsizetype MinPayloadBytes = 4 + 4 + 4;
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

template <typename T> char *putAt(char *out, T value)
{
    const T le = qToLittleEndian(value);
    std::memcpy(out, &le, sizeof le);
    return out + sizeof le;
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

// Reads the records of a journal's bytes one at a time; each is deciphered into a buffer
// used again for the next one.
class RecordReader
{
public:
    enum class Read {
        Whole,
        CutShort,         // fewer bytes left than a record head
        RunsPastTheEnd,   // the length says more bytes than the journal has left
        ImpossibleLength, // far above any real change
        Damaged,          // the check or the payload's parse fails
    };

    explicit RecordReader(const QByteArray &journal) : m_journal(journal) {}

    Read read(qsizetype at, JournalChanges &changes)
    {
        const qsizetype left = m_journal.size() - at;
        if (left < RecordHeadBytes)
            return Read::CutShort;
        const auto *source = reinterpret_cast<const std::uint8_t *>(m_journal.constData() + at);
        std::uint8_t headBytes[RecordHeadBytes];
        DecryptBuffer(source, RecordHeadBytes, headBytes, m_key, RecordHeadBytes);
        const QByteArray head =
            QByteArray::fromRawData(reinterpret_cast<const char *>(headBytes), RecordHeadBytes);
        qsizetype h = 0;
        quint32 length = 0;
        quint32 crc = 0;
        get(head, h, length);
        get(head, h, crc);
        if (length > quint32(MaxJournalPayloadBytes))
            return Read::ImpossibleLength;
        if (qsizetype(length) > left - RecordHeadBytes)
            return Read::RunsPastTheEnd;
        m_recordBytes = RecordHeadBytes + qsizetype(length);
        if (m_piece.size() < m_recordBytes)
            m_piece.resize(m_recordBytes);
        const auto bytes = static_cast<std::int32_t>(m_recordBytes);
        DecryptBuffer(source, bytes, reinterpret_cast<std::uint8_t *>(m_piece.data()), m_key,
                      bytes);
        const QByteArray payload =
            QByteArray::fromRawData(m_piece.constData() + RecordHeadBytes, qsizetype(length));
        if (crc32Of(payload) != crc || !decodePayload(payload, changes))
            return Read::Damaged;
        return Read::Whole;
    }
    // The bytes of the record read last as whole.
    qsizetype lastRecordBytes() const { return m_recordBytes; }

    // Whether a whole record starts anywhere from `from` on. Records are written one after
    // the other, each whole before the next, and only the last write can be cut off: a whole
    // record behind one whose length runs past the end shows that length to be damaged.
    bool wholeRecordFrom(qsizetype from)
    {
        JournalChanges ignored;
        for (qsizetype at = from; m_journal.size() - at >= RecordHeadBytes + MinPayloadBytes;
             ++at) {
            if (looksLikeRecord(at) && read(at, ignored) == Read::Whole)
                return true;
        }
        return false;
    }

    // Whether the bytes at `at` begin as a record does: a length that fits and the first
    // fields of a payload within their bounds. Cheap enough to be tried at every byte, so
    // that the whole record is deciphered and checked only where one may start.
    bool looksLikeRecord(qsizetype at) const
    {
        constexpr qsizetype Prefix = RecordHeadBytes + MinPayloadBytes;
        const qsizetype left = m_journal.size() - at;
        if (left < Prefix)
            return false;
        char plain[Prefix];
        DecryptBuffer(reinterpret_cast<const std::uint8_t *>(m_journal.constData() + at),
                      std::int32_t(Prefix), reinterpret_cast<std::uint8_t *>(plain), m_key,
                      std::int32_t(Prefix));
        const QByteArray prefix = QByteArray::fromRawData(plain, Prefix);
        qsizetype p = 0;
        quint32 length = 0;
        quint32 crc = 0;
        std::int32_t nextId = 0;
        quint32 rowCount = 0;
        std::int32_t fourth = 0; // the first row's ID, or without rows the deleted count
        get(prefix, p, length);
        get(prefix, p, crc);
        get(prefix, p, nextId);
        get(prefix, p, rowCount);
        get(prefix, p, fourth);
        if (length < MinPayloadBytes || qsizetype(length) > left - RecordHeadBytes || nextId < 1)
            return false;
        if (rowCount == 0)
            return fourth >= 0 && qsizetype(length) == MinPayloadBytes + 4 * qsizetype(fourth);
        return rowCount <= (length - MinPayloadBytes) / MinRowBytes && fourth >= 1 &&
               fourth < nextId;
    }

    static QString describe(Read read)
    {
        switch (read) {
        case Read::RunsPastTheEnd:
            return QStringLiteral("has a damaged length, whole records follow it");
        case Read::ImpossibleLength:
            return QStringLiteral("has an impossible length");
        default:
            return QStringLiteral("is damaged");
        }
    }

private:
    const QByteArray &m_journal;
    const CipherKey m_key = cipherKey();
    QByteArray m_piece;
    qsizetype m_recordBytes = 0;
};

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

// The journal's descriptor: a link at path is not followed (ELOOP) and anything but a
// plain file is refused (EINVAL), so that no other file is cut or written.
int openJournal(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    struct stat st
    {
    };
    const int code = ::fstat(fd, &st) != 0 ? errno : !S_ISREG(st.st_mode) ? EINVAL : 0;
    if (code != 0) {
        ::close(fd);
        errno = code;
        return -1;
    }
    return fd;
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

bool fitsJournalRecord(const QString &content)
{
    ItemRecord widest;
    widest.TheContent = content; // shared, not copied
    widest.Caption = QString(CaptionWidth, u' ');
    widest.CopiedFrom = QString(CopiedFromWidth, u' ');
    widest.Group = QString(GroupWidth, u' ');
    widest.ApplicationName = QString(ApplicationNameWidth, u' ');
    return MinPayloadBytes + packetRowBytes(widest) <= MaxJournalPayloadBytes;
}

bool emptyJournal(const QString &path, QString *error)
{
    const int fd = openJournal(path, O_WRONLY);
    if (fd < 0)
        return errno == ENOENT || systemError(error, "empty the journal");
    const bool emptied = ::ftruncate(fd, 0) == 0 && ::fdatasync(fd) == 0;
    const int code = errno;
    ::close(fd);
    return emptied || systemError(error, "empty the journal", code);
}

QByteArray encodeJournalRecord(const JournalChanges &changes)
{
    qsizetype payloadSize = MinPayloadBytes + 4 * qsizetype(changes.deleted.size());
    for (const ItemRecord &row : changes.rows)
        payloadSize += packetRowBytes(row);
    // Written, checked and enciphered in one buffer: the record of a large copy runs to tens
    // of megabytes, and every copy of it would cost about as much as enciphering it.
    QByteArray record = largeBuffer(RecordHeadBytes + payloadSize);
    char *const payload = record.data() + RecordHeadBytes;
    char *out = payload;
    out = putAt(out, static_cast<qint32>(changes.nextId));
    out = putAt(out, static_cast<quint32>(changes.rows.size()));
    for (const ItemRecord &row : changes.rows)
        out = writePacketRow(out, row);
    out = putAt(out, static_cast<quint32>(changes.deleted.size()));
    for (const std::int32_t id : changes.deleted)
        out = putAt(out, static_cast<qint32>(id));
    Q_ASSERT(out == record.data() + record.size());

    out = putAt(record.data(), static_cast<quint32>(payloadSize));
    putAt(out, crc32Of(QByteArray::fromRawData(payload, payloadSize)));
    auto *bytes = reinterpret_cast<std::uint8_t *>(record.data());
    const auto n = static_cast<std::int32_t>(record.size());
    EncryptBuffer(bytes, n, bytes, cipherKey(), n);
    return record;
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
    RecordReader reader(journal);
    for (qsizetype at = headerSize; at < journal.size();) {
        JournalChanges changes;
        RecordReader::Read outcome = reader.read(at, changes);
        if (outcome == RecordReader::Read::RunsPastTheEnd && !reader.wholeRecordFrom(at + 1))
            outcome = RecordReader::Read::CutShort;
        if (outcome == RecordReader::Read::CutShort) {
            result.cutShort = true;
            break;
        }
        if (outcome != RecordReader::Read::Whole) {
            result.damage = QStringLiteral("record %1 %2")
                                .arg(result.records + 1)
                                .arg(RecordReader::describe(outcome));
            break;
        }
        applier.apply(changes);
        at += reader.lastRecordBytes();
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
    m_fd = openJournal(path, O_RDWR | O_CREAT);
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
