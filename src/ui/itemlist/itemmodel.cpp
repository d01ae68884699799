#include "ui/itemlist/itemmodel.h"

#include "capture/contentclassification.h"
#include "core/datetimeformat.h"
#include "core/translation.h"
#include "repository/appstate.h"
#include "ui/itemlist/numberformat.h"

#include <QIcon>
#include <QLocale>
#include <cmath>

namespace quorvo {

namespace {

// The format of `ItemSize` in every view and in the footer.
const QString SizeFormat = QStringLiteral(",0.00");

} // namespace

const QIcon &flagIcon(FlagPicture which)
{
    static const QIcon icons[] = {
        QIcon(QStringLiteral(":/quorvo/icons/flag-protected.svg")),
        QIcon(QStringLiteral(":/quorvo/icons/flag-favorite.svg")),
        QIcon(QStringLiteral(":/quorvo/icons/flag-reminder.svg")),
        QIcon(QStringLiteral(":/quorvo/icons/group.svg")),
    };
    return icons[static_cast<int>(which)];
}

ItemModel::ItemModel(AppState &state, QObject *parent)
    : QAbstractTableModel(parent), m_state(state), m_dateFormat(QStringLiteral("dd/mm/yyyy")),
      m_timeFormat(QStringLiteral("hh:nn"))
{
    for (int c = 0; c < ItemColumnCount; ++c)
        m_captions.append(QString::fromLatin1(columnInfo(c).caption));

    ItemTable *t = &state.cdsClipboardData;
    connect(t, &ItemTable::rowAboutToBeInserted, this,
            [this](int row) { beginInsertRows({}, row, row); });
    connect(t, &ItemTable::rowInserted, this, [this] { endInsertRows(); });
    connect(t, &ItemTable::rowAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows({}, row, row); });
    connect(t, &ItemTable::rowRemoved, this, [this] { endRemoveRows(); });
    connect(t, &ItemTable::rowChanged, this, [this](int row) {
        Q_EMIT dataChanged(index(row, 0), index(row, ItemColumnCount - 1));
    });
    connect(t, &ItemTable::aboutToReset, this, [this] { beginResetModel(); });
    connect(t, &ItemTable::resetDone, this, [this] { endResetModel(); });
}

ItemTable &ItemModel::table() const
{
    return m_state.cdsClipboardData;
}

int ItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : table().size();
}

int ItemModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ItemColumnCount;
}

QString ItemModel::lastUsedText(double days) const
{
    return formatLastUsed(daysToDateTime(days), m_dateFormat, m_timeFormat);
}

QString ItemModel::dayText(const QDate &date) const
{
    return formatLastUsed(QDateTime(date, QTime(0, 0)), m_dateFormat, QString()).trimmed();
}

QString ItemModel::displayText(int row, int column) const
{
    const ItemRecord &r = table().at(row);
    switch (column) {
    case colCaption:
        return r.Caption;
    case colCopiedFrom:
        return r.CopiedFrom;
    case colApplicationName:
        return r.ApplicationName;
    case colLastUsed:
        return lastUsedText(r.LastUsed);
    case colGroup:
        return r.Group;
    case colItemSize:
        return FormatFloat(SizeFormat, r.ItemSize);
    case colID:
        return QString::number(r.ID);
    case colReminderDate:
        return r.ReminderDate == 0 ? QString() : lastUsedText(r.ReminderDate);
    default:
        break;
    }
    return {};
}

QVariant ItemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= table().size())
        return {};
    const int row = index.row();
    const int column = index.column();
    const ItemRecord &r = table().at(row);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(row, column);
    case Qt::EditRole:
        return column == colGroup ? QVariant(r.Group) : QVariant(displayText(row, column));
    case Qt::DecorationRole:
        return decoration(row, column);
    case Qt::ToolTipRole:
        return column == colWithReminder ? QVariant(reminderHint(row)) : QVariant();
    case Qt::TextAlignmentRole:
        if (column == colItemSize)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (columnInfo(column).iconOnly)
            return QVariant(Qt::AlignCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case TableRowRole:
        return row;
    case ItemNameRole:
        return r.Caption;
    case Qt::AccessibleTextRole:
        // A picture alone says nothing to a screen reader: a flag is named by its column.
        if (columnInfo(column).iconOnly)
            return decoration(row, column).isNull()
                       ? QVariant(QString())
                       : headerData(column, Qt::Horizontal, HeaderCaptionRole);
        return {};
    default:
        break;
    }
    return {};
}

QVariant ItemModel::decoration(int row, int column) const
{
    const ItemRecord &r = table().at(row);
    switch (column) {
    case colContentType:
        // Links and e-mail addresses share their kind; the address shows as mail.
        if (r.ContentType == ctLink && IsEmailAddress(r.Caption))
            return emailPicture();
        return contentTypePicture(r.ContentType);
    case colProtected:
        return r.Protected ? flagIcon(FlagPicture::Protected) : QVariant();
    case colFavorite:
        return r.Favorite ? flagIcon(FlagPicture::Favorite) : QVariant();
    case colWithReminder:
        return r.WithReminder == 4 ? flagIcon(FlagPicture::Reminder) : QVariant();
    default:
        break;
    }
    return {};
}

QPixmap ItemModel::emailPicture() const
{
    if (m_emailPicture.isNull()) {
        const QPixmap link = contentTypePicture(ctLink);
        QIcon mail;
        for (const char *name : {"mail-read", "emblem-mail", "mail-unread", "mail-message"}) {
            if (mail.isNull())
                mail = QIcon::fromTheme(QLatin1String(name));
        }
        const QSize size = link.isNull() ? QSize(24, 24) : link.deviceIndependentSize().toSize();
        m_emailPicture = mail.isNull() ? link : mail.pixmap(size);
    }
    return m_emailPicture;
}

QPixmap ItemModel::contentTypePicture(int contentType) const
{
    const IconList &icons = m_state.icons;
    if (m_pictureCount != icons.count()) {
        // Pictures are only ever appended or, by the data check, removed with renumbering:
        // a change of the count is the moment to forget what was drawn.
        m_pictures.clear();
        m_pictureCount = icons.count();
    }
    if (contentType < 0 || contentType >= icons.count())
        contentType = icons.count() > ctFile ? int(ctFile) : -1;
    if (contentType < 0)
        return {};
    auto it = m_pictures.find(contentType);
    if (it == m_pictures.end())
        it = m_pictures.insert(contentType, QPixmap::fromImage(icons.picture(contentType)));
    return *it;
}

QString ItemModel::reminderHint(int row) const
{
    const ItemRecord &r = table().at(row);
    if (r.ReminderDate == 0 || r.WithReminder == 0)
        return Translate(m_state, QStringLiteral("No reminder for this item"));
    const QDateTime when = daysToDateTime(r.ReminderDate);
    const QLocale locale = QLocale::system();
    const double minutes = std::abs(double(m_state.clock->now().msecsTo(when)) / 60000.0);
    return locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(when.time(), QLocale::LongFormat) + QStringLiteral(" (") +
           FormatFloat(SizeFormat, minutes) + u' ' +
           Translate(m_state, QStringLiteral("minute(s) remaining")) + u')';
}

bool ItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != colGroup || role != Qt::EditRole)
        return false;
    const QString group = value.toString();
    // Posted at once: the table's after-post hook saves the repository.
    table().Edit(index.row(), [&group](ItemRecord &r) { r.Group = group; });
    return true;
}

Qt::ItemFlags ItemModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == colGroup)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ItemColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == HeaderCaptionRole)
        return m_captions.at(section);
    if (role == Qt::DisplayRole)
        return section == colContentType ? QString() : m_captions.at(section);
    if (role == Qt::TextAlignmentRole && columnInfo(section).iconOnly)
        return QVariant(Qt::AlignCenter);
    return {};
}

bool ItemModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                              int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ItemColumnCount ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    m_captions[section] = value.toString();
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

void ItemModel::setDateFormats(const QString &dateFormat, const QString &timeFormat)
{
    m_dateFormat = dateFormat;
    m_timeFormat = timeFormat;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, colLastUsed), index(rowCount() - 1, colReminderDate));
}

} // namespace quorvo
