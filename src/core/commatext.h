#pragma once

#include <QString>
#include <QStringList>

namespace quorvo {

// The list format of ExtensionsList, FoldersList, AppsNotToStore, WorkingFolders and Groups.
// Items holding a blank, a control character, a double quote or a comma are quoted, so a
// written list always reads back as the same list.
QString listToCommaText(const QStringList &list);
// Unquoted items end at any character up to code 32 as well as at ",": "a b,c" is three
// items. Text after a NUL character is not read.
QStringList commaTextToList(const QString &text);

} // namespace quorvo
