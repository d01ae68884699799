#pragma once

#include "core/cipher.h"
#include "repository/appstate.h"
#include "repository/repositoryfile.h"

#include <QDir>

namespace quorvo::bench {

// The data folder of a program started by a benchmark: settings for an unattended start and,
// when asked, storedItems texts already in the repository.
inline void writeUnattendedHome(const QString &dataFolder, int storedItems)
{
    const QString settings = QDir(dataFolder).filePath(QStringLiteral("VelmoraSettings/"));
    QDir().mkpath(settings);
    SaveStringsEnciphered({"[General Settings]", "StartWizard=0", "CheckVersionStartup=0"},
                          settings + "VelmoraSettings.stm");
    if (storedItems == 0)
        return;
    AppState state;
    state.folders.setDataFolder(dataFolder);
    state.cdsClipboardData.setAfterPostEnabled(false);
    for (int i = 0; i < storedItems; ++i) {
        ItemRecord r;
        r.TheContent = QStringLiteral("stored item %1 with some words of text\r\n").arg(i);
        r.Caption = r.TheContent.trimmed();
        r.LastUsed = 45000 + i / 100.0;
        state.cdsClipboardData.Append(r);
    }
    SaveRepository(state, state.cdsClipboardData);
}

} // namespace quorvo::bench
