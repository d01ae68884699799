#pragma once

#include "repository/opresult.h"

#include <QString>
#include <QStringList>

namespace quorvo {

struct CaptureContext;

struct KeepResult
{
    OpResult result;          // a copy or zip failure; the path was not kept
    bool kept = false;        // stored as an item or a version, found as the program's own
                              // copy, or vanished
    bool itemCurrent = false; // the row of the item concerned is current
};

// Keeps a file or folder: refusals by the settings and limits, the size question, a new
// item with a copy in DataFolder, a new version of the same file from the same folder (none
// when its content is the one stored), or a numbered copy when another source has the name. Under
// zip storage an update keeps the zipped form: the new content replaces the archive's entry and the
// previous content becomes version 0.
KeepResult KeepFileOrFolder(CaptureContext &ctx, const QString &path);

// Shifts the kept versions of itemName in VersionsFolder ("0;" the newest) and keeps the
// stored content before an update as "0;" + itemName, so that with FileVersionsToKeep K at
// most K - 1 versions remain; with K below 2 removes them all.
OpResult KeepVersion(CaptureContext &ctx, const QString &itemName);

// Files dropped on the main window: each is kept; the item of the last one is marked used.
OpResult WMDropFiles(CaptureContext &ctx, const QStringList &paths);

} // namespace quorvo
