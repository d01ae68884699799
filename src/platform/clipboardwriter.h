#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class QMimeData;

namespace quorvo {

// What one copy back puts on the clipboard; every part left empty is not offered. Writing
// an offer replaces everything the clipboard held before.
struct ClipboardOffer
{
    std::optional<QString> text; // Unicode text, offered even when empty
    QByteArray htmlFormat;       // an "HTML Format" block (header lines, HTML, zero byte)
    QByteArray rtf;              // rich text
    QImage picture;
    QStringList files; // absolute local paths of files and folders
};

// The clipboard as copy back writes it.
class ClipboardWriter
{
public:
    virtual ~ClipboardWriter() = default;
    // False, with a message, when the clipboard could not be taken.
    virtual bool write(const ClipboardOffer &offer, QString &error) = 0;
};

// The X11 targets of an offer: text as text/plain and text/plain;charset=utf-8 (UTF8_STRING
// and the other text targets follow from them), the HTML part of the block as text/html,
// text/rtf, the picture as image/png among Qt's picture targets, and a file list as
// text/uri-list plus x-special/gnome-copied-files, which file managers paste from.
QMimeData *MimeDataFromOffer(const ClipboardOffer &offer);

// The same targets as MIME types and bytes, for a display server that is handed the data
// itself: the picture as image/png, text also as UTF8_STRING.
QList<std::pair<QString, QByteArray>> OfferFormats(const ClipboardOffer &offer);

// The bytes between the StartHTML and EndHTML offsets of an "HTML Format" block; the block
// after its header lines when the offsets are missing or out of range.
QByteArray HtmlPartOfCfHtml(const QByteArray &block);

// A text as Linux programs expect it on the clipboard: LF line ends, and none after the last
// line. The stored form ends every line with CR LF; pasted into a terminal, that last line
// end would run a copied command at once.
QString PlatformText(const QString &text);

} // namespace quorvo
