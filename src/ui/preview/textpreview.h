#pragma once

#include "output/previewstate.h"

#include <QTextBrowser>

namespace quorvo {

// The editor `mClipboardItemContent`: plain text (vertical scroll bar, lines wrapped) or rich
// text (both scroll bars), read-only, with the addresses in it clickable; a click opens them
// with the desktop's handler.
class TextPreview final : public QTextBrowser
{
    Q_OBJECT

public:
    explicit TextPreview(QWidget *parent = nullptr);

    // A long plain text is shown by its start (PreviewedStart), with cutNotice after it.
    void setContent(const EditorContent &content, const QString &cutNotice = QStringLiteral("…"));
    // Only the start of the content is shown: it cannot be edited or saved as it stands.
    bool isCut() const { return m_cut; }
    // The content shown, editable and without its address links.
    void beginEditing();
    // Empty, plain and editable.
    void beginNewText();
    bool isRichText() const { return m_richText; }
    // Point size of the text (setting ClippedTextSize).
    void setTextSize(int pointSize);
    // The same content and settings as another editor (a detached preview).
    void copyFrom(const TextPreview &other);

private:
    void load(const EditorContent &content, bool withLinks);
    void linkAddresses();
    void applyTextFont();
    EditorContent m_content;
    bool m_richText = false;
    bool m_cut = false;
    int m_textSize = 10;
};

} // namespace quorvo
