#include "output/previewstate.h"

#include "general/rtfreader.h"

namespace quorvo {

QString EditorContent::wholeText() const
{
    QStringList lines;
    if (!firstLine.isEmpty())
        lines.append(firstLine);
    QString content = richText ? RtfReader::toPlainText(rtf) : text;
    content.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    if (content.endsWith(u'\n'))
        content.chop(1);
    if (!content.isEmpty() || firstLine.isEmpty())
        lines.append(content);
    lines.append(moreLines);
    return lines.join(u'\n');
}

EditorContent PreviewedStart(const EditorContent &content, const QString &notice)
{
    if (content.richText || content.text.size() <= LongestPreviewedText)
        return content;
    EditorContent shown = content;
    qsizetype cut = content.text.lastIndexOf(u'\n', LongestPreviewedText - 1) + 1;
    if (cut < LongestPreviewedText / 2) {
        cut = LongestPreviewedText;
        if (content.text.at(cut - 1).isHighSurrogate())
            --cut;
    }
    shown.text = content.text.left(cut);
    if (!shown.text.endsWith(u'\n'))
        shown.text += u'\n';
    shown.text += notice;
    return shown;
}

int DetachMode(const PreviewState &state)
{
    if (state.editorShown)
        return 0;
    if (state.documentShown)
        return 1;
    if (state.pictureShown)
        return 2;
    if (state.htmlShown)
        return 3;
    return 0;
}

} // namespace quorvo
