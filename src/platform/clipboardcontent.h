#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace quorvo {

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

    QString text;          // the Unicode text
    QByteArray htmlFormat; // the "HTML Format" block, UTF-8, header lines included
    QByteArray rtf;        // the rich text as offered
    QImage picture;
    QStringList fileNames; // local paths of the file list

    // None of the formats the watcher knows.
    bool isForeign() const
    {
        return !hasText && !hasHtml && !hasRtf && !hasPicture && !hasFileList;
    }
};

} // namespace quorvo
