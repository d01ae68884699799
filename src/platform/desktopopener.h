#pragma once

#include <QString>

namespace quorvo {

// The desktop's "open" action and its file-type registry. Opening never waits for the
// application and never reports whether it managed to show anything; false only says that
// nothing could be started.
class DesktopOpener
{
public:
    virtual ~DesktopOpener() = default;
    // A local file in its associated application, a folder in the file manager.
    virtual bool openPath(const QString &path) = 0;
    // An address with its scheme's handler ("https://…", "mailto:…").
    virtual bool openAddress(const QString &address) = 0;
    // A file in the desktop's default application for plain text, whatever its own type.
    virtual bool openAsPlainText(const QString &path) = 0;
    // Whether the registry names an application that opens files with this extension
    // (without its dot).
    virtual bool hasOpenCommand(const QString &extension) = 0;
};

} // namespace quorvo
