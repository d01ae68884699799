#pragma once

#include <QString>
#include <QStringList>

namespace quorvo {

// Names for a message box, one a line; a long list is cut after `shown` names and the rest
// is counted ("… (12)"), so that the box still fits on the screen.
QString NameList(const QStringList &names, int shown = 20);

} // namespace quorvo
