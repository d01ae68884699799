#pragma once

#include "ui/itemlist/itemcolumn.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPixmap>
#include <QStringList>

namespace quorvo {

struct AppState;
class ItemTable;

// The item table as a Qt model: one row per table row in storage order, one column per
// ItemColumn. It reads the rows where they are and follows the table's change signals; the
// only thing it writes is `Group`, the one field edited in the views.
class ItemModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role {
        // The row in the item table (storage order) behind an index.
        TableRowRole = Qt::UserRole + 1,
        // The column's caption also where the header shows none ("*").
        HeaderCaptionRole,
        // What a screen reader says for the whole item: its caption.
        ItemNameRole,
    };

    explicit ItemModel(AppState &state, QObject *parent = nullptr);

    AppState &state() const { return m_state; }
    ItemTable &table() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role) override;

    // The display of `LastUsed` (settings DateFormat and TimeFormat).
    void setDateFormats(const QString &dateFormat, const QString &timeFormat);
    QString lastUsedText(double days) const;
    // A day in the date part of that display.
    QString dayText(const QDate &date) const;
    // The display text of a cell, as the views show it.
    QString displayText(int row, int column) const;
    // The picture of a content type from the icon list; the file picture for an index the
    // list does not have.
    QPixmap contentTypePicture(int contentType) const;
    // The picture of an e-mail address item, the desktop theme's mail icon.
    QPixmap emailPicture() const;

private:
    QVariant decoration(int row, int column) const;
    QString reminderHint(int row) const;

    AppState &m_state;
    QStringList m_captions;
    QString m_dateFormat;
    QString m_timeFormat;
    mutable QHash<int, QPixmap> m_pictures;
    mutable int m_pictureCount = -1;
    mutable QPixmap m_emailPicture;
};

// The pictures of the flag columns and of group names.
enum class FlagPicture { Protected, Favorite, Reminder, Group };
const QIcon &flagIcon(FlagPicture which);

} // namespace quorvo
