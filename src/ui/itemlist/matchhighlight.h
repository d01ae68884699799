#pragma once

#include "ui/itemlist/likepattern.h"

#include <QString>
#include <optional>

class QFontMetrics;
class QPainter;
class QRect;

namespace quorvo {

// The search in force as the item views mark it: the part of a drawn caption, program or
// source that the search found is underlaid with a marker colour. Both views share one.
class MatchHighlight final
{
public:
    // A blank text marks nothing.
    void setText(const QString &text);
    bool isActive() const { return m_pattern.has_value(); }
    LikePattern::Span find(QStringView text) const;

    // Underlays the found part of shown, drawn left-aligned and centred in height in rect.
    void paintGround(QPainter *painter, const QRect &rect, const QFontMetrics &fm,
                     const QString &shown) const;

private:
    std::optional<LikePattern> m_pattern;
};

} // namespace quorvo
