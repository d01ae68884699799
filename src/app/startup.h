#pragma once

#include "online/selfupdate.h"

#include <QString>
#include <chrono>

namespace quorvo {

struct Folders;

// Creates DataFolder with its missing parents, then SettingsFolder, TempFolder,
// VersionsFolder and SettingsFolder's "unziptoclip". False only when DataFolder does not
// exist afterwards; the other folders are met by the code that uses them. A DataFolder that
// others can read or enter is made its owner's only, with a line in the log.
bool CreateDataFolders(const Folders &folders);

// The message shown when DataFolder cannot be created (before translation).
QString DataFolderErrorText();

// Removes what an update leaves in `folder`: the updater copy, after giving it `wait` to
// exit, and the downloaded new version.
void DeleteUpdateLeftovers(const QString &folder, std::chrono::milliseconds wait);

} // namespace quorvo
