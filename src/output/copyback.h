#pragma once

#include "repository/opresult.h"

#include <QString>

namespace quorvo {

struct AppState;
struct ItemRecord;
struct PreviewState;
class ClipboardWriter;
struct ClipboardOffer;
class ForegroundProgram;

// What a copy back did.
struct CopyBackResult
{
    // A failure the user is told of (clipboard, unreadable picture, copy into unziptoclip).
    OpResult result;
    bool written = false; // something was put on the clipboard
    // Why nothing was, when that is no failure the window tells of (the item's stored copy
    // is gone, the clipboard refused a file list).
    QString nothingCopied;
    // The preview control copy back brought to the front.
    enum class Shown { Unchanged, Editor, Picture } shown = Shown::Unchanged;
    QString editorText;  // with Shown::Editor: the text the editor shows
    QString picturePath; // with Shown::Picture: the picture it shows
};

// Puts stored items back on the clipboard in the formats of their content type. The
// preview of the item must have been rebuilt just before: copy back reads from it.
class CopyBack final
{
public:
    CopyBack(AppState &state, ClipboardWriter &writer, ForegroundProgram &foreground)
        : m_state(state), m_writer(writer), m_foreground(foreground)
    {}

    // 1 while a quick-access command copies for an immediate paste, 0 otherwise.
    int PasteMode = 0;

    // The command's work on the item at the cursor, once its preview is rebuilt.
    CopyBackResult CopyItem(const ItemRecord &item, const PreviewState &preview);

    CopyBackResult CopyText(const ItemRecord &item);
    CopyBackResult CopyRtf(const ItemRecord &item);
    CopyBackResult CopyPictureOrFile(const ItemRecord &item, const PreviewState &preview);
    // The HTML in "HTML Format" when not empty, the text always; sets CopyFromWithin.
    CopyBackResult CopyHtmlToClipboard(const QString &text, const QString &html);
    // The item's content file or folder as a file list: a file when asFile, or when the
    // preview's notices say so, and only when its content exists. With "ZipFolder" on, the
    // unpacked copy in unziptoclip is what the list names.
    CopyBackResult CopyFileToClipboard(const ItemRecord &item, const PreviewState &preview,
                                       bool asFile);
    // The foreground window's program, lower case; empty when there is none.
    QString ForegroundAppName();

    AppState &state() { return m_state; }

private:
    CopyBackResult write(const ClipboardOffer &offer);

    AppState &m_state;
    ClipboardWriter &m_writer;
    ForegroundProgram &m_foreground;
};

// Sets PasteMode for one quick-access copy and puts it back to 0 however the copy ends.
class PasteModeScope final
{
public:
    explicit PasteModeScope(CopyBack &copy) : m_copy(copy) { m_copy.PasteMode = 1; }
    ~PasteModeScope() { m_copy.PasteMode = 0; }
    PasteModeScope(const PasteModeScope &) = delete;
    PasteModeScope &operator=(const PasteModeScope &) = delete;

private:
    CopyBack &m_copy;
};

} // namespace quorvo
