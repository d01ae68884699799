#include "ui/itemlist/summaryfooter.h"

#include "ui/itemlist/groupingmodel.h"
#include "ui/itemlist/itemcolumn.h"
#include "ui/itemlist/itemtableview.h"
#include "ui/itemlist/numberformat.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

namespace quorvo {

SummaryFooter::SummaryFooter(ItemTableView &view, QWidget *parent) : QWidget(parent), m_view(view)
{
    setObjectName(QStringLiteral("cxGrid1DBTableView1Footer"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const auto refresh = [this] { update(); };
    QAbstractItemModel *model = &view.groupingModel();
    connect(model, &QAbstractItemModel::rowsInserted, this, refresh);
    connect(model, &QAbstractItemModel::rowsRemoved, this, refresh);
    connect(model, &QAbstractItemModel::dataChanged, this, refresh);
    connect(model, &QAbstractItemModel::layoutChanged, this, refresh);
    connect(model, &QAbstractItemModel::modelReset, this, refresh);
    connect(view.header(), &QHeaderView::sectionResized, this, refresh);
    connect(view.header(), &QHeaderView::sectionMoved, this, refresh);
    connect(view.header(), &QHeaderView::geometriesChanged, this, refresh);
    connect(view.horizontalScrollBar(), &QScrollBar::valueChanged, this, refresh);
}

void SummaryFooter::setCountFormat(const CountFormat &format)
{
    m_countFormat = format;
    update();
}

QString SummaryFooter::countText() const
{
    return m_countFormat.text(m_view.groupingModel().dataRowCount());
}

QString SummaryFooter::sizeText() const
{
    return FormatFloat(QStringLiteral(",0.00"), m_view.groupingModel().itemSizeSum());
}

QSize SummaryFooter::sizeHint() const
{
    return {200, fontMetrics().height() + 12};
}

QRect SummaryFooter::cellRect(int column) const
{
    const QHeaderView *header = m_view.header();
    if (header->isSectionHidden(column))
        return {};
    // The header's sections are in viewport coordinates; the viewport sits inside the view's
    // frame, the footer below the view.
    const int x = m_view.viewport()->mapTo(parentWidget(), QPoint(0, 0)).x() - this->x();
    return QRect(x + header->sectionViewportPosition(column), 0, header->sectionSize(column),
                 height());
}

void SummaryFooter::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Button));
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(rect().topLeft(), rect().topRight());
    const int left = m_view.viewport()->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
    p.setClipRect(QRect(left, 0, m_view.viewport()->width(), height()));
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(pal.color(QPalette::ButtonText));
    const QRect count = cellRect(colCaption).adjusted(6, 0, -6, 0);
    if (count.isValid())
        p.drawText(count, Qt::AlignLeft | Qt::AlignVCenter, countText());
    const QRect size = cellRect(colItemSize).adjusted(2, 0, -4, 0);
    if (size.isValid())
        p.drawText(size, Qt::AlignRight | Qt::AlignVCenter, sizeText());
}

} // namespace quorvo
