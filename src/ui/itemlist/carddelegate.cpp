#include "ui/itemlist/carddelegate.h"

#include "core/translation.h"
#include "ui/itemlist/itemcolumn.h"
#include "ui/itemlist/itemmodel.h"
#include "ui/itemlist/knowngroups.h"
#include "ui/itemlist/matchhighlight.h"
#include "ui/itemlist/searchfilter.h"
#include "ui/mainwindow/look.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace quorvo {

namespace {

struct CardRow
{
    int column;
    const char *caption;
};

// The labelled rows beneath the content; the content itself and the flags need no caption.
constexpr CardRow Rows[] = {
    {colCopiedFrom, "From"},    {colApplicationName, "Appl'"}, {colLastUsed, "When"},
    {colItemSize, "Size (KB)"}, {colGroup, "Group"},
};
constexpr int RowCount = int(std::size(Rows));
constexpr int GroupRow = RowCount - 1;
constexpr int ContentLines = 3;
constexpr int Padding = 3;
constexpr int LayerGap = 5;
constexpr int PictureRoom = 40;
constexpr int FlagSize = 16;
// Unset flags stay visible, faintly, so that a click on them still sets them.
constexpr qreal UnsetFlagOpacity = 0.22;

QRect inner(const QRect &card)
{
    const int m = CardDelegate::Border + Padding;
    return card.adjusted(m, m, -m, -m);
}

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

int CardDelegate::contentHeight(const QFontMetrics &fm) const
{
    // The picture and the two flags beneath it need 48 pixels even with a small font.
    return qMax(ContentLines * fm.lineSpacing() + 4, 32 + FlagSize);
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
    return 2 * (Border + Padding) + contentHeight(fm) + LayerGap + RowCount * rowHeight(fm);
}

QRect CardDelegate::contentRect(const QRect &card, const QFontMetrics &fm) const
{
    const QRect in = inner(card);
    return QRect(in.left(), in.top(), in.width() - PictureRoom, contentHeight(fm));
}

QRect CardDelegate::flagRect(int column, const QRect &card, const QFontMetrics &fm) const
{
    const QRect content = contentRect(card, fm);
    const int left = content.right() + 1 + (PictureRoom - 2 * FlagSize) / 2;
    return QRect(left + (column == colProtected ? FlagSize : 0), content.bottom() + 1 - FlagSize,
                 FlagSize, FlagSize);
}

QRect CardDelegate::rowRect(int row, const QRect &card, const QFontMetrics &fm) const
{
    const QRect in = inner(card);
    const int h = rowHeight(fm);
    const int top = in.top() + contentHeight(fm) + LayerGap + row * h;
    return QRect(in.left(), top, in.width(), h);
}

QRect CardDelegate::groupValueRect(const QRect &card, const QFontMetrics &fm) const
{
    return rowRect(GroupRow, card, fm).adjusted(captionWidth(fm), 1, 0, -1);
}

int CardDelegate::fieldAt(const QRect &card, const QFontMetrics &fm, const QPoint &pos) const
{
    for (int column : {colFavorite, colProtected}) {
        if (flagRect(column, card, fm).contains(pos))
            return column;
    }
    if (contentRect(card, fm).contains(pos))
        return colCaption;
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

void CardDelegate::paintContent(QPainter *painter, const QRect &rect, const QString &text,
                                const QStyleOptionViewItem &option) const
{
    // Up to three lines of the item's text, wrapped at words; the last line takes the rest,
    // elided.
    const QFontMetrics &fm = option.fontMetrics;
    const QRect box = rect.adjusted(2, 2, -2, -2);
    QString shown = text;
    shown.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(shown, option.font);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    layout.beginLayout();
    for (int n = 0; n < ContentLines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(box.width());
        const QRect lineRect(box.left(), box.top() + n * fm.lineSpacing(), box.width(),
                             fm.height());
        QString piece = shown.mid(line.textStart(), line.textLength());
        if (n == ContentLines - 1)
            piece = shown.mid(line.textStart()).replace(QChar::LineSeparator, u' ');
        // The blanks where a line wraps are not part of the line's width.
        piece = piece.remove(QChar::LineSeparator).trimmed();
        const QString elided = fm.elidedText(piece, Qt::ElideRight, box.width());
        if (m_highlight)
            m_highlight->paintGround(painter, lineRect, fm, elided);
        painter->drawText(lineRect, Qt::AlignLeft | Qt::AlignVCenter, elided);
    }
    layout.endLayout();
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

    QFont plain = option.font;
    QFont bold = option.font;
    bold.setBold(true);
    const QRect content = contentRect(card, fm);
    if (selected)
        painter->fillRect(content, itemcolors::selectedValueGround());
    painter->setFont(plain);
    painter->setPen(pal.color(QPalette::Text));
    paintContent(painter, content, index.siblingAtColumn(colCaption).data().toString(), option);

    const int captionW = captionWidth(fm);
    for (int i = 0; i < RowCount; ++i) {
        const QModelIndex cell = index.siblingAtColumn(Rows[i].column);
        const QString value = cell.data(Qt::DisplayRole).toString();
        // An empty group is left out; a selected card keeps the row to be edited in.
        if (i == GroupRow && value.isEmpty() && !selected)
            continue;
        const QRect row = rowRect(i, card, fm);
        const QRect caption(row.left(), row.top(), captionW, row.height());
        if (selected) {
            painter->fillRect(caption, captionColor(index.row()));
            painter->fillRect(row.adjusted(captionW, 0, 0, 0), itemcolors::selectedValueGround());
        }
        painter->setFont(selected || Rows[i].column == colGroup ? bold : plain);
        painter->setPen(selected ? QColor(Qt::black) : itemcolors::cardCaptionText());
        painter->drawText(caption.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          m_captions.at(i));
        painter->setFont(plain);
        painter->setPen(pal.color(QPalette::Text));
        const QRect valueRect = row.adjusted(captionW + 4, 0, 0, 0);
        const QString elided = fm.elidedText(value, Qt::ElideRight, valueRect.width());
        if (m_highlight && SearchFilter::searchesColumn(Rows[i].column))
            m_highlight->paintGround(painter, valueRect, fm, elided);
        painter->drawText(valueRect, Qt::AlignLeft | Qt::AlignVCenter, elided);
    }

    // The item's picture at its own size above the flags, right of the content.
    const QPixmap picture =
        index.siblingAtColumn(colContentType).data(Qt::DecorationRole).value<QPixmap>();
    if (!picture.isNull()) {
        const QSize size = picture.deviceIndependentSize().toSize();
        const int room = contentHeight(fm) - FlagSize;
        painter->drawPixmap(content.right() + 1 + (PictureRoom - size.width()) / 2,
                            content.top() + qMax(0, (room - size.height()) / 2), picture);
    }
    for (int column : {colFavorite, colProtected}) {
        const bool set = !index.siblingAtColumn(column).data(Qt::DecorationRole).isNull();
        painter->setOpacity(set ? 1.0 : UnsetFlagOpacity);
        flagIcon(column == colFavorite ? FlagPicture::Favorite : FlagPicture::Protected)
            .paint(painter, flagRect(column, card, fm));
    }
    painter->setOpacity(1.0);

    // The line between the content and the rows.
    const int separator = rowRect(0, card, fm).top() - LayerGap / 2 - 1;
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
