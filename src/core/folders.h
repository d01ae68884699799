#pragma once

#include <QString>

namespace quorvo {

// The folder globals. Every path ends with '/' so that names can be appended directly.
// DataFolder starts as the local data folder ($XDG_DATA_HOME/quorvo/) and moves with the
// working folder; the other three always derive from it.
struct Folders
{
    QString AppFolder;      // folder of the running executable; never changes
    QString LocalDataFolder; // the fixed local data folder ($XDG_DATA_HOME/quorvo/)
    QString DataFolder;
    QString SettingsFolder; // DataFolder + "VelmoraSettings/"
    QString TempFolder;     // SettingsFolder + "Temp/"
    QString VersionsFolder; // SettingsFolder + "Versions/"

    // Sets DataFolder and derives the other three from it.
    void setDataFolder(const QString &dataFolder);

    // True for a path in one of the program's own folders or anywhere below them: the data
    // folder in use (its settings, temporary and versions folders included) and the local
    // data folder. What lies there is the program's work, never the user's.
    bool ownsPath(const QString &path) const;

    // The start-up values: AppFolder is appFolder, DataFolder the local data folder.
    static Folders startup(const QString &appFolder);

    // $XDG_DATA_HOME/quorvo/ (default ~/.local/share/quorvo/).
    static QString localDataFolder();
};

} // namespace quorvo
