#include "core/commatext.h"

namespace quorvo {

namespace {

bool isSkippedBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

bool needsQuotes(const QString &item)
{
    for (const QChar c : item) {
        if (isSkippedBlank(c) || c == u'"' || c == u',')
            return true;
    }
    return false;
}

} // namespace

QString listToCommaText(const QStringList &list)
{
    if (list.size() == 1 && list.front().isEmpty())
        return QStringLiteral("\"\"");
    QString out;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += u',';
        const QString &item = list.at(i);
        if (needsQuotes(item)) {
            out += u'"';
            out += QString(item).replace(u'"', QStringLiteral("\"\""));
            out += u'"';
        } else {
            out += item;
        }
    }
    return out;
}

QStringList commaTextToList(const QString &fullText)
{
    // The list reader works on a NUL-terminated string; keeping that end also guarantees
    // progress, since NUL is neither skipped nor part of an unquoted item.
    const qsizetype nul = fullText.indexOf(QChar(0));
    const QStringView text = QStringView(fullText).left(nul < 0 ? fullText.size() : nul);
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < n && isSkippedBlank(text[i]))
            ++i;
    };

    QStringList list;
    skipBlanks();
    while (i < n) {
        QString item;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && text[i].unicode() > 32 && text[i] != u',')
                ++i;
            item = text.mid(start, i - start).toString();
        }
        list.append(item);
        skipBlanks();
        if (i < n && text[i] == u',') {
            if (i == n - 1)
                list.append(QString());
            ++i;
            skipBlanks();
        }
    }
    return list;
}

} // namespace quorvo
