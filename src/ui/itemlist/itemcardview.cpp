#include "ui/itemlist/itemcardview.h"

#include "ui/itemlist/carddelegate.h"
#include "ui/itemlist/groupingmodel.h"
#include "ui/itemlist/itemcolumn.h"
#include "ui/mainwindow/look.h"

#include <QMouseEvent>
#include <QStyle>

namespace quorvo {

namespace {

// The indent between cards and around them.
constexpr int CardSpacing = 3;

} // namespace

ItemCardView::ItemCardView(GroupingModel &model, KnownGroups &groups, QWidget *parent)
    : QListView(parent), m_model(model)
{
    setObjectName(QStringLiteral("cxGrid1DBCardView1"));
    setAccessibleName(QStringLiteral("Items"));
    setAccessibleDescription(
        QStringLiteral("The kept items, newest first; Enter copies the focused one back"));
    m_delegate = new CardDelegate(groups, this);
    setItemDelegate(m_delegate);
    setModel(&model);
    // The column shown is the one edited in place; the card draws the others itself.
    setModelColumn(colGroup);
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSpacing(CardSpacing);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always there, so that showing it never changes the width the cards are fitted to.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setMouseTracking(false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, itemcolors::cardGround());
    setPalette(pal);
    fitCards();
}

// The list's own layout keeps room for a scroll bar beside the one already there; the cards
// are fitted into what it really uses.
int ItemCardView::usableWidth() const
{
    return viewport()->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

int ItemCardView::cardsPerRow() const
{
    const int room = usableWidth() - CardSpacing;
    return qMax(1, room / (CardDelegate::BaseCardWidth + CardSpacing));
}

void ItemCardView::fitCards()
{
    const int n = cardsPerRow();
    const int room = usableWidth() - (n + 1) * CardSpacing;
    // One pixel to spare, so that rounding never pushes the last card of a row down.
    m_delegate->setCardWidth(qMax(CardDelegate::BaseCardWidth, room / n - 1));
}

void ItemCardView::resizeEvent(QResizeEvent *event)
{
    fitCards();
    QListView::resizeEvent(event);
    doItemsLayout();
}

bool ItemCardView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // A click edits only on the `Group` row; the rest of the card is for selecting.
    if (event &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
         event->type() == QEvent::MouseButtonDblClick)) {
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        if (!m_delegate->groupValueRect(visualRect(index), fontMetrics())
                 .contains(mouse->position().toPoint()))
            return false;
    }
    return QListView::edit(index, trigger, event);
}

} // namespace quorvo
