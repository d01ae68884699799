#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace quorvo {

// The line protocol between the program and its page helper (quorvo-webview), over the
// helper's standard input and output. A message is one line: a word, then its arguments,
// each percent-encoded so that no space or line end can split it. Both ends include this
// header; it holds only inline code on Qt Core.
//
// program → helper: show URL MEDIAFILE · clear · attach (the window is embedded: show it) ·
//                   resize W H · quit
// helper → program: window ID · url URL · title TEXT · loaded 1|0 · refused URL ·
//                   ended REASON (the page's render process)
struct HelperMessage
{
    QByteArray word;
    QStringList args;

    QString arg(int i) const { return args.value(i); }
};

inline QByteArray encodeHelperMessage(const QByteArray &word, const QStringList &args = {})
{
    QByteArray line = word;
    for (const QString &arg : args)
        line += ' ' + (arg.isEmpty() ? QByteArray("-") : QUrl::toPercentEncoding(arg, {}, "-"));
    return line + '\n';
}

// Takes the complete lines out of buffer, leaving a partial last line in it.
inline QList<HelperMessage> takeHelperMessages(QByteArray &buffer)
{
    QList<HelperMessage> messages;
    qsizetype end;
    while ((end = buffer.indexOf('\n')) >= 0) {
        const QByteArrayList parts = buffer.left(end).trimmed().split(' ');
        buffer.remove(0, end + 1);
        if (parts.first().isEmpty())
            continue;
        HelperMessage message{parts.first(), {}};
        for (qsizetype i = 1; i < parts.size(); ++i)
            message.args << (parts[i] == "-"
                                 ? QString()
                                 : QString::fromUtf8(QByteArray::fromPercentEncoding(parts[i])));
        messages << message;
    }
    return messages;
}

} // namespace quorvo
