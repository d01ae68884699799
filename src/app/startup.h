#pragma once

#include <QString>
#include <chrono>

namespace quorvo {

struct Folders;

// The file name under which the program runs as its own updater.
inline constexpr const char *UpdaterFileName = "zelup";
// The downloaded new version, before the updater has put it in place.
inline constexpr const char *NewVersionFileName = "newversion";

// Is this process the updater copy (its executable's file name, lower-cased, is "zelup")?
bool IsUpdaterProcess(const QString &executablePath);

// Creates DataFolder with its missing parents, then SettingsFolder, TempFolder,
// VersionsFolder and SettingsFolder's "unziptoclip". False only when DataFolder does not
// exist afterwards; the other folders are met by the code that uses them.
bool CreateDataFolders(const Folders &folders);

// The message shown when DataFolder cannot be created (before translation).
QString DataFolderErrorText();

// Removes the preview's work files ("playable.html", "hItem.html", "hItem1.html") that an
// earlier run left in SettingsFolder.
void DeletePreviewWorkFiles(const Folders &folders);

// Removes what an update leaves in `folder`: the updater copy, after giving it `wait` to
// exit, and the downloaded new version.
void DeleteUpdateLeftovers(const QString &folder, std::chrono::milliseconds wait);

} // namespace quorvo
