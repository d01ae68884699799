#include "output/htmldocument.h"

#include "capture/textlines.h"
#include "core/folders.h"
#include "general/filewrite.h"
#include "output/extensionlists.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>

namespace quorvo {

namespace {

// The value of a header line after its name, or -1 when no line holds the name.
std::optional<qsizetype> headerValue(const QStringList &lines, QLatin1String name,
                                     qsizetype valueStart, bool &ok)
{
    for (const QString &line : lines) {
        if (!line.contains(name, Qt::CaseInsensitive))
            continue;
        const QString value = line.mid(valueStart).trimmed();
        bool isNumber = false;
        const qsizetype number = value.toLongLong(&isNumber);
        if (!isNumber) {
            ok = false;
            return std::nullopt;
        }
        return number;
    }
    return -1;
}

QString withoutTrailingHtml(QString text)
{
    const qsizetype close = text.lastIndexOf(QLatin1String("</html"), -1, Qt::CaseInsensitive);
    if (close >= 0)
        text.truncate(close);
    return text;
}

} // namespace

QByteArray BuildCFHtml(const QByteArray &html)
{
    const auto header = [](qsizetype start, qsizetype end) {
        const auto digits = [](qsizetype v) {
            return QByteArray::number(v).rightJustified(8, '0');
        };
        return "Version:0.9\r\nStartHTML:" + digits(start) + "\r\nEndHTML:" + digits(end) +
               "\r\nStartFragment:" + digits(start) + "\r\nEndFragment:" + digits(end) + "\r\n";
    };
    // 97 bytes while the offsets fit in 8 digits; a larger block needs a longer header, and
    // the offsets must still point at the HTML.
    qsizetype start = 97;
    QByteArray head = header(start, start + html.size() + 2);
    while (head.size() != start) {
        start = head.size();
        head = header(start, start + html.size() + 2);
    }
    return head + html + "\r\n";
}

HtmlDocumentResult PrepareHtmlDocument(const QString &content)
{
    QString text = NormalizeLines(content);
    const QStringList lines = SplitLines(text);
    bool ok = true;
    const auto start = headerValue(lines, QLatin1String("starthtml:"), 10, ok);
    const auto end = ok ? headerValue(lines, QLatin1String("endhtml:"), 8, ok) : std::nullopt;
    if (!ok)
        return {OpResult::failure(
                    QStringLiteral("The HTML header holds an offset that is not a number.")),
                {}};
    if (*start >= 0 && *end >= 0) {
        // Positions count from 1 and include both ends; outside the text they are cut to it.
        const qsizetype from = std::max<qsizetype>(*start, 1) - 1;
        const qsizetype count = std::max<qsizetype>(*end - from, 0);
        text = NormalizeLines(TrimControls(text.mid(from, count)));
    }
    text.remove(QLatin1String("\r\n<!--StartFragment-->"));
    text.remove(QLatin1String("<!--EndFragment-->\r\n"));
    const qsizetype html = text.indexOf(QLatin1String("<html>"));
    if (html >= 0)
        text.replace(html, 6,
                     QLatin1String("<HTML><HEAD><meta http-equiv=\"Content-Type\" "
                                   "content=\"text/html; charset=UTF-8\" /></head>"));
    return {OpResult{}, text};
}

QString WriteHtmlDocument(const Folders &folders, const QString &document)
{
    const QByteArray data = "\xEF\xBB\xBF" + document.toUtf8();
    for (const char *name : {"hItem.html", "hItem1.html"}) {
        const QString path = folders.SettingsFolder + QLatin1String(name);
        if (writeFileAtomically(path, data))
            return path;
    }
    return {};
}

QString GetBodyHtml(const QString &document)
{
    static const QRegularExpression bodyTag(QStringLiteral("<body\\b[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression headEnd(QStringLiteral("</head\\s*>|<html\\b[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString inner;
    if (const auto body = bodyTag.match(document); body.hasMatch()) {
        inner = document.mid(body.capturedEnd());
        const qsizetype close = inner.lastIndexOf(QLatin1String("</body"), -1, Qt::CaseInsensitive);
        if (close >= 0)
            inner.truncate(close);
    } else {
        // The last of </head> and <html ...> ends what is not body.
        qsizetype from = 0;
        for (auto it = headEnd.globalMatch(document); it.hasNext();)
            from = it.next().capturedEnd();
        inner = withoutTrailingHtml(document.mid(from));
    }
    return inner.trimmed();
}

QString GetBodyText(const QString &document)
{
    const QString body = GetBodyHtml(document);
    if (body.isEmpty())
        return {};
    QTextDocument reader;
    reader.setHtml(body);
    return reader.toPlainText().trimmed();
}

QString MediaPage(const QString &mediaPath)
{
    const QString source =
        QString::fromLatin1(QUrl::fromLocalFile(mediaPath).toEncoded()).toHtmlEscaped();
    const QString element =
        IsAudioExtension(LowerExtension(mediaPath))
            ? QStringLiteral("<audio controls preload=\"metadata\" src=\"%1\"></audio>")
            : QStringLiteral("<video controls preload=\"metadata\" src=\"%1\" "
                             "style=\"max-width:100%\"></video>");
    return QStringLiteral("<html><head><meta charset=\"UTF-8\"></head>"
                          "<body><div align=\"center\"><br/><br/>\r\n") +
           element.arg(source) + QStringLiteral("\r\n</div></body></html>\r\n");
}

QString MakeMediaPage(const Folders &folders, const QString &mediaPath)
{
    const QString path = folders.SettingsFolder + QStringLiteral("playable.html");
    return writeFileAtomically(path, MediaPage(mediaPath).toUtf8()) ? path : QString();
}

} // namespace quorvo
