#pragma once

#include <QWidget>

namespace quorvo {

class GroupByBox;
class GroupingModel;
class ItemTableView;
class KnownGroups;
class SummaryFooter;

// The table view with what surrounds it: the grouping panel above and the footer below.
class ItemTablePanel final : public QWidget
{
    Q_OBJECT

public:
    ItemTablePanel(GroupingModel &model, KnownGroups &groups, QWidget *parent = nullptr);

    ItemTableView *view() const { return m_view; }
    GroupByBox *groupByBox() const { return m_groupByBox; }
    SummaryFooter *footer() const { return m_footer; }

private:
    void showGrouping();

    GroupingModel &m_model;
    GroupByBox *m_groupByBox = nullptr;
    ItemTableView *m_view = nullptr;
    SummaryFooter *m_footer = nullptr;
};

} // namespace quorvo
