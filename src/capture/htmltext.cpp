#include "capture/htmltext.h"

#include "capture/textlines.h"
#include "platform/activewindow.h"
#include "repository/itemrecord.h"

namespace quorvo {

QString StripTags(const QString &html)
{
    QString text = html;
    for (const char *br : {"<br>", "<br/>", "<br />"})
        text.replace(QLatin1String(br), QLatin1String("\r\n"));

    QString result;
    result.reserve(text.size());
    bool inTag = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'<') {
            inTag = true;
        } else if (c == u'>') {
            if (inTag)
                inTag = false;
            else
                result.clear();
        } else if (!inTag) {
            const bool tabBeforeTabOrTag =
                c == u'\t' && i + 1 < n && (text[i + 1] == u'\t' || text[i + 1] == u'<');
            if (!tabBeforeTabOrTag)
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
