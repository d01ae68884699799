#pragma once

#include <QString>

namespace quorvo {

class DesktopOpener;

// Opens an item outside the program by its caption, the first that applies: a text file
// whose type has no application of its own in the plain-text application, an address in
// its handler, an e-mail address in the mail program, else the file or folder itself.
// folder is where the item's content lies. Failures are silent, as the desktop's are.
void OpenCaptionOutside(DesktopOpener &opener, const QString &folder, const QString &caption);

} // namespace quorvo
