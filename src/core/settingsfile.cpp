#include "core/settingsfile.h"

#include "core/cipher.h"
#include "core/corecontext.h"
#include "core/settingkeys.h"
#include "core/translation.h"
#include "general/filewrite.h"

#include <QFileInfo>

namespace quorvo {

bool LoadSettings(const QString &path, SettingsStore &store, QString *error)
{
    QStringList lines;
    if (!LoadStringsEnciphered(lines, path, error))
        return false;
    store.setLines(lines);
    return true;
}

bool SaveSettings(CoreContext &ctx, const QString &folder, const SettingsStore *store)
{
    if (!store)
        store = ctx.Settings.get();
    if (!store)
        return true; // after shutdown has destroyed Settings there is nothing left to keep
    const QString dir =
        folder.isEmpty() ? ctx.folders.SettingsFolder : withTrailingSeparator(folder);
    QString error;
    if (SaveStringsEnciphered(store->lines(), dir + QLatin1String(SettingsFileName), &error))
        return true;
    if (ctx.prompter) {
        ctx.prompter->messageBox(
            Translate(ctx, QStringLiteral("Failed. Try running Quorvo \"as administrator\"\r\n") +
                               error),
            MessageButtons::Ok, MessageKind::Error);
    }
    return false;
}

QString localSettingsFilePath(const Folders &folders)
{
    return folders.LocalDataFolder + QStringLiteral("VelmoraSettings/") +
           QLatin1String(SettingsFileName);
}

QString ReadCurrentWorkingFolder(const Folders &folders)
{
    SettingsStore local;
    LoadSettings(localSettingsFilePath(folders), local);
    const QString path = readSetting(local, keys::CurrentWorkingFolder, folders.LocalDataFolder);
    return QFileInfo(path).isDir() ? path : folders.LocalDataFolder;
}

} // namespace quorvo
