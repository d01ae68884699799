#pragma once

#include <QString>
#include <QStringView>

namespace quorvo {

// A LIKE pattern as the grid's filter understands it: "%" stands for any run of characters
// (also none), "_" for exactly one, every other character for itself without regard to
// letter case. There is no escape character, so a "%" or "_" the user typed is a wildcard.
class LikePattern final
{
public:
    explicit LikePattern(QStringView pattern);

    bool matches(QStringView text) const;

    // Where the pattern, taken without outer "%", first occurs inside text: the leftmost
    // start, then the shortest run from there; length 0 when it does not occur. This is the
    // part of a found text that a search for this pattern marks.
    struct Span
    {
        qsizetype start = 0;
        qsizetype length = 0;
    };
    Span find(QStringView text) const;

private:
    QString m_folded; // the pattern, case-folded once
};

} // namespace quorvo
