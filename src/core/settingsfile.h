#pragma once

#include <QString>

namespace quorvo {

struct CoreContext;
struct Folders;
class SettingsStore;

// The settings file's name in a settings folder.
inline constexpr const char *SettingsFileName = "VelmoraSettings.stm";

// Replaces store's contents with the enciphered settings file at path. A missing file is a
// first start: the store ends up empty. A file that exists but cannot be read leaves the
// store as it was and returns false with *error set; damaged contents are not an error.
bool LoadSettings(const QString &path, SettingsStore &store, QString *error = nullptr);

// Writes store (default *ctx.Settings) to folder (default SettingsFolder) + the settings
// file name, replacing the file atomically. A failure is shown to the user once and is
// otherwise ignored: the store keeps its values and the caller carries on (the settings
// dialog, which stays open then, looks at the result).
bool SaveSettings(CoreContext &ctx, const QString &folder = QString(),
                  const SettingsStore *store = nullptr);

// The data folder in use according to the local settings file, or the local data folder
// when none is set or the folder named there does not exist.
QString ReadCurrentWorkingFolder(const Folders &folders);

// The local settings file, whatever DataFolder is at the moment.
QString localSettingsFilePath(const Folders &folders);

} // namespace quorvo
