#include "capture/textlines.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorvo {

namespace {

bool isBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

struct BreakCounts
{
    qsizetype lf = 0;
    qsizetype cr = 0;
    qsizetype crlf = 0; // CR directly followed by LF
};

// Counted without a branch per character, in blocks whose counts fit 32 bits, so that the
// compiler makes vector code of it: a copy of megabytes is counted in about a millisecond.
BreakCounts countBreaks(const char16_t *s, qsizetype n)
{
    BreakCounts c;
    constexpr qsizetype Block = qsizetype(1) << 16;
    for (qsizetype begin = 0; begin < n - 1; begin += Block) {
        const qsizetype end = std::min(n - 1, begin + Block);
        unsigned lf = 0, cr = 0, crlf = 0;
        for (qsizetype i = begin; i < end; ++i) {
            const bool isCr = s[i] == u'\r';
            lf += s[i] == u'\n';
            cr += isCr;
            crlf += isCr & (s[i + 1] == u'\n');
        }
        c.lf += lf;
        c.cr += cr;
        c.crlf += crlf;
    }
    if (n > 0) {
        c.lf += s[n - 1] == u'\n';
        c.cr += s[n - 1] == u'\r';
    }
    return c;
}

// Every break is CR LF and the text, when not empty, ends with one.
bool isNormalized(QStringView text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return true;
    if (n < 2 || text[n - 2] != u'\r' || text[n - 1] != u'\n')
        return false;
    const BreakCounts c = countBreaks(text.utf16(), n);
    return c.lf == c.crlf && c.cr == c.crlf;
}

// The first CR or LF at or after i, or n.
qsizetype nextBreak(const char16_t *s, qsizetype i, qsizetype n)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16('\r');
    const __m128i lf = _mm_set1_epi16('\n');
    for (; i + 8 <= n; i += 8) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const int found =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(c, cr), _mm_cmpeq_epi16(c, lf)));
        if (found != 0)
            return i + std::countr_zero(unsigned(found)) / 2;
    }
#endif
    while (i < n && s[i] != u'\r' && s[i] != u'\n')
        ++i;
    return i;
}

} // namespace

QStringList SplitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (!isBreak(c))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QString JoinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

QString NormalizeLines(const QString &text)
{
    // Most texts that reach the normalisation a second time follow the rules already, and
    // are then shared instead of copied.
    if (isNormalized(text))
        return text;
    return NormalizeLines(QStringView(text));
}

// Without a list of lines, into a text of the final length: a copy of megabytes has
// hundreds of thousands of them. Each line is found by a vector search and copied whole.
QString NormalizeLines(QStringView text)
{
    const qsizetype n = text.size();
    const char16_t *s = text.utf16();
    QString out(NormalizedLength(text), Qt::Uninitialized);
    char16_t *to = reinterpret_cast<char16_t *>(out.data());
    const auto copyLine = [&](qsizetype start, qsizetype end) {
        std::memcpy(to, s + start, size_t(end - start) * sizeof(char16_t));
        to += end - start;
        *to++ = u'\r';
        *to++ = u'\n';
    };
    qsizetype start = 0;
    for (qsizetype i; (i = nextBreak(s, start, n)) < n;) {
        copyLine(start, i);
        start = i + (s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n' ? 2 : 1);
    }
    if (start < n)
        copyLine(start, n);
    Q_ASSERT(to == reinterpret_cast<const char16_t *>(out.constData()) + out.size());
    return out;
}

QString NormalizeTrimmedLines(const QString &text)
{
    const QStringView trimmed = TrimmedControls(text);
    // A text that ends with its one CR LF after the last line, and breaks with CR LF
    // throughout, is its own result.
    if (!trimmed.isEmpty() && trimmed.data() == text.data() && text.size() == trimmed.size() + 2 &&
        isNormalized(text))
        return text;
    return NormalizeLines(trimmed);
}

qsizetype NormalizedLength(QStringView text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return 0;
    // CR LF stays as it is, a lone CR or LF gains a character, and a last line without a
    // break gets one.
    const BreakCounts c = countBreaks(text.utf16(), n);
    return n + (c.lf - c.crlf) + (c.cr - c.crlf) + (isBreak(text[n - 1]) ? 0 : 2);
}

QString FirstLine(const QString &text)
{
    const QChar *s = text.constData();
    qsizetype end = 0;
    while (end < text.size() && !isBreak(s[end]))
        ++end;
    return text.left(end);
}

QStringView TrimmedControls(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.sliced(begin, end - begin);
}

QString TrimControls(const QString &text)
{
    const QStringView trimmed = TrimmedControls(text);
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

} // namespace quorvo
