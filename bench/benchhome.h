#pragma once

#include "core/cipher.h"
#include "repository/appstate.h"
#include "repository/repositoryfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

// A state whose folders lie in dir, with the clock and the built-in pictures, for benchmarks
// that build windows in their own process.
inline void initBenchState(AppState &state, const QTemporaryDir &dir, const Clock &clock)
{
    state.folders.AppFolder = dir.filePath(QStringLiteral("app/"));
    state.folders.LocalDataFolder = dir.filePath(QStringLiteral("local/"));
    state.folders.setDataFolder(state.folders.LocalDataFolder);
    QDir().mkpath(state.folders.SettingsFolder);
    state.clock = &clock;
    state.icons.setBuiltIns();
}

// A runtime folder of the benchmark's own for the program it starts, so that the program
// neither hands its start to a Quorvo already running in the session nor is reached by one.
inline QString privateRuntimeFolder(const QString &home)
{
    const QString folder = QDir(home).filePath(QStringLiteral("runtime"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

} // namespace quorvo::bench
