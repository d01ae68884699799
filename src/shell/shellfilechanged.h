#pragma once

#include <QString>
#include <QStringList>

namespace quorvo {

struct AppState;
struct CaptureContext;
class SettingsStore;
class TSHChangeNotify;

// The tests a path from the change notifier must pass before it is kept: capture active,
// shell watching on, not in one of the program's own folders, an existing file outside the
// recycle bin, in a ticked folder (when any is ticked) and with a ticked extension.
bool ShellFileWatched(const AppState &state, bool active, const QString &path);

// A file created, written or renamed: kept as an item or a new version when it passes
// ShellFileWatched, then the sound, the views and the quick lists follow. True when kept.
bool ShellFileChanged(CaptureContext &ctx, const QString &path);

// Assigns the main window's three handlers to cn: cnCreate and cnUpdateItem hand their
// path to ShellFileChanged, cnRenameItem the new path.
void AssignShellHandlers(TSHChangeNotify &cn, CaptureContext &ctx);

// The ticked watched folders, in list order (each ending with "/").
QStringList TickedFolders(const SettingsStore &settings);

} // namespace quorvo
