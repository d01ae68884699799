#include "ui/itemlist/matchhighlight.h"

#include "ui/itemlist/searchfilter.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>

namespace quorvo {

namespace {
// A marker pen's yellow, light enough for dark text and seen through on a selected row.
const QColor MarkerColor(255, 214, 0, 150);
} // namespace

void MatchHighlight::setText(const QString &text)
{
    if (SearchFilter::isBlank(text))
        m_pattern.reset();
    else
        m_pattern.emplace(text);
}

LikePattern::Span MatchHighlight::find(QStringView text) const
{
    return m_pattern ? m_pattern->find(text) : LikePattern::Span{};
}

void MatchHighlight::paintGround(QPainter *painter, const QRect &rect, const QFontMetrics &fm,
                                 const QString &shown) const
{
    const LikePattern::Span span = find(shown);
    if (span.length == 0)
        return;
    const int left = rect.left() + fm.horizontalAdvance(shown.left(span.start));
    const int width = fm.horizontalAdvance(shown.mid(span.start, span.length));
    const int top = rect.top() + (rect.height() - fm.height()) / 2;
    const QRect ground = QRect(left, top, width, fm.height()).intersected(rect);
    painter->fillRect(ground, MarkerColor);
}

} // namespace quorvo
