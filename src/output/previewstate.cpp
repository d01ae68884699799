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
