#pragma once

#include "output/previewstate.h"

#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <vector>

namespace quorvo {

// The longest run of plain text the editor lays out as one paragraph. Qt lays out a
// paragraph whole and, for a line without blanks, in time that grows with the square of its
// length (500,000 characters: most of a minute); longer lines are shown as several
// paragraphs, which it lays out a screenful at a time.
inline constexpr int LongestShownLine = 1000;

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
    // Plain text shown as its own, long lines cut into paragraphs of at most
    // LongestShownLine characters where a blank allows.
    void showPlainText(const QString &text);
    // The text as the user sees and edits it: the paragraph breaks the editor added to long
    // lines are left out (toPlainText() keeps them).
    QString plainText() const;
    // Point size of the text (setting ClippedTextSize).
    void setTextSize(int pointSize);
    // The same content and settings as another editor (a detached preview).
    void copyFrom(const TextPreview &other);

protected:
    // A copy of the selection leaves the added paragraph breaks out, too.
    QMimeData *createMimeDataFromSelection() const override;

private:
    QString textBetween(int from, int to) const;
    void markAddedBreakBefore(const QTextBlock &block);
    void load(const EditorContent &content, bool withLinks);
    void linkAddresses();
    void applyTextFont();
    // The paragraph breaks the editor added, as cursors just after them: they follow the
    // user's edits, and one whose break the user deleted no longer stands after a break.
    std::vector<QTextCursor> m_addedBreaks;
    EditorContent m_content;
    bool m_richText = false;
    bool m_cut = false;
    int m_textSize = 10;
};

} // namespace quorvo
