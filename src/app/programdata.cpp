#include "app/programdata.h"

#include "core/folders.h"
#include "core/settingsfile.h"
#include "repository/appstate.h"
#include "repository/iconlist.h"
#include "repository/repositoryfile.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>

namespace quorvo {

namespace {

Q_LOGGING_CATEGORY(lcApp, "quorvo.app")

class BusyCursor final
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

QString settingsFileIn(const QString &settingsFolder)
{
    return settingsFolder + QLatin1String(SettingsFileName);
}

// Replaces Settings with the file's contents; a file that cannot be read keeps them.
void loadSettingsFrom(AppState &state, const QString &path)
{
    QString error;
    if (!LoadSettings(path, *state.Settings, &error))
        qCWarning(lcApp) << "Cannot read the settings file" << path << ":" << error;
}

} // namespace

ProgramDataResult LoadProgramData(AppState &state, bool reloadTable, const FolderClaim &claim)
{
    const BusyCursor busy;
    ProgramDataResult result;
    loadSettingsFrom(state, settingsFileIn(state.folders.SettingsFolder));

    // The strings are compared exactly: a working folder written differently from DataFolder
    // is switched to even when it names the same place, which reloads the same data.
    const QString working = ReadCurrentWorkingFolder(state.folders);
    if (working != state.folders.DataFolder && QFileInfo(working).isDir() &&
        QFileInfo(QDir(working).filePath(QStringLiteral("VelmoraSettings"))).isDir()) {
        Folders next = state.folders;
        next.setDataFolder(working);
        if (claim && !claim(next.SettingsFolder, &result.holder)) {
            qCWarning(lcApp) << "the working folder" << working << "is held by" << result.holder;
            result.refusedFolder = working;
            return result;
        }
        state.folders = next;
        const QString path = settingsFileIn(state.folders.SettingsFolder);
        // Without a settings file of its own the folder keeps the settings just loaded.
        if (QFileInfo::exists(path))
            loadSettingsFrom(state, path);
        result.folderChanged = true;
        reloadTable = true;
    }

    if (reloadTable) {
        // The three orders of the table are kept by the table itself as rows come and go.
        const RepositoryLoad load = LoadRepository(state, state.cdsClipboardData);
        if (!load.ok)
            qCWarning(lcApp) << "Cannot load the item table:" << load.error;
        LoadIconList(state);
    }
    result.tableReloaded = reloadTable;
    return result;
}

} // namespace quorvo
