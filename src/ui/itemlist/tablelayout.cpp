#include "ui/itemlist/tablelayout.h"

#include "ui/itemlist/itemcolumn.h"

#include <QDataStream>
#include <QIODevice>
#include <algorithm>

namespace quorvo {

namespace {

constexpr char Magic[4] = {'Q', 'T', 'V', 'L'};
constexpr quint16 Version = 1;
constexpr int MaxWidth = 10000;

} // namespace

QByteArray TableLayout::toBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData(Magic, 4);
    out << Version << quint16(order.size());
    for (const int c : order)
        out << quint8(c);
    for (qsizetype c = 0; c < order.size(); ++c)
        out << quint16(widths.value(c)) << quint8(hidden.value(c));
    out << quint8(grouping.size());
    for (qsizetype i = 0; i < grouping.size(); ++i)
        out << quint8(grouping.at(i)) << quint8(groupDescending.value(i));
    out << qint8(sortColumn) << quint8(sortDescending);
    return bytes;
}

std::optional<TableLayout> TableLayout::fromBytes(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    char magic[4] = {};
    quint16 version = 0;
    quint16 count = 0;
    if (in.readRawData(magic, 4) != 4 || !std::equal(magic, magic + 4, Magic))
        return std::nullopt;
    in >> version >> count;
    if (in.status() != QDataStream::Ok || version != Version || count != ItemColumnCount)
        return std::nullopt;

    TableLayout layout;
    QList<bool> seen(count, false);
    for (int i = 0; i < count; ++i) {
        quint8 c = 0;
        in >> c;
        if (c >= count || seen[c])
            return std::nullopt;
        seen[c] = true;
        layout.order.append(c);
    }
    for (int c = 0; c < count; ++c) {
        quint16 width = 0;
        quint8 hidden = 0;
        in >> width >> hidden;
        if (width > MaxWidth || hidden > 1)
            return std::nullopt;
        layout.widths.append(width);
        layout.hidden.append(hidden != 0);
    }
    quint8 groups = 0;
    in >> groups;
    for (int i = 0; i < groups; ++i) {
        quint8 c = 0;
        quint8 descending = 0;
        in >> c >> descending;
        if (c >= count || !columnInfo(c).groupable || layout.grouping.contains(c) || descending > 1)
            return std::nullopt;
        layout.grouping.append(c);
        layout.groupDescending.append(descending != 0);
    }
    qint8 sortColumn = 0;
    quint8 sortDescending = 0;
    in >> sortColumn >> sortDescending;
    if (in.status() != QDataStream::Ok || !in.atEnd() || sortColumn < -1 || sortColumn >= count ||
        sortDescending > 1)
        return std::nullopt;
    layout.sortColumn = sortColumn;
    layout.sortDescending = sortDescending != 0;
    return layout;
}

} // namespace quorvo
