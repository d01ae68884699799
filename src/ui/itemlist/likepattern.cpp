#include "ui/itemlist/likepattern.h"

namespace quorvo {

namespace {

inline char16_t fold(char16_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    return char16_t(QChar::toCaseFolded(char32_t(c)));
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

} // namespace quorvo
