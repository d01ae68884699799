#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quorvo {

// One format of a clipboard offer that is read.
struct SelectionReadPart
{
    QString mimeType;    // as offered
    QString storeAs;     // the name the reader is handed it under (all text as text/plain)
    bool fetch = true;   // false: a picture only noted, its bytes not asked for
    bool latin1 = false; // STRING: Latin-1 text, turned into UTF-8
};

// The formats of an offer of the MIME types offered that the capture reads, in the order
// they are read: the preferred text, the other wanted formats, one picture (noted only when
// pictures are not wanted).
QList<SelectionReadPart> PlanSelectionRead(const QStringList &offered, bool pictures);

} // namespace quorvo
