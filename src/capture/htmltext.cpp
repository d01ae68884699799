#include "capture/htmltext.h"

#include "capture/textlines.h"
#include "platform/activewindow.h"
#include "repository/itemrecord.h"

namespace quorvo {

namespace {

// Elements a browser lays out as blocks or cells of their own: where one meets text, the
// text on either side is separate words even without a blank between them.
bool separatesWords(QStringView tag)
{
    if (tag.startsWith(u'/'))
        tag = tag.mid(1);
    qsizetype end = 0;
    while (end < tag.size() && tag[end].isLetterOrNumber())
        ++end;
    static const QStringList blocks{
        QStringLiteral("address"),    QStringLiteral("article"), QStringLiteral("aside"),
        QStringLiteral("blockquote"), QStringLiteral("caption"), QStringLiteral("dd"),
        QStringLiteral("div"),        QStringLiteral("dl"),      QStringLiteral("dt"),
        QStringLiteral("figcaption"), QStringLiteral("figure"),  QStringLiteral("footer"),
        QStringLiteral("h1"),         QStringLiteral("h2"),      QStringLiteral("h3"),
        QStringLiteral("h4"),         QStringLiteral("h5"),      QStringLiteral("h6"),
        QStringLiteral("header"),     QStringLiteral("hr"),      QStringLiteral("li"),
        QStringLiteral("main"),       QStringLiteral("nav"),     QStringLiteral("ol"),
        QStringLiteral("p"),          QStringLiteral("pre"),     QStringLiteral("section"),
        QStringLiteral("table"),      QStringLiteral("td"),      QStringLiteral("th"),
        QStringLiteral("tr"),         QStringLiteral("ul")};
    return blocks.contains(tag.left(end).toString(), Qt::CaseInsensitive);
}

} // namespace

QString StripTags(const QString &html)
{
    QString text = html;
    for (const char *br : {"<br>", "<br/>", "<br />"})
        text.replace(QLatin1String(br), QLatin1String("\r\n"));

    QString result;
    result.reserve(text.size());
    bool inTag = false;
    qsizetype tagStart = 0;
    bool blockBetween = false; // a block element's edge since the last visible character
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'<') {
            inTag = true;
            tagStart = i + 1;
        } else if (c == u'>') {
            if (inTag) {
                inTag = false;
                blockBetween =
                    blockBetween || separatesWords(QStringView(text).mid(tagStart, i - tagStart));
            } else {
                result.clear();
            }
        } else if (!inTag) {
            const bool tabBeforeTabOrTag =
                c == u'\t' && i + 1 < n && (text[i + 1] == u'\t' || text[i + 1] == u'<');
            if (tabBeforeTabOrTag)
                continue;
            if (blockBetween && !c.isSpace() && !result.isEmpty() && !result.back().isSpace())
                result += u' ';
            blockBetween = false;
            result += c;
        }
    }
    result.replace(QLatin1String("&quot;"), QLatin1String("\""));
    result.replace(QLatin1String("&apos;"), QLatin1String("'"));
    result.replace(QLatin1String("&gt;"), QLatin1String(">"));
    result.replace(QLatin1String("&lt;"), QLatin1String("<"));
    result.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return TrimControls(result);
}

QString HtmlCaption(const QStringList &lines)
{
    qsizetype first = 0;
    while (first < lines.size() && !lines[first].toLower().startsWith(QLatin1String("<html")))
        ++first;
    if (first == lines.size())
        return {};
    QString text = JoinLines(lines.mid(first));
    if (const qsizetype body = text.toLower().indexOf(QLatin1String("<body")); body >= 0)
        text = text.mid(body);
    const QStringList visible = SplitLines(StripTags(text));
    if (visible.isEmpty() || TrimControls(JoinLines(visible)).isEmpty())
        return {};
    return cutToWidth(visible.first(), CaptionWidth);
}

QString HtmlSourceUrl(const QStringList &lines, ActiveWindow &activeWindow)
{
    for (const QString &line : lines) {
        if (line.startsWith(u'<'))
            break;
        if (line.toLower().contains(QLatin1String("sourceurl:")))
            return line.mid(10);
    }
    return TrimControls(activeWindow.foregroundWindowTitle());
}

} // namespace quorvo
