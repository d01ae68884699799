#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

namespace quorvo {

struct CoreContext;
class KnownGroups;
class MatchHighlight;

// Draws one item of the card view as a card: up to three lines of the item's text beside its
// picture and the `Favorite` and `Protected` flags (faint while unset, so a click sets them),
// then "From", "Appl'", "When", the size and `Group` (left out while empty, unless the card
// is selected and so can be edited). The captions of a selected card are filled with the
// two skin colours by the parity of its place, bold and black.
class CardDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int BaseCardWidth = 326;
    static constexpr int Border = 2;

    CardDelegate(KnownGroups &groups, QObject *parent = nullptr);

    void setCardWidth(int width) { m_cardWidth = width; }
    // The search whose finds the cards mark; none when nullptr.
    void setHighlight(const MatchHighlight *highlight) { m_highlight = highlight; }
    int cardWidth() const { return m_cardWidth; }
    int cardHeight(const QFontMetrics &fm) const;
    // The row captions in the user's language (each followed by ":").
    void retranslate(const CoreContext &ctx);
    const QStringList &captions() const { return m_captions; }
    // Where a card shows its `Group` value.
    QRect groupValueRect(const QRect &card, const QFontMetrics &fm) const;
    // The column whose value a card shows at pos, -1 outside every value.
    int fieldAt(const QRect &card, const QFontMetrics &fm, const QPoint &pos) const;

    // The colours of selected cards' captions, for even and odd places.
    static QColor captionColor(int row);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    int rowHeight(const QFontMetrics &fm) const;
    int contentHeight(const QFontMetrics &fm) const;
    int captionWidth(const QFontMetrics &fm) const;
    QRect rowRect(int row, const QRect &card, const QFontMetrics &fm) const;
    QRect contentRect(const QRect &card, const QFontMetrics &fm) const;
    QRect flagRect(int column, const QRect &card, const QFontMetrics &fm) const;
    void paintContent(QPainter *painter, const QRect &rect, const QString &text,
                      const QStyleOptionViewItem &option) const;

    KnownGroups &m_groups;
    QStringList m_captions;
    int m_cardWidth = BaseCardWidth;
    const MatchHighlight *m_highlight = nullptr;
};

} // namespace quorvo
