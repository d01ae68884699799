#include "repository/tablepacket.h"

#include "repository/itemtable.h"
#include "repository/largebuffer.h"

#include <QSysInfo>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace quorvo {

namespace {

constexpr char Magic[4] = {'Q', 'R', 'V', 'T'};
constexpr char EndMark[4] = {'Q', 'E', 'N', 'D'};
constexpr quint16 FormatVersion = 1;
constexpr quint16 MaxFields = 1024;
constexpr quint16 MaxNameLength = 256;
// A row becomes an item of about two hundred bytes in memory however few bytes it takes in
// the packet, so a packet may hold at most this many rows, or one row per so many bytes of
// its length: no file can make the table far larger in memory than the file itself.
constexpr qsizetype RowsAlwaysAllowed = 4096;
constexpr qsizetype BytesPerRowAllowed = 16;

qsizetype maxRows(qsizetype packetBytes)
{
    return std::max(RowsAlwaysAllowed, packetBytes / BytesPerRowAllowed);
}

// ---------------------------------------------------------------- writing

class Writer
{
public:
    explicit Writer(qsizetype size) : m_data(largeBuffer(size)), m_out(m_data.data()) {}
    // Into a buffer of the caller's, which must have room for all that is put.
    explicit Writer(char *out) : m_out(out) {}
    char *position() const { return m_out; }

    template <typename T> void put(T value)
    {
        const T le = qToLittleEndian(value);
        std::memcpy(m_out, &le, sizeof le);
        m_out += sizeof le;
    }
    void putDouble(double value)
    {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        put(bits);
    }
    void putBytes(const char *bytes, size_t n)
    {
        std::memcpy(m_out, bytes, n);
        m_out += n;
    }
    void putUnits(const QString &s)
    {
        const auto n = static_cast<size_t>(s.size());
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            putBytes(reinterpret_cast<const char *>(s.utf16()), n * 2);
        } else {
            for (const QChar c : s)
                put(static_cast<quint16>(c.unicode()));
        }
    }
    void putShortString(const QString &s)
    {
        put(static_cast<quint16>(s.size()));
        putUnits(s);
    }
    void putLongString(const QString &s)
    {
        put(static_cast<quint32>(s.size()));
        putUnits(s);
    }
    QByteArray take()
    {
        Q_ASSERT(m_out == m_data.data() + m_data.size());
        return std::move(m_data);
    }

private:
    QByteArray m_data;
    char *m_out;
};

// Bytes of one row apart from its strings.
constexpr qsizetype FixedRowBytes = 4 /*ID*/ + 2 + 4 + 8 /*LastUsed*/ + 2 + 2 + 4 /*ContentType*/
                                    + 1 + 1 + 8 /*TimesUsed*/ + 2 + 8 + 8 + 4 + 4;

// ---------------------------------------------------------------- reading

class Reader
{
public:
    Reader(const QByteArray &data, qsizetype offset)
        : m_p(data.constData() + offset), m_end(data.constData() + data.size())
    {}
    qsizetype remaining() const { return m_end - m_p; }
    const char *position() const { return m_p; }
    bool failed() const { return m_failed; }

    template <typename T> T get()
    {
        T value{};
        if (need(sizeof value)) {
            std::memcpy(&value, m_p, sizeof value);
            m_p += sizeof value;
        }
        return qFromLittleEndian(value);
    }
    double getDouble()
    {
        const quint64 bits = get<quint64>();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    QString getUnits(quint32 n)
    {
        if (!need(qsizetype(n) * 2))
            return {};
        QString s(qsizetype(n), Qt::Uninitialized);
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            std::memcpy(s.data(), m_p, size_t(n) * 2);
        } else {
            for (quint32 i = 0; i < n; ++i) {
                quint16 u;
                std::memcpy(&u, m_p + i * 2, 2);
                s[i] = QChar(qFromLittleEndian(u));
            }
        }
        m_p += qsizetype(n) * 2;
        return s;
    }
    bool matches(const char (&mark)[4])
    {
        if (!need(4))
            return false;
        const bool same = std::memcmp(m_p, mark, 4) == 0;
        m_p += 4;
        return same;
    }

private:
    bool need(qsizetype n)
    {
        if (m_failed || remaining() < n) {
            m_failed = true;
            return false;
        }
        return true;
    }
    const char *m_p;
    const char *m_end;
    bool m_failed = false;
};

bool validType(quint8 t)
{
    return t >= quint8(FieldType::Integer) && t <= quint8(FieldType::WideMemo);
}

// Smallest number of bytes a value of the type takes.
qsizetype minimumBytes(FieldType t)
{
    switch (t) {
    case FieldType::Integer:
    case FieldType::AutoInc:
        return 4;
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::DateTime:
        return 8;
    case FieldType::Boolean:
        return 1;
    case FieldType::WideString:
        return 2;
    case FieldType::WideMemo:
        return 4;
    }
    return 1;
}

int designedIndexOf(const QString &name)
{
    const auto fields = designedFields();
    for (int i = 0; i < int(fields.size()); ++i) {
        if (fields[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// One value as read, before it goes into a record field.
struct Value
{
    FieldType type = FieldType::Integer;
    qint64 integer = 0;
    double real = 0;
    QString text;
    bool canonical = true; // false for a Boolean stored as neither 0 nor 1
};

bool readValue(Reader &in, FieldType type, Value &v)
{
    v.type = type;
    switch (type) {
    case FieldType::Integer:
    case FieldType::AutoInc:
        v.integer = in.get<qint32>();
        break;
    case FieldType::LargeInt:
        v.integer = in.get<qint64>();
        break;
    case FieldType::Float:
    case FieldType::DateTime:
        v.real = in.getDouble();
        break;
    case FieldType::Boolean: {
        const auto byte = in.get<quint8>();
        v.integer = byte != 0;
        v.canonical = byte <= 1;
        break;
    }
    case FieldType::WideString:
        v.text = in.getUnits(in.get<quint16>());
        break;
    case FieldType::WideMemo:
        v.text = in.getUnits(in.get<quint32>());
        break;
    }
    return !in.failed();
}

bool isIntegral(FieldType t)
{
    return t == FieldType::Integer || t == FieldType::AutoInc || t == FieldType::LargeInt ||
           t == FieldType::Boolean;
}
bool isReal(FieldType t)
{
    return t == FieldType::Float || t == FieldType::DateTime;
}

QString asText(Value &v)
{
    if (v.type == FieldType::WideString || v.type == FieldType::WideMemo)
        return std::move(v.text);
    if (v.type == FieldType::Boolean)
        return v.integer ? QStringLiteral("True") : QStringLiteral("False");
    if (v.type == FieldType::DateTime)
        return daysToDateTime(v.real).toString(Qt::ISODate);
    if (isReal(v.type))
        return QString::number(v.real, 'g', 17);
    return QString::number(v.integer);
}

double asReal(const Value &v)
{
    if (isReal(v.type))
        return v.real;
    if (isIntegral(v.type))
        return double(v.integer);
    bool ok = false;
    const double d = v.text.trimmed().toDouble(&ok);
    return ok ? d : 0;
}

// A value that does not fit the target gives the field's default, 0.
qint64 asInteger(const Value &v, qint64 lowest, qint64 highest)
{
    qint64 n = 0;
    if (isIntegral(v.type)) {
        n = v.integer;
    } else if (isReal(v.type)) {
        if (!std::isfinite(v.real) || v.real < double(lowest) || v.real > double(highest))
            return 0;
        n = qint64(v.real);
    } else {
        bool ok = false;
        n = v.text.trimmed().toLongLong(&ok);
        if (!ok)
            return 0;
    }
    return n < lowest || n > highest ? 0 : n;
}

// A date outside the calendar cannot be shown or converted: it is no date.
double asDays(const Value &v)
{
    const double days = asReal(v);
    return isCalendarDays(days) ? days : 0;
}

qint32 asInt32(const Value &v)
{
    return qint32(
        asInteger(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

bool asBool(const Value &v)
{
    if (v.type == FieldType::WideString || v.type == FieldType::WideMemo) {
        const QString t = v.text.trimmed();
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == u'1';
    }
    return isReal(v.type) ? v.real != 0 : v.integer != 0;
}

void assign(ItemRecord &r, int field, Value &v)
{
    switch (field) {
    case fiID:
        r.ID = asInt32(v);
        break;
    case fiCaption:
        r.Caption = asText(v);
        break;
    case fiTheContent:
        r.TheContent = asText(v);
        break;
    case fiLastUsed:
        r.LastUsed = asDays(v);
        break;
    case fiCopiedFrom:
        r.CopiedFrom = asText(v);
        break;
    case fiGroup:
        r.Group = asText(v);
        break;
    case fiContentType:
        r.ContentType = asInt32(v);
        break;
    case fiProtected:
        r.Protected = asBool(v);
        break;
    case fiFavorite:
        r.Favorite = asBool(v);
        break;
    case fiTimesUsed:
        r.TimesUsed =
            asInteger(v, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
        break;
    case fiApplicationName:
        r.ApplicationName = asText(v);
        break;
    case fiReminderDate:
        r.ReminderDate = asDays(v);
        break;
    case fiItemSize:
        r.ItemSize = asReal(v);
        break;
    case fiWithReminder:
        r.WithReminder = asInt32(v);
        break;
    case fiEventType:
        r.EventType = asInt32(v);
        break;
    default:
        break;
    }
}

// Whether Quorvo could have written the value (designed is the designed field of the same
// name, -1 for none). In a damaged packet the first value that fails marks, almost surely,
// the row where the garbled bytes begin: one damaged byte garbles all that follows it, and
// the last fields of a designed row leave a random row little chance to pass.
bool plausible(const FieldDef &f, int designed, const Value &v, qint64 &lastAutoInc,
               std::int32_t nextId)
{
    switch (f.type) {
    case FieldType::AutoInc:
        // Rows are stored in the order their `ID`s were given.
        if (v.integer <= lastAutoInc || v.integer >= nextId)
            return false;
        lastAutoInc = v.integer;
        return true;
    case FieldType::Boolean:
        return v.canonical;
    case FieldType::WideString:
        return v.text.size() <= f.size;
    case FieldType::DateTime:
        return isCalendarDays(v.real);
    case FieldType::Float:
        return std::isfinite(v.real) && (designed != fiItemSize || v.real >= 0);
    case FieldType::LargeInt:
        return designed != fiTimesUsed || v.integer >= 0;
    case FieldType::Integer:
        if (designed == fiContentType)
            return v.integer >= 0;
        if (designed == fiWithReminder)
            return v.integer == 0 || v.integer == 4;
        return designed != fiEventType || v.integer == 0;
    case FieldType::WideMemo:
        break;
    }
    return true;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

qsizetype packetRowBytes(const ItemRecord &r)
{
    return FixedRowBytes + 2 * (r.Caption.size() + r.TheContent.size() + r.CopiedFrom.size() +
                                r.Group.size() + r.ApplicationName.size());
}

namespace {

qsizetype packetSize(const std::vector<ItemRecord> &rows)
{
    qsizetype size = 4 + 2 + 2;
    for (const FieldDef &f : designedFields())
        size += 2 + f.name.size() * 2 + 1 + 2;
    size += 4 + 4;
    for (const ItemRecord &r : rows)
        size += packetRowBytes(r);
    return size + 4;
}

// Field order as in designedFields(); the table keeps strings within their widths.
void putRow(Writer &out, const ItemRecord &r)
{
    out.put(r.ID);
    out.putShortString(r.Caption);
    out.putLongString(r.TheContent);
    out.putDouble(r.LastUsed);
    out.putShortString(r.CopiedFrom);
    out.putShortString(r.Group);
    out.put(r.ContentType);
    out.put(static_cast<quint8>(r.Protected));
    out.put(static_cast<quint8>(r.Favorite));
    out.put(static_cast<qint64>(r.TimesUsed));
    out.putShortString(r.ApplicationName);
    out.putDouble(r.ReminderDate);
    out.putDouble(r.ItemSize);
    out.put(r.WithReminder);
    out.put(r.EventType);
}

} // namespace

qsizetype tablePacketSize(const ItemTable &table)
{
    return packetSize(table.rows());
}

char *writePacketRow(char *out, const ItemRecord &row)
{
    Writer w(out);
    putRow(w, row);
    return w.position();
}

bool readPacketRow(const QByteArray &data, qsizetype *offset, ItemRecord &row)
{
    Reader in(data, *offset);
    const auto fields = designedFields();
    row = ItemRecord{};
    Value v;
    for (int i = 0; i < int(fields.size()); ++i) {
        if (!readValue(in, fields[size_t(i)].type, v))
            return false;
        assign(row, i, v);
    }
    cutToWidths(row);
    *offset = in.position() - data.constData();
    return true;
}

QByteArray writeTablePacket(const ItemTable &table)
{
    return writeTablePacket(table.rows(), table.nextId());
}

QByteArray writeTablePacket(const std::vector<ItemRecord> &rows, std::int32_t nextId)
{
    const auto fields = designedFields();
    Writer out(packetSize(rows));
    out.putBytes(Magic, 4);
    out.put(FormatVersion);
    out.put(static_cast<quint16>(fields.size()));
    for (const FieldDef &f : fields) {
        out.putShortString(f.name);
        out.put(static_cast<quint8>(f.type));
        out.put(f.size);
    }
    out.put(static_cast<qint32>(nextId));
    out.put(static_cast<quint32>(rows.size()));
    for (const ItemRecord &r : rows)
        putRow(out, r);
    out.putBytes(EndMark, 4);
    return out.take();
}

bool layoutMatches(std::span<const FieldDef> fields)
{
    const auto designed = designedFields();
    if (fields.size() != designed.size())
        return false;
    std::vector<bool> seen(designed.size(), false);
    for (const FieldDef &f : fields) {
        const int i = designedIndexOf(f.name);
        if (i < 0 || seen[size_t(i)])
            return false;
        const FieldDef &d = designed[size_t(i)];
        if (d.type != f.type || d.size != f.size)
            return false;
        seen[size_t(i)] = true;
    }
    return true;
}

bool TablePacketReader::open(const QByteArray &packet, QString *error)
{
    m_packet = nullptr;
    m_fields.clear();
    Reader in(packet, 0);
    if (!in.matches(Magic)) {
        setError(error, QStringLiteral("not an item table packet"));
        return false;
    }
    const auto version = in.get<quint16>();
    if (in.failed() || version != FormatVersion) {
        setError(error, QStringLiteral("unknown packet version %1").arg(version));
        return false;
    }
    const auto count = in.get<quint16>();
    if (in.failed() || count == 0 || count > MaxFields) {
        setError(error, QStringLiteral("bad field count"));
        return false;
    }
    qsizetype minRowBytes = 0;
    for (quint16 i = 0; i < count; ++i) {
        const auto nameLength = in.get<quint16>();
        if (in.failed() || nameLength == 0 || nameLength > MaxNameLength) {
            setError(error, QStringLiteral("bad field name"));
            return false;
        }
        FieldDef f;
        f.name = in.getUnits(nameLength);
        const auto type = in.get<quint8>();
        f.size = in.get<quint16>();
        if (in.failed() || !validType(type)) {
            setError(error, QStringLiteral("bad field type"));
            return false;
        }
        f.type = FieldType(type);
        minRowBytes += minimumBytes(f.type);
        m_fields.push_back(std::move(f));
    }
    m_nextId = in.get<qint32>();
    m_rowCount = in.get<quint32>();
    if (in.failed()) {
        setError(error, QStringLiteral("bad row count"));
        m_fields.clear();
        return false;
    }
    // Every row takes at least minRowBytes: a count beyond that means the rows are cut short,
    // which leaves the rows before the cut to be recovered.
    m_minRowBytes = minRowBytes;
    m_rowsCut = qsizetype(m_rowCount) > in.remaining() / minRowBytes;
    if (!m_rowsCut && qsizetype(m_rowCount) > maxRows(packet.size())) {
        setError(error,
                 QStringLiteral("more rows than a packet of %1 bytes may hold").arg(packet.size()));
        m_fields.clear();
        return false;
    }
    m_rowsOffset = in.position() - packet.constData();
    m_packet = &packet;
    return true;
}

bool TablePacketReader::readRows(std::vector<ItemRecord> &rows, bool skipFirstField, QString *error)
{
    return read(rows, skipFirstField, false, error);
}

void TablePacketReader::recoverRows(std::vector<ItemRecord> &rows, bool skipFirstField)
{
    read(rows, skipFirstField, true, nullptr);
}

bool TablePacketReader::read(std::vector<ItemRecord> &rows, bool skipFirstField, bool recovering,
                             QString *error)
{
    rows.clear();
    if (!m_packet) {
        setError(error, QStringLiteral("no packet open"));
        return false;
    }
    if (m_rowsCut && !recovering) {
        setError(error, QStringLiteral("bad row count"));
        return false;
    }
    std::vector<int> designed(m_fields.size());
    std::vector<int> target(m_fields.size());
    for (size_t i = 0; i < m_fields.size(); ++i) {
        designed[i] = designedIndexOf(m_fields[i].name);
        target[i] = skipFirstField && i == 0 ? -1 : designed[i];
    }

    Reader in(*m_packet, m_rowsOffset);
    const auto count = std::min<qsizetype>(m_rowCount, maxRows(m_packet->size()));
    rows.reserve(size_t(std::min(count, in.remaining() / m_minRowBytes)));
    std::vector<qint64> lastAutoInc(m_fields.size(), 0);
    Value v;
    for (qsizetype n = 0; n < count; ++n) {
        ItemRecord r;
        for (size_t i = 0; i < m_fields.size(); ++i) {
            const bool good =
                readValue(in, m_fields[i].type, v) &&
                (!recovering || plausible(m_fields[i], designed[i], v, lastAutoInc[i], m_nextId));
            if (!good && recovering)
                return true;
            if (!good) {
                rows.clear();
                setError(error, QStringLiteral("row %1 is cut short").arg(n + 1));
                return false;
            }
            assign(r, target[i], v);
        }
        cutToWidths(r);
        rows.push_back(std::move(r));
    }
    if (recovering)
        return true;
    if (!in.matches(EndMark) || in.remaining() != 0) {
        rows.clear();
        setError(error, QStringLiteral("the end mark is missing or damaged"));
        return false;
    }
    return true;
}

} // namespace quorvo
