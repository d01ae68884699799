#pragma once

#include <QListView>

namespace quorvo {

class CardDelegate;
class GroupingModel;
class KnownGroups;

// The card view `cxGrid1DBCardView1`: cards of at least 326 pixels, as many side by side as
// fit and widened to fill the width, in rows from top to bottom with a vertical scroll bar
// only. Several cards can be selected; a click on the `Group` row of a selected card edits
// it in place.
class ItemCardView final : public QListView
{
    Q_OBJECT

public:
    ItemCardView(GroupingModel &model, KnownGroups &groups, QWidget *parent = nullptr);

    GroupingModel &groupingModel() const { return m_model; }
    CardDelegate *cardDelegate() const { return m_delegate; }
    // Cards side by side at the view's current width.
    int cardsPerRow() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    int usableWidth() const;
    void fitCards();

    GroupingModel &m_model;
    CardDelegate *m_delegate = nullptr;
};

} // namespace quorvo
