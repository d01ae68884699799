#pragma once

#include "ui/itemlist/numberformat.h"

#include <QWidget>

namespace quorvo {

class ItemTableView;

// The table view's footer: the number of items shown under `Caption` and the sum of their
// `ItemSize` under "Size (KB)", each in its column as the columns move, resize and scroll.
class SummaryFooter final : public QWidget
{
    Q_OBJECT

public:
    explicit SummaryFooter(ItemTableView &view, QWidget *parent = nullptr);

    // The count's display format (",0 Items").
    void setCountFormat(const CountFormat &format);
    QString countText() const;
    QString sizeText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect cellRect(int column) const;

    ItemTableView &m_view;
    CountFormat m_countFormat;
};

} // namespace quorvo
