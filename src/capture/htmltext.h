#pragma once

#include <QString>
#include <QStringList>

namespace quorvo {

class ActiveWindow;

// The plain text of HTML: "<br>" forms become line breaks, tags are dropped, a ">" outside
// any tag discards the text before it, five entities are decoded, and the ends are trimmed.
QString StripTags(const QString &html);

// The caption of an "HTML Format" block: the first line of the visible text from its
// "<html" line on (from "<body" when there is one), at most 255 characters; empty when the
// block has no "<html" line or no visible text.
QString HtmlCaption(const QStringList &lines);

// The address after "SourceURL:" in the header lines of an "HTML Format" block (the lines
// before the first one that begins with "<"); the foreground window's title when there is
// none.
QString HtmlSourceUrl(const QStringList &lines, ActiveWindow &activeWindow);

} // namespace quorvo
