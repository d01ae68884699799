#include "ui/preview/textpreview.h"

#include "capture/contentclassification.h"
#include "output/previewstate.h"
#include "output/rtfdocument.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace quorvo {

namespace {

void appendLines(QTextCursor &cursor, const QStringList &lines, const QTextCharFormat &format)
{
    for (const QString &line : lines) {
        cursor.insertBlock(QTextBlockFormat(), format);
        cursor.insertText(line, format);
    }
}

// Where a line longer than LongestShownLine is cut: after the last blank of the last fifth
// of its first LongestShownLine characters, or at that length when there is none; never
// between the halves of a surrogate pair.
qsizetype cutOf(QStringView line)
{
    qsizetype cut = LongestShownLine;
    for (qsizetype i = cut - 1; i >= LongestShownLine * 4 / 5; --i) {
        if (line[i].isSpace())
            return i + 1;
    }
    if (line[cut - 1].isHighSurrogate())
        --cut;
    return cut;
}

QUrl linkTarget(const QString &text)
{
    if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QUrl(UrlWithScheme(text));
    if (!text.contains(QLatin1String("://")) && text.contains(u'@') &&
        !text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return QUrl(QStringLiteral("mailto:") + text);
    return QUrl(text);
}

} // namespace

TextPreview::TextPreview(QWidget *parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("mClipboardItemContent"));
    setAccessibleName(QStringLiteral("Preview"));
    setAccessibleDescription(QStringLiteral(
        "The selected item's text; Open/Edit makes it editable, Ctrl+S saves an edit"));
    setReadOnly(true);
    setOpenLinks(false);
    setUndoRedoEnabled(false);
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl &url) {
        // mClipboardItemContentPropertiesURLClick: a failure to open is silent.
        QDesktopServices::openUrl(url);
    });
    applyTextFont();
}

void TextPreview::setTextSize(int pointSize)
{
    m_textSize = pointSize;
    applyTextFont();
}

void TextPreview::applyTextFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(std::max(m_textSize, 1));
    document()->setDefaultFont(font);
}

void TextPreview::setContent(const EditorContent &content, const QString &cutNotice)
{
    const EditorContent shown = PreviewedStart(content, cutNotice);
    m_cut = shown.text.size() != content.text.size();
    load(shown, true);
    // Editing starts from the whole text.
    m_content = content;
}

void TextPreview::beginEditing()
{
    // Reloaded without the address links, whose underline and colour would otherwise be
    // written back as part of the edited rich text, and without the lines listing a folder
    // after a folder path: they are not the item's text.
    EditorContent content = m_content;
    content.moreLines.clear();
    m_cut = false;
    load(content, false);
    setReadOnly(false);
}

void TextPreview::beginNewText()
{
    m_cut = false;
    load(EditorContent{}, false);
    setReadOnly(false);
}

void TextPreview::load(const EditorContent &content, bool withLinks)
{
    m_content = content;
    m_richText = content.richText;
    m_addedBreaks.clear();
    setAcceptRichText(content.richText);
    QTextDocument *doc = document();
    doc->clear();
    applyTextFont();
    // The wrapping and scroll bars are set while the document is empty: a change of them
    // lays out the whole document at once.
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(content.richText ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(content.richText ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    if (content.richText) {
        RtfToDocument(content.rtf, *doc);
        QTextCursor cursor(doc);
        if (!content.firstLine.isEmpty()) {
            cursor.insertText(content.firstLine, QTextCharFormat());
            cursor.insertBlock();
        }
        cursor.movePosition(QTextCursor::End);
        appendLines(cursor, content.moreLines, QTextCharFormat());
    } else {
        showPlainText(content.wholeText());
    }
    if (withLinks)
        linkAddresses();
    moveCursor(QTextCursor::Start);
    // What the user changes from here on is what "modified" tells.
    doc->setModified(false);
}

void TextPreview::showPlainText(const QString &text)
{
    QString shown;
    shown.reserve(text.size() + text.size() / LongestShownLine);
    std::vector<int> breaks;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        QStringView line = QStringView(text).mid(start, end - start);
        while (line.size() > LongestShownLine) {
            const qsizetype cut = cutOf(line);
            shown += line.left(cut);
            breaks.push_back(int(shown.size()));
            shown += u'\n';
            line = line.mid(cut);
        }
        shown += line;
        if (end < text.size())
            shown += u'\n';
        start = end + 1;
    }
    m_addedBreaks.clear();
    document()->setPlainText(shown);
    m_addedBreaks.reserve(breaks.size());
    auto next = breaks.cbegin();
    for (QTextBlock b = document()->begin(); b.isValid() && next != breaks.cend(); b = b.next()) {
        if (b.position() == *next + 1) {
            markAddedBreakBefore(b);
            ++next;
        }
    }
}

void TextPreview::markAddedBreakBefore(const QTextBlock &block)
{
    // Made from the block: a cursor placed by position would have the document laid out up
    // to there. It stays where it is when the user types at it, so that the character
    // before it is the break for as long as the break is there.
    QTextCursor &cursor = m_addedBreaks.emplace_back(block);
    cursor.setKeepPositionOnInsert(true);
}

QString TextPreview::textBetween(int from, int to) const
{
    const QString text = toPlainText();
    from = std::clamp(from, 0, int(text.size()));
    to = std::clamp(to, from, int(text.size()));
    std::vector<int> added;
    for (const QTextCursor &c : m_addedBreaks) {
        const int at = c.position() - 1;
        if (at >= from && at < to && text[at] == u'\n')
            added.push_back(at);
    }
    std::sort(added.begin(), added.end());
    added.erase(std::unique(added.begin(), added.end()), added.end());
    QString out;
    out.reserve(to - from);
    int next = from;
    for (const int at : added) {
        out += QStringView(text).mid(next, at - next);
        next = at + 1;
    }
    out += QStringView(text).mid(next, to - next);
    return out;
}

QString TextPreview::plainText() const
{
    return textBetween(0, document()->characterCount());
}

QMimeData *TextPreview::createMimeDataFromSelection() const
{
    const QTextCursor selection = textCursor();
    if (m_richText || m_addedBreaks.empty() || !selection.hasSelection())
        return QTextBrowser::createMimeDataFromSelection();
    auto *data = new QMimeData;
    data->setText(textBetween(selection.selectionStart(), selection.selectionEnd()));
    return data;
}

void TextPreview::linkAddresses()
{
    static const QRegularExpression address(
        QStringLiteral(
            R"((?:(?:https?|ftp)://|www\.|mailto:)[^\s<>"]+|[\w.+-]+@[\w-]+\.[\w.-]+\w)"),
        QRegularExpression::CaseInsensitiveOption);
    QTextDocument *doc = document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        // Every address holds one of these; without any, the expression would still try
        // each position of the paragraph, in time that grows with the square of a word's
        // length.
        if (!text.contains(u'@') && !text.contains(u':') &&
            !text.contains(QLatin1String("www."), Qt::CaseInsensitive))
            continue;
        for (auto it = address.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QTextCursor cursor(doc);
            cursor.setPosition(block.position() + int(m.capturedStart()));
            cursor.setPosition(block.position() + int(m.capturedEnd()), QTextCursor::KeepAnchor);
            QTextCharFormat link;
            link.setAnchor(true);
            link.setAnchorHref(linkTarget(m.captured()).toString());
            link.setFontUnderline(true);
            link.setForeground(palette().link());
            cursor.mergeCharFormat(link);
        }
    }
}

void TextPreview::copyFrom(const TextPreview &other)
{
    m_richText = other.m_richText;
    m_textSize = other.m_textSize;
    m_cut = other.m_cut;
    m_content = other.m_content;
    m_addedBreaks.clear();
    setDocument(other.document()->clone(this));
    for (const QTextCursor &c : other.m_addedBreaks) {
        // One whose break the user deleted no longer stands at the start of a paragraph.
        const QTextBlock block = document()->findBlock(c.position());
        if (block.position() == c.position() && block.previous().isValid())
            markAddedBreakBefore(block);
    }
    setLineWrapMode(other.lineWrapMode());
    setHorizontalScrollBarPolicy(other.horizontalScrollBarPolicy());
    setVerticalScrollBarPolicy(other.verticalScrollBarPolicy());
}

} // namespace quorvo
