#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quorvo {

// What a person writes into a mail: the sender as "Name <address>", the recipients, the text
// and at most one file. Nothing in here is trusted: every header text is cleaned before it
// reaches the message.
struct MailMessage
{
    QString fromName;
    QString fromAddress;
    QStringList to;
    QString subject;
    QString text;
    // Empty: no attachment.
    QString attachmentPath;
};

struct ComposedMail
{
    bool ok = false;
    QByteArray bytes; // the whole message, CR LF line ends, ready for SMTP DATA
    QString error;
};

// The To field's list: ";" counts as ",", entries end at commas and at blanks or control
// characters, a quoted part stays whole, and a comma at the end adds an empty entry.
QStringList SplitRecipients(const QString &toText);
// True when the list is not empty and every entry is an e-mail address.
bool CollectRecipients(const QStringList &entries);
// The part after the first "<" (all when none), cut before the first ">", trimmed.
QString BareAddress(const QString &text);
// A header text as it may enter a header: control characters (CR and LF among them) become
// blanks, so no text typed by a person can start a header line of its own; trailing blanks go.
QString EncodeHeaderText(const QString &text);

// The message as sent: multipart/alternative holding a UTF-8 quoted-printable text part, or
// multipart/mixed with the file as a base64 part after it. Fails, naming the cause, when the
// attachment cannot be read; then nothing is to be sent.
ComposedMail ComposeMessage(const MailMessage &mail);

} // namespace quorvo
