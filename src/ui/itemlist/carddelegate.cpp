#include "ui/itemlist/carddelegate.h"

#include "core/translation.h"
#include "ui/itemlist/itemcolumn.h"
#include "ui/itemlist/itemmodel.h"
#include "ui/itemlist/knowngroups.h"
#include "ui/mainwindow/look.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvo {

namespace {

struct CardRow
{
    int column;
    const char *caption;
    int layer;
};

// The rows of a card in order; the first layer stands beside the item's picture.
constexpr CardRow Rows[] = {
    {colFavorite, "Favorite", 0}, {colProtected, "Protected", 0}, {colItemSize, "Size (KB)", 0},
    {colCaption, "Caption", 1},   {colCopiedFrom, "From", 1},     {colApplicationName, "Appl'", 1},
    {colLastUsed, "When", 1},     {colGroup, "Group", 1},
};
constexpr int RowCount = int(std::size(Rows));
constexpr int GroupRow = RowCount - 1;
constexpr int Padding = 3;
constexpr int LayerGap = 5;
constexpr int PictureRoom = 40;

} // namespace

CardDelegate::CardDelegate(KnownGroups &groups, QObject *parent)
    : QStyledItemDelegate(parent), m_groups(groups)
{
    for (const CardRow &row : Rows)
        m_captions.append(QString::fromLatin1(row.caption) + u':');
}

void CardDelegate::retranslate(const CoreContext &ctx)
{
    m_captions.clear();
    for (const CardRow &row : Rows)
        m_captions.append(Translate(ctx, QString::fromLatin1(row.caption)) + u':');
}

QColor CardDelegate::captionColor(int row)
{
    return row % 2 != 0 ? itemcolors::cardCaptionOdd() : itemcolors::cardCaptionEven();
}

int CardDelegate::rowHeight(const QFontMetrics &fm) const
{
    return fm.height() + 6;
}

int CardDelegate::captionWidth(const QFontMetrics &fm) const
{
    int width = 60;
    for (const QString &caption : m_captions)
        width = qMax(width, fm.horizontalAdvance(caption) + fm.averageCharWidth() + 10);
    return width;
}

int CardDelegate::cardHeight(const QFontMetrics &fm) const
{
    return 2 * (Border + Padding) + RowCount * rowHeight(fm) + LayerGap;
}

QRect CardDelegate::rowRect(int row, const QRect &card, const QFontMetrics &fm) const
{
    const int h = rowHeight(fm);
    const int top = card.top() + Border + Padding + row * h + (Rows[row].layer > 0 ? LayerGap : 0);
    const int right = card.right() - Border - Padding - (Rows[row].layer == 0 ? PictureRoom : 0);
    const int left = card.left() + Border + Padding;
    return QRect(left, top, right - left + 1, h);
}

QRect CardDelegate::groupValueRect(const QRect &card, const QFontMetrics &fm) const
{
    return rowRect(GroupRow, card, fm).adjusted(captionWidth(fm), 1, 0, -1);
}

int CardDelegate::fieldAt(const QRect &card, const QFontMetrics &fm, const QPoint &pos) const
{
    const int captionW = captionWidth(fm);
    for (int i = 0; i < RowCount; ++i) {
        if (rowRect(i, card, fm).adjusted(captionW, 0, 0, 0).contains(pos))
            return Rows[i].column;
    }
    return -1;
}

QSize CardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {m_cardWidth, cardHeight(option.fontMetrics)};
}

void CardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    const QFontMetrics fm = option.fontMetrics;
    const QRect card = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &pal = option.palette;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    QPainterPath outline;
    const qreal half = Border / 2.0;
    outline.addRoundedRect(QRectF(card).adjusted(half, half, -half, -half), 3, 3);
    painter->fillPath(outline, pal.color(QPalette::Base));
    painter->setRenderHint(QPainter::Antialiasing, false);

    const int captionW = captionWidth(fm);
    QFont plain = option.font;
    QFont bold = option.font;
    bold.setBold(true);
    for (int i = 0; i < RowCount; ++i) {
        const QRect row = rowRect(i, card, fm);
        const QRect caption(row.left(), row.top(), captionW, row.height());
        const QRect value = row.adjusted(captionW + 4, 0, 0, 0);
        if (selected) {
            painter->fillRect(caption, captionColor(index.row()));
            painter->fillRect(row.adjusted(captionW, 0, 0, 0), itemcolors::selectedValueGround());
        }
        painter->setFont(selected || Rows[i].column == colGroup ? bold : plain);
        painter->setPen(selected ? QColor(Qt::black) : itemcolors::cardCaptionText());
        painter->drawText(caption.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          m_captions.at(i));

        const QModelIndex cell = index.siblingAtColumn(Rows[i].column);
        painter->setFont(plain);
        painter->setPen(pal.color(QPalette::Text));
        if (columnInfo(Rows[i].column).iconOnly) {
            const QIcon icon = cell.data(Qt::DecorationRole).value<QIcon>();
            if (!icon.isNull())
                icon.paint(painter,
                           QRect(value.left(), value.top() + (value.height() - 16) / 2, 16, 16));
        } else {
            const Qt::Alignment align =
                Rows[i].column == colItemSize ? Qt::AlignHCenter : Qt::AlignLeft;
            painter->drawText(value, align | Qt::AlignVCenter,
                              fm.elidedText(cell.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                            value.width()));
        }
    }

    // The item's picture, right-aligned over the first two rows, at its own size.
    const QPixmap picture =
        index.siblingAtColumn(colContentType).data(Qt::DecorationRole).value<QPixmap>();
    if (!picture.isNull()) {
        const QRect two = rowRect(0, card, fm).united(rowRect(1, card, fm));
        const QSize size = picture.deviceIndependentSize().toSize();
        painter->drawPixmap(two.right() + PictureRoom - size.width() - 4,
                            two.top() + (two.height() - size.height()) / 2, picture);
    }
    // The line between the layers.
    const int separator = rowRect(3, card, fm).top() - LayerGap / 2 - 1;
    painter->setPen(itemcolors::cardBorder());
    painter->drawLine(card.left() + Border + Padding, separator, card.right() - Border - Padding,
                      separator);

    painter->setRenderHint(QPainter::Antialiasing);
    QPen border(selected ? pal.color(QPalette::Highlight) : itemcolors::cardBorder(), Border);
    painter->setPen(border);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(outline);
    painter->restore();
}

QWidget *CardDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                    const QModelIndex &) const
{
    return m_groups.createEditor(parent);
}

void CardDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    KnownGroups::setEditorData(editor, index.siblingAtColumn(colGroup));
}

void CardDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                const QModelIndex &index) const
{
    m_groups.commitEditor(editor, model, index.siblingAtColumn(colGroup));
}

void CardDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                        const QModelIndex &) const
{
    editor->setGeometry(groupValueRect(option.rect, option.fontMetrics));
}

} // namespace quorvo
