#pragma once

#include <QString>
#include <QStringList>

namespace quorvo {

// What keeps a folder from becoming a new working folder: the names of its entries (a
// folder's with "/" after it) when it holds no item table, empty when it holds one or
// nothing but the settings folder. Check Data takes whatever no item owns in a working
// folder for content left behind, so a folder of the user's own files must not become one.
QStringList ForeignEntries(const QString &folder);

} // namespace quorvo
