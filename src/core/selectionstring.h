#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quorvo {

// Which entries of a check list are ticked, as stored in SelectedExtensions and
// SelectedFolders: each entry as "<length>:<text>" (length in UTF-16 code units), the
// greyed entries first, then ";" and the ticked ones when there are any.
QString selectionString(const QStringList &ticked, const QStringList &greyed = {});

// The state of each of entries under selection (texts compared without letter case). An
// invalid string, or one naming a text that entries lacks, leaves every entry unticked.
QList<Qt::CheckState> selectionStates(const QString &selection, const QStringList &entries);

} // namespace quorvo
