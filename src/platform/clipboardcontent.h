#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

namespace quorvo {

// A copy that could not be read whole (its owner ended or stalled in the middle of the
// transfer, did not answer, or offered more than the size limit): nothing of it is kept.
struct UnreadCopy
{
    qint64 bytes = -1; // its size as far as it was known, -1 when unknown
    QString reason;    // for the log
    QString program;   // the owner's executable, when it could be told
};

// What one clipboard change offers, in the terms the capture logic asks about. Read whole
// when the change is handled, so that a later change (while a sound plays or files are
// copied) cannot pull the data away under the logic.
struct ClipboardContent
{
    bool hasText = false; // plain text that is content of its own (not a file list's rendering)
    bool hasHtml = false;
    bool hasRtf = false;
    bool hasPicture = false;
    bool hasFileList = false;
    // A password manager marked the copy as secret.
    bool concealed = false;

    QString text;          // the Unicode text
    QByteArray htmlFormat; // the "HTML Format" block, UTF-8, header lines included
    QByteArray rtf;        // the rich text as offered
    QImage picture;
    QByteArray pictureFile; // the picture's bytes as offered, when they are a PNG file
    QStringList fileNames;  // local paths of the file list
    std::optional<UnreadCopy> unread;

    // None of the formats the watcher knows.
    bool isForeign() const
    {
        return !hasText && !hasHtml && !hasRtf && !hasPicture && !hasFileList && !unread;
    }
};

} // namespace quorvo
