#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

namespace quorvo {

// What the editor `mClipboardItemContent` holds: an optional first line, the content as
// plain text or RTF, and lines added after it. Copy back reads the notices from here.
struct EditorContent
{
    bool richText = false;
    QString firstLine;     // "Folder Content:", "File Content:" or empty
    QString text;          // plain content
    QByteArray rtf;        // rich content
    QStringList moreLines; // listings added after the content

    // The editor's whole text, lines separated by "\n".
    QString wholeText() const;
    bool isEmpty() const
    {
        return firstLine.isEmpty() && text.isEmpty() && rtf.isEmpty() && moreLines.isEmpty();
    }
};

struct VersionEntry
{
    QString caption;
    QString path;
    bool current = false; // the item's own file, not a kept version
};

// The preview of one item, as the preview controls are to show it. Several controls can be
// set up at once (an HTML file is both in the HTML view and, as text, in the editor); the
// HTML view lies on top of the others.
struct PreviewState
{
    bool editorShown = false;
    EditorContent editor;

    bool pictureShown = false;
    QString picturePath;

    bool documentShown = false; // the document viewer, showing documentPdf
    QString documentPdf;

    bool htmlShown = false;
    QUrl htmlUrl;
    bool htmlTrusted = false; // our own media page, which may load the local media file
    QString htmlMediaFile;    // that media file
    QString htmlDocument;     // the prepared document of an HTML item, as written to htmlUrl
    QString loadingNotice;    // shown until the HTML view has loaded a web page
    // A link's page waits for the user to ask for it: the editor tells the address, and
    // htmlShown is set only once the page is asked for.
    bool pageOnRequest = false;

    bool emailShown = false;
    QString emailAddress;
    bool emailEnabled = false;

    QString versionsCaption;
    std::vector<VersionEntry> versions;
    bool versionsShown() const { return versions.size() > 1; }

    // Why the rebuild ended early; what was set up before stays.
    QString error;
};

// A plain text longer than this many characters is previewed by its start: laying out and
// linking tens of megabytes would hold the window for minutes, and nobody reads that far in
// a preview. Editing the item loads it whole.
inline constexpr qsizetype LongestPreviewedText = 256 * 1024;

// content as the preview shows it: a plain text above LongestPreviewedText cut at a line end
// (or, with none near, at the bound, never between the halves of a surrogate pair), with
// notice on a line of its own after it; anything else as it is.
EditorContent PreviewedStart(const EditorContent &content, const QString &notice);

// The mode of a detached preview: 0 editor, 1 document viewer, 2 picture, 3 HTML view, by
// the first of them that is shown; 0 when none is.
int DetachMode(const PreviewState &state);

} // namespace quorvo
