#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QVariant>

namespace quorvo::test {

// A packet written the way docs/formats.md describes it, independently of the program's
// own writer, with any field list.
struct Field
{
    QString name;
    quint8 type;
    quint16 size = 0;
};

inline void putUnits(QDataStream &out, const QString &s)
{
    for (const QChar c : s)
        out << quint16(c.unicode());
}

inline QByteArray packet(const QList<Field> &fields, qint32 nextId, const QList<QVariantList> &rows)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    out.writeRawData("QRVT", 4);
    out << quint16(1) << quint16(fields.size());
    for (const Field &f : fields) {
        out << quint16(f.name.size());
        putUnits(out, f.name);
        out << f.type << f.size;
    }
    out << nextId << quint32(rows.size());
    for (const QVariantList &row : rows) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const QVariant &v = row.at(i);
            switch (fields.at(i).type) {
            case 1:
            case 2:
                out << qint32(v.toInt());
                break;
            case 3:
                out << qint64(v.toLongLong());
                break;
            case 4:
            case 5:
                out << v.toDouble();
                break;
            case 6:
                out << quint8(v.toBool());
                break;
            case 7:
                out << quint16(v.toString().size());
                putUnits(out, v.toString());
                break;
            default:
                out << quint32(v.toString().size());
                putUnits(out, v.toString());
                break;
            }
        }
    }
    out.writeRawData("QEND", 4);
    return bytes;
}

// The designed layout, written out here so that a change to it is noticed.
inline QList<Field> designed()
{
    return {{"ID", 2},
            {"Caption", 7, 255},
            {"TheContent", 8},
            {"LastUsed", 5},
            {"CopiedFrom", 7, 255},
            {"Group", 7, 50},
            {"ContentType", 1},
            {"Protected", 6},
            {"Favorite", 6},
            {"TimesUsed", 3},
            {"ApplicationName", 7, 100},
            {"ReminderDate", 5},
            {"ItemSize", 4},
            {"WithReminder", 1},
            {"EventType", 1}};
}

} // namespace quorvo::test
