#pragma once

#include <QString>
#include <QStringList>

namespace quorvo {

// The line rules the stored texts follow: a line ends at CR LF, CR or LF; a break at the
// very end does not start another line.
QStringList SplitLines(const QString &text);
// Every line followed by CR LF.
QString JoinLines(const QStringList &lines);
// The same as JoinLines(SplitLines(text)): line breaks become CR LF and the text ends
// with one.
QString NormalizeLines(const QString &text);
QString NormalizeLines(QStringView text);
// The same as NormalizeLines(TrimControls(text)), without the copy in between.
QString NormalizeTrimmedLines(const QString &text);
// The length NormalizeLines(text) would have.
qsizetype NormalizedLength(QStringView text);
// The same as SplitLines(text).value(0).
QString FirstLine(const QString &text);
// Removes blanks and control characters (code 32 and below) at both ends.
QString TrimControls(const QString &text);
// The same as a view into text, without a copy.
QStringView TrimmedControls(QStringView text);

} // namespace quorvo
