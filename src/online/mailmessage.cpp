#include "online/mailmessage.h"

#include "capture/contentclassification.h"
#include "core/commatext.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUuid>

#include <gmime/gmime.h>

#include <memory>
#include <mutex>

namespace quorvo {

namespace {

struct GObjectUnref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

void initGMime()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// The text part's content: a byte-order mark, then the lines, each ended by a line break (the
// writer turns them into CR LF).
QByteArray textPartContent(const QString &text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (!lines.endsWith(u'\n'))
        lines += u'\n';
    return QByteArray("\xEF\xBB\xBF") + lines.toUtf8();
}

GMimeObject *AddTextPart(const QString &text, const char *subtype)
{
    GMimeTextPart *part = g_mime_text_part_new_with_subtype(subtype);
    const QByteArray content = textPartContent(text);
    g_mime_text_part_set_text(part, content.constData());
    g_mime_text_part_set_charset(part, "utf-8");
    g_mime_part_set_content_encoding(GMIME_PART(part), GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    g_mime_part_set_content_description(GMIME_PART(part),
                                        (QByteArray(subtype) + " text").constData());
    g_mime_object_set_disposition(GMIME_OBJECT(part), GMIME_DISPOSITION_INLINE);
    return GMIME_OBJECT(part);
}

GMimeObject *attachmentPart(const QString &fileName, const QByteArray &bytes)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    const QStringList typeParts = type.name().split(u'/');
    const QByteArray primary = typeParts.value(0, QStringLiteral("application")).toUtf8();
    const QByteArray secondary = typeParts.value(1, QStringLiteral("octet-stream")).toUtf8();
    GMimePart *part = g_mime_part_new_with_type(primary.constData(), secondary.constData());
    GPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.constData(), bytes.size()));
    GPtr<GMimeDataWrapper> content(
        g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part, content.get());
    const QByteArray name = utf8(EncodeHeaderText(fileName));
    g_mime_object_set_disposition(GMIME_OBJECT(part), GMIME_DISPOSITION_ATTACHMENT);
    g_mime_part_set_filename(part, name.constData());
    g_mime_part_set_content_description(part, ("Attached file: " + name).constData());
    g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
    return GMIME_OBJECT(part);
}

bool readAttachment(const QString &path, QByteArray *bytes, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = QStringLiteral("The file to attach is gone: %1").arg(path);
        return false;
    }
    if (info.isDir()) {
        *error = QStringLiteral("The file to attach is a folder: %1").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The file to attach cannot be read: %1 (%2)")
                     .arg(path, file.errorString());
        return false;
    }
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("The file to attach cannot be read: %1 (%2)")
                     .arg(path, file.errorString());
        return false;
    }
    return true;
}

QByteArray messageIdFor(const QString &address)
{
    const qsizetype at = address.lastIndexOf(u'@');
    const QString domain = at >= 0 ? address.mid(at + 1) : QStringLiteral("quorvo.invalid");
    return (QUuid::createUuid().toString(QUuid::WithoutBraces) + u'@' + domain).toUtf8();
}

} // namespace

QStringList SplitRecipients(const QString &toText)
{
    QString text = toText;
    text.replace(u';', u',');
    return commaTextToList(text);
}

bool CollectRecipients(const QStringList &entries)
{
    if (entries.isEmpty())
        return false;
    for (const QString &entry : entries) {
        if (!IsEmailAddress(entry))
            return false;
    }
    return true;
}

QString BareAddress(const QString &text)
{
    QString address = text.mid(text.indexOf(u'<') + 1);
    const qsizetype close = address.indexOf(u'>');
    if (close >= 0)
        address.truncate(close);
    return address.trimmed();
}

QString EncodeHeaderText(const QString &text)
{
    QString clean = text;
    for (QChar &c : clean) {
        if (c.unicode() < 32 || c.unicode() == 127 || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    qsizetype end = clean.size();
    while (end > 0 && clean.at(end - 1) == u' ')
        --end;
    clean.truncate(end);
    return clean;
}

ComposedMail ComposeMessage(const MailMessage &mail)
{
    ComposedMail result;
    QByteArray attachment;
    const bool withAttachment = !mail.attachmentPath.isEmpty();
    if (withAttachment && !readAttachment(mail.attachmentPath, &attachment, &result.error))
        return result;

    initGMime();
    GPtr<GMimeMessage> message(g_mime_message_new(TRUE));
    const QByteArray fromName = utf8(EncodeHeaderText(mail.fromName));
    const QByteArray fromAddress = utf8(EncodeHeaderText(mail.fromAddress).trimmed());
    g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_FROM, fromName.constData(),
                               fromAddress.constData());
    g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_REPLY_TO, fromName.constData(),
                               fromAddress.constData());
    for (const QString &entry : mail.to) {
        const QByteArray address = utf8(EncodeHeaderText(BareAddress(entry)));
        g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_TO, "", address.constData());
    }
    g_mime_message_set_subject(message.get(), utf8(EncodeHeaderText(mail.subject)).constData(),
                               "utf-8");
    g_mime_message_set_message_id(message.get(), messageIdFor(mail.fromAddress).constData());
    GDateTime *now = g_date_time_new_now_local();
    g_mime_message_set_date(message.get(), now);
    g_date_time_unref(now);
    GMimeObject *object = GMIME_OBJECT(message.get());
    g_mime_object_set_header(object, "X-Mailer", "Quorvo", nullptr);
    g_mime_object_set_header(object, "Return-Path",
                             ("<" + fromAddress + ">").constData(), nullptr);

    GPtr<GMimeMultipart> top(
        g_mime_multipart_new_with_subtype(withAttachment ? "mixed" : "alternative"));
    GPtr<GMimeObject> text(AddTextPart(mail.text, "plain"));
    g_mime_multipart_add(top.get(), text.get());
    if (withAttachment) {
        GPtr<GMimeObject> file(attachmentPart(QFileInfo(mail.attachmentPath).fileName(), attachment));
        g_mime_multipart_add(top.get(), file.get());
    }
    g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(top.get()));

    GMimeFormatOptions *options = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
    GPtr<GMimeStream> out(g_mime_stream_mem_new());
    g_mime_object_write_to_stream(object, options, out.get());
    g_mime_format_options_free(options);
    GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
    result.bytes = QByteArray(reinterpret_cast<const char *>(bytes->data), bytes->len);
    result.ok = true;
    return result;
}

} // namespace quorvo
