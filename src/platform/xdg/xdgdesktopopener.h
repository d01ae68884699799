#pragma once

#include "platform/desktopopener.h"

namespace quorvo {

// The freedesktop tools: `xdg-open` for paths and addresses, `xdg-mime` for the default
// application of a MIME type, `gio launch` to start that application's desktop entry on a
// file. Arguments go to the programs as they are, never through a shell.
class XdgDesktopOpener final : public DesktopOpener
{
public:
    bool openPath(const QString &path) override;
    bool openAddress(const QString &address) override;
    bool openAsPlainText(const QString &path) override;
    bool hasOpenCommand(const QString &extension) override;

    // The desktop entry id (e.g. "org.gnome.TextEditor.desktop") that xdg-mime names as the
    // default for the MIME type; empty when there is none.
    static QString defaultApplication(const QString &mimeType);
};

} // namespace quorvo
