#include "core/settingsvalues.h"

#include "core/commatext.h"
#include "core/corecontext.h"
#include "core/selectionstring.h"
#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "general/filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace quorvo {

namespace {

// The check lists are sorted as a user reads them, without regard to letter case.
void sortEntries(QList<CheckEntry> &list)
{
    std::stable_sort(list.begin(), list.end(), [](const CheckEntry &a, const CheckEntry &b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
}

QList<CheckEntry> loadCheckList(const QStringList &entries, const QString &selection)
{
    QList<CheckEntry> list;
    for (const QString &text : entries)
        list.append({text, false});
    sortEntries(list);
    if (!selection.isEmpty()) {
        QStringList texts;
        for (const CheckEntry &e : list)
            texts.append(e.text);
        const QList<Qt::CheckState> states = selectionStates(selection, texts);
        for (qsizetype i = 0; i < list.size() && i < states.size(); ++i)
            list[i].ticked = states[i] == Qt::Checked;
    }
    return list;
}

void writeCheckList(SettingsStore &store, const StringKey &selectionKey, const StringKey &listKey,
                    const QList<CheckEntry> &list)
{
    QStringList entries, ticked;
    for (const CheckEntry &e : list) {
        entries.append(e.text);
        if (e.ticked)
            ticked.append(e.text);
    }
    writeSetting(store, selectionKey, selectionString(ticked));
    writeSetting(store, listKey, listToCommaText(entries));
}

bool isBareName(const QString &text)
{
    return !text.contains(QLatin1Char('/'));
}

} // namespace

SettingsValues LoadSettingsValues(const CoreContext &ctx)
{
    const SettingsStore &s = *ctx.Settings;
    SettingsValues v;
    v.emailName = readSetting(s, keys::Name);
    v.email = readSetting(s, keys::Email);
    v.pass = readSetting(s, keys::Pass);
    v.server = readSetting(s, keys::Server);
    v.port = readSetting(s, keys::Port);
    v.ssl = readSetting(s, keys::SSL);
    v.dateFormat = readSetting(s, keys::DateFormat);
    v.timeFormat = readSetting(s, keys::TimeFormat);
    v.clipboardAsSource = readSetting(s, keys::ClipboardAsSource);
    v.shellAsSource = readSetting(s, keys::ShellAsSource);

    const QString extensions = readSetting(s, keys::ExtensionsList);
    if (extensions.isEmpty()) {
        for (const QString &e : defaultExtensions())
            v.extensions.append({e, true});
    } else {
        v.extensions =
            loadCheckList(commaTextToList(extensions), readSetting(s, keys::SelectedExtensions));
    }
    v.folders = loadCheckList(commaTextToList(readSetting(s, keys::FoldersList)),
                              readSetting(s, keys::SelectedFolders));

    v.hotKey = splitHotKeyString(readSetting(s, keys::HotKey));
    v.lastUsed = readSetting(s, keys::LastUsed);
    v.mostUsed = readSetting(s, keys::MostUsed);
    v.favorites = readSetting(s, keys::Favorites);
    v.lastUsedCount = readSetting(s, keys::LastUsedCount);
    v.mostUsedCount = readSetting(s, keys::MostUsedCount);
    v.trayRecentCount = readSetting(s, keys::TrayRecentCount);
    v.leaveEditOption = readSetting(s, keys::LeaveEditOption);
    v.zipFolder = readSetting(s, keys::ZipFolder);
    v.showSidebar = readSetting(s, keys::ShowSidebar);
    v.copyText = readSetting(s, keys::CopyText);
    v.copyEmails = readSetting(s, keys::CopyEmails);
    v.copyURLs = readSetting(s, keys::CopyURLs);
    v.copyHTML = readSetting(s, keys::CopyHTML);
    v.copyRTF = readSetting(s, keys::CopyRTF);
    v.copyGraphics = readSetting(s, keys::CopyGraphics);
    v.copyFiles = readSetting(s, keys::CopyFiles);
    v.copyFolders = readSetting(s, keys::CopyFolders);
    v.fileSize = readSetting(s, keys::FileSize);
    v.folderSize = readSetting(s, keys::FolderSize);
    v.htmlStore = readSetting(s, keys::HTMLStore);
    v.graphicsStore = readSetting(s, keys::GraphicsStore);
    v.checkVersionStartup = readSetting(s, keys::CheckVersionStartup);
    v.doubleClickOption = readSetting(s, keys::DoubleClickOption);
    v.layout = readSetting(s, keys::Layout);
    v.limitItems = readSetting(s, keys::LimitItems);
    v.limitKB = readSetting(s, keys::LimitKB);
    v.olderThanDays = readSetting(s, keys::OlderThanDays);
    v.fileVersionsToKeep = readSetting(s, keys::FileVersionsToKeep);
    v.aero = readSetting(s, keys::Aero);
    v.startMinimize = readSetting(s, keys::StartMinimize);
    v.startWizard = readSetting(s, keys::StartWizard);
    v.showTaskbarEntry = readSetting(s, keys::ShowTaskbarEntry);
    v.sidebarTransparency = readSetting(s, keys::SidebarTransparency);
    v.sidebarShowIcons = readSetting(s, keys::SidebarShowIcons);
    v.confirmExit = readSetting(s, keys::ConfirmExit);
    v.userName = readSetting(s, keys::UserName);
    v.minimizeX = readSetting(s, keys::MinimizeX);
    v.clippedTextSize = readSetting(s, keys::ClippedTextSize);
    v.appsNotToStore = commaTextToList(readSetting(s, keys::AppsNotToStore));
    v.warnLimit = readSetting(s, keys::WarnLimit);
    v.largestCopy = readSetting(s, keys::LargestCopy);
    v.keepConcealedCopies = readSetting(s, keys::KeepConcealedCopies);
    v.loadLinkPages = readSetting(s, keys::LoadLinkPages);
    v.accessTokenExpiration = readSetting(s, keys::AccessTokenExpiration);

    // A sound whose file has gone is off.
    v.playSound = readSetting(s, keys::PlaySound);
    v.soundFile = readSetting(s, keys::SoundFile);
    if (v.soundFile.isEmpty() || !QFileInfo(ctx.folders.SettingsFolder + v.soundFile).isFile()) {
        v.playSound = false;
        v.soundFile.clear();
    }

    const QString local = ctx.folders.LocalDataFolder;
    v.workingFolders = commaTextToList(
        readSetting(s, keys::WorkingFolders, QLatin1Char('"') + local + QLatin1Char('"')));
    if (v.workingFolders.isEmpty())
        v.workingFolders.append(local);
    else
        v.workingFolders[0] = local;
    v.currentFolder = ReadCurrentWorkingFolder(ctx.folders);
    return v;
}

void WriteSettingsValues(SettingsStore &store, const SettingsValues &v)
{
    writeSetting(store, keys::Name, v.emailName);
    writeSetting(store, keys::Email, v.email);
    writeSetting(store, keys::Pass, v.pass);
    writeSetting(store, keys::Server, v.server);
    writeSetting(store, keys::Port, v.port);
    writeSetting(store, keys::SSL, v.ssl);
    writeSetting(store, keys::DateFormat, v.dateFormat);
    writeSetting(store, keys::TimeFormat, v.timeFormat);
    writeSetting(store, keys::ClipboardAsSource, v.clipboardAsSource);
    writeSetting(store, keys::ShellAsSource, v.shellAsSource);
    writeCheckList(store, keys::SelectedExtensions, keys::ExtensionsList, v.extensions);
    writeCheckList(store, keys::SelectedFolders, keys::FoldersList, v.folders);
    writeSetting(store, keys::HotKey, hotKeyString(v.hotKey));
    writeSetting(store, keys::LastUsed, v.lastUsed);
    writeSetting(store, keys::MostUsed, v.mostUsed);
    writeSetting(store, keys::Favorites, v.favorites);
    writeSetting(store, keys::LastUsedCount, v.lastUsedCount);
    writeSetting(store, keys::MostUsedCount, v.mostUsedCount);
    writeSetting(store, keys::TrayRecentCount, v.trayRecentCount);
    writeSetting(store, keys::LeaveEditOption, v.leaveEditOption);
    writeSetting(store, keys::ZipFolder, v.zipFolder);
    writeSetting(store, keys::ShowSidebar, v.showSidebar);
    writeSetting(store, keys::CopyText, v.copyText);
    writeSetting(store, keys::CopyEmails, v.copyEmails);
    writeSetting(store, keys::CopyURLs, v.copyURLs);
    writeSetting(store, keys::CopyHTML, v.copyHTML);
    writeSetting(store, keys::CopyRTF, v.copyRTF);
    writeSetting(store, keys::CopyGraphics, v.copyGraphics);
    writeSetting(store, keys::CopyFiles, v.copyFiles);
    writeSetting(store, keys::CopyFolders, v.copyFolders);
    writeSetting(store, keys::FileSize, v.fileSize);
    writeSetting(store, keys::FolderSize, v.folderSize);
    writeSetting(store, keys::HTMLStore, v.htmlStore);
    writeSetting(store, keys::GraphicsStore, v.graphicsStore);
    writeSetting(store, keys::CheckVersionStartup, v.checkVersionStartup);
    writeSetting(store, keys::PlaySound, v.playSound);
    writeSetting(store, keys::DoubleClickOption, v.doubleClickOption);
    writeSetting(store, keys::Layout, v.layout);
    writeSetting(store, keys::LimitItems, v.limitItems);
    writeSetting(store, keys::LimitKB, v.limitKB);
    writeSetting(store, keys::OlderThanDays, v.olderThanDays);
    writeSetting(store, keys::FileVersionsToKeep, v.fileVersionsToKeep);
    writeSetting(store, keys::Aero, v.aero);
    writeSetting(store, keys::StartMinimize, v.startMinimize);
    writeSetting(store, keys::StartWizard, v.startWizard);
    writeSetting(store, keys::ShowTaskbarEntry, v.showTaskbarEntry);
    writeSetting(store, keys::SidebarTransparency, v.sidebarTransparency);
    writeSetting(store, keys::SidebarShowIcons, v.sidebarShowIcons);
    writeSetting(store, keys::ConfirmExit, v.confirmExit);
    writeSetting(store, keys::UserName, v.userName);
    writeSetting(store, keys::MinimizeX, v.minimizeX);
    writeSetting(store, keys::ClippedTextSize, v.clippedTextSize);
    writeSetting(store, keys::AppsNotToStore, listToCommaText(v.appsNotToStore));
    writeSetting(store, keys::WarnLimit, v.warnLimit);
    writeSetting(store, keys::LargestCopy, v.largestCopy);
    writeSetting(store, keys::KeepConcealedCopies, v.keepConcealedCopies);
    writeSetting(store, keys::LoadLinkPages, v.loadLinkPages);
    writeSetting(store, keys::WorkingFolders, listToCommaText(v.workingFolders));
}

bool SaveWorkingFolder(CoreContext &ctx, const QString &currentFolder)
{
    const QString folder =
        QFileInfo(currentFolder).isDir() ? currentFolder : ctx.folders.DataFolder;
    if (ctx.folders.LocalDataFolder == ctx.folders.DataFolder) {
        writeSetting(*ctx.Settings, keys::CurrentWorkingFolder, folder);
        return true;
    }
    SettingsStore local;
    if (!LoadSettings(localSettingsFilePath(ctx.folders), local))
        return false;
    writeSetting(local, keys::CurrentWorkingFolder, folder);
    return SaveSettings(ctx, ctx.folders.LocalDataFolder + QStringLiteral("VelmoraSettings/"),
                        &local);
}

bool StoreSoundFile(CoreContext &ctx, const QString &fieldText)
{
    SettingsStore &s = *ctx.Settings;
    const QString settingsFolder = ctx.folders.SettingsFolder;
    const bool bare = isBareName(fieldText);
    const QFileInfo chosen(bare ? settingsFolder + fieldText : fieldText);
    if (fieldText.isEmpty() || !chosen.isFile()) {
        writeSetting(s, keys::SoundFile, QString());
        writeSetting(s, keys::PlaySound, false);
        return true;
    }
    if (bare)
        return true; // already the one in SettingsFolder

    // Only one sound is kept beside the settings.
    const QDir dir(settingsFolder);
    for (const QString &old : dir.entryList({QStringLiteral("*.mp3"), QStringLiteral("*.wav")},
                                            QDir::Files | QDir::Hidden)) {
        if (old != chosen.fileName() || chosen.absolutePath() + QLatin1Char('/') != settingsFolder)
            QFile::remove(dir.filePath(old));
    }
    const QString target = dir.filePath(chosen.fileName());
    if (chosen.absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
        QFile::remove(target);
        if (!QFile::copy(chosen.absoluteFilePath(), target))
            return false;
        keepToOwner(target);
    }
    writeSetting(s, keys::SoundFile, chosen.fileName());
    return true;
}

QString NormalizeExtension(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    return (trimmed.startsWith(QLatin1Char('.')) ? trimmed : QLatin1Char('.') + trimmed).toLower();
}

bool AddCheckEntry(QList<CheckEntry> &list, const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const CheckEntry &e : list) {
        if (e.text == text)
            return false;
    }
    list.append({text, true});
    sortEntries(list);
    return true;
}

HotKeyFields ApplyHotKeyRules(HotKeyFields fields)
{
    if (!fields.modifier1.isEmpty() && fields.modifier1 == fields.modifier2)
        fields.modifier2.clear();
    if (fields.modifier1.isEmpty() && fields.modifier2.isEmpty())
        fields.key.clear();
    return fields;
}

} // namespace quorvo
