#include "capture/textlines.h"

#include <algorithm>

namespace quorvo {

namespace {

bool isBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Whether the text already follows the line rules: every break is CR LF and the text, when
// not empty, ends with one. Most texts that reach the normalisation a second time do, and
// are then shared instead of copied.
bool isNormalized(const QString &text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return true;
    if (n < 2 || text[n - 2] != u'\r' || text[n - 1] != u'\n')
        return false;
    const QChar *s = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] == u'\n')
            return false;
        if (s[i] == u'\r') {
            if (i + 1 >= n || s[i + 1] != u'\n')
                return false;
            ++i;
        }
    }
    return true;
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

// Without a list of lines, into a text of the final length: a copy of megabytes has
// hundreds of thousands of them.
QString NormalizeLines(const QString &text)
{
    if (isNormalized(text))
        return text;
    const qsizetype n = text.size();
    const QChar *s = text.constData();
    QString out(NormalizedLength(text), Qt::Uninitialized);
    QChar *to = out.data();
    qsizetype start = 0;
    const auto copyLine = [&](qsizetype end) {
        std::copy(s + start, s + end, to);
        to += end - start;
        *to++ = u'\r';
        *to++ = u'\n';
    };
    for (qsizetype i = 0; i < n; ++i) {
        if (!isBreak(s[i]))
            continue;
        copyLine(i);
        if (s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        copyLine(n);
    return out;
}

qsizetype NormalizedLength(const QString &text)
{
    const qsizetype n = text.size();
    const QChar *s = text.constData();
    qsizetype length = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (!isBreak(s[i]))
            continue;
        length += i - start + 2;
        if (s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return start < n ? length + n - start + 2 : length;
}

QString FirstLine(const QString &text)
{
    const QChar *s = text.constData();
    qsizetype end = 0;
    while (end < text.size() && !isBreak(s[end]))
        ++end;
    return text.left(end);
}

QString TrimControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

} // namespace quorvo
