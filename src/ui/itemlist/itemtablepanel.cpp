#include "ui/itemlist/itemtablepanel.h"

#include "ui/itemlist/groupbybox.h"
#include "ui/itemlist/groupingmodel.h"
#include "ui/itemlist/itemmodel.h"
#include "ui/itemlist/itemtableview.h"
#include "ui/itemlist/summaryfooter.h"

#include <QVBoxLayout>

namespace quorvo {

ItemTablePanel::ItemTablePanel(GroupingModel &model, KnownGroups &groups, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("cxGrid1Level1"));
    m_groupByBox = new GroupByBox(this);
    m_groupByBox->setEmptyText(QStringLiteral("Drag a column header here to group by that column"));
    m_view = new ItemTableView(model, groups, this);
    m_footer = new SummaryFooter(*m_view, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_groupByBox);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);

    connect(m_groupByBox, &GroupByBox::groupRequested, m_view, &ItemTableView::groupBy);
    connect(m_groupByBox, &GroupByBox::ungroupRequested, m_view, &ItemTableView::ungroup);
    connect(m_groupByBox, &GroupByBox::groupOrderToggled, this, [this](int column) {
        m_model.setGroupOrder(column, m_model.groupOrder(column) == Qt::AscendingOrder
                                          ? Qt::DescendingOrder
                                          : Qt::AscendingOrder);
    });
    connect(&model, &GroupingModel::groupingChanged, this, &ItemTablePanel::showGrouping);
    connect(&model, &QAbstractItemModel::headerDataChanged, this, &ItemTablePanel::showGrouping);
    showGrouping();
}

void ItemTablePanel::showGrouping()
{
    QList<GroupByBox::Entry> entries;
    for (const int c : m_model.grouping()) {
        entries.append(
            {c, m_model.headerData(c, Qt::Horizontal, ItemModel::HeaderCaptionRole).toString(),
             m_model.groupOrder(c) == Qt::DescendingOrder});
    }
    m_groupByBox->setEntries(entries);
}

} // namespace quorvo
