#pragma once

#include <QString>

namespace quorvo {

// The outcome of a change of the start-up entry; error says what went wrong (untranslated
// system text) when ok is false and something failed on the way.
struct AutostartResult
{
    bool ok = false;
    QString error;
};

// The session's start-up entry: the XDG autostart file quorvo.desktop in
// $XDG_CONFIG_HOME/autostart/. queryOnly: whether the entry exists and starts programPath.
// Otherwise enable writes it (creating the folder) and disable removes it; removing an entry
// that is not there gives false without an error.
AutostartResult SetStartWithWindows(bool enable, bool queryOnly, const QString &programPath);

// $XDG_CONFIG_HOME/autostart/quorvo.desktop (default ~/.config/autostart/).
QString AutostartEntryPath();

// A launcher of programPath on the desktop folder that `xdg-user-dir DESKTOP` names,
// called after the program's file name ("quorvo.desktop"). An existing one is left alone
// (false); false too when it cannot be written.
bool CreateDesktopShortcut(const QString &programPath);

// The entry of programPath in the desktop's application menu: the desktop entry
// org.quorvo.Quorvo.desktop in $XDG_DATA_HOME/applications/ (default
// ~/.local/share/applications/), which stands in for an installed one of the same name.
// Written anew each time, so it starts this very program. False when it cannot be written.
bool CreateMenuEntry(const QString &programPath);

// $XDG_DATA_HOME/applications/org.quorvo.Quorvo.desktop.
QString MenuEntryPath();

// The desktop folder as `xdg-user-dir DESKTOP` names it; Qt's guess when the tool is missing.
QString DesktopFolder();

// programPath as one argument of a desktop entry's Exec line (quoted and escaped where the
// entry format asks for it).
QString DesktopExecArgument(const QString &programPath);

} // namespace quorvo
