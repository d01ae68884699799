#include "ui/itemlist/likepattern.h"

#include <QList>

namespace quorvo {

namespace {

inline char16_t fold(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}

// Does the pattern piece (no "%" in it) match text at pos?
bool pieceAt(QStringView piece, const char16_t *t, qsizetype n, qsizetype pos)
{
    if (pos + piece.size() > n)
        return false;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const char16_t c = piece[i].unicode();
        if (c != u'_' && c != fold(t[pos + i]))
            return false;
    }
    return true;
}

} // namespace

LikePattern::LikePattern(QStringView pattern)
{
    m_folded.resize(pattern.size());
    char16_t *out = reinterpret_cast<char16_t *>(m_folded.data());
    for (qsizetype i = 0; i < pattern.size(); ++i)
        out[i] = fold(pattern[i].unicode());
}

bool LikePattern::matches(QStringView text) const
{
    // Greedy matching that returns to the last "%" on a mismatch: linear for the usual
    // "%word%" and never worse than pattern length times text length.
    const char16_t *p = reinterpret_cast<const char16_t *>(m_folded.constData());
    const qsizetype m = m_folded.size();
    const char16_t *t = reinterpret_cast<const char16_t *>(text.data());
    const qsizetype n = text.size();
    qsizetype pi = 0;
    qsizetype ti = 0;
    qsizetype starP = -1;
    qsizetype starT = 0;
    while (ti < n) {
        if (pi < m && p[pi] == u'%') {
            starP = pi++;
            starT = ti;
        } else if (pi < m && (p[pi] == u'_' || p[pi] == fold(t[ti]))) {
            ++pi;
            ++ti;
        } else if (starP >= 0) {
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < m && p[pi] == u'%')
        ++pi;
    return pi == m;
}

LikePattern::Span LikePattern::find(QStringView text) const
{
    QStringView inner(m_folded);
    while (inner.startsWith(u'%'))
        inner = inner.mid(1);
    while (inner.endsWith(u'%'))
        inner.chop(1);
    if (inner.isEmpty())
        return {};
    const QList<QStringView> pieces = inner.split(u'%');
    const char16_t *t = reinterpret_cast<const char16_t *>(text.data());
    const qsizetype n = text.size();
    // Each later piece placed as early as it can go gives the shortest run from a start; a
    // piece that fits nowhere after one start fits nowhere after a later one either.
    for (qsizetype start = 0; start + pieces.first().size() <= n; ++start) {
        if (!pieceAt(pieces.first(), t, n, start))
            continue;
        qsizetype end = start + pieces.first().size();
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            qsizetype at = end;
            while (at + pieces[i].size() <= n && !pieceAt(pieces[i], t, n, at))
                ++at;
            if (at + pieces[i].size() > n)
                return {};
            end = at + pieces[i].size();
        }
        if (end > start)
            return {start, end - start};
    }
    return {};
}

} // namespace quorvo
