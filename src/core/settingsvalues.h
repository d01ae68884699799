#pragma once

#include "core/hotkeystring.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quorvo {

struct CoreContext;
class SettingsStore;

// One entry of a check list (watched extensions and folders).
struct CheckEntry
{
    QString text;
    bool ticked = false;

    bool operator==(const CheckEntry &) const = default;
};

// Everything the settings dialog edits, as the dialog shows it. Loaded in one go when the
// dialog opens and written back in one go by OK, so the dialog itself holds no logic of
// the settings file.
struct SettingsValues
{
    // "Email" section.
    QString emailName, email, pass, server;
    int port = 25;
    bool ssl = false;

    QString dateFormat, timeFormat;
    bool clipboardAsSource = true, shellAsSource = false;
    QList<CheckEntry> extensions; // in the list's sorted order
    QList<CheckEntry> folders;
    HotKeyFields hotKey;
    bool lastUsed = true, mostUsed = true, favorites = true;
    int lastUsedCount = 10, mostUsedCount = 10;
    int trayRecentCount = 5;
    int leaveEditOption = 0;
    bool zipFolder = false;
    bool showSidebar = false;
    bool copyText = true, copyEmails = true, copyURLs = true, copyHTML = true, copyRTF = true,
         copyGraphics = true, copyFiles = true, copyFolders = true;
    int fileSize = 0, folderSize = 0;
    int htmlStore = 0, graphicsStore = 0;
    bool checkVersionStartup = false;
    bool playSound = false;
    QString soundFile; // a bare name in SettingsFolder, or a chosen path
    int doubleClickOption = 0, layout = 0;
    int limitItems = 0, limitKB = 0, olderThanDays = 0, fileVersionsToKeep = 1;
    bool aero = true, startMinimize = false, startWizard = true, showTaskbarEntry = false;
    int sidebarTransparency = 200;
    bool sidebarShowIcons = true;
    bool confirmExit = false;
    QString userName;
    bool minimizeX = false;
    int clippedTextSize = 10;
    QStringList appsNotToStore; // one program per line
    int warnLimit = 10;
    int largestCopy = 256;
    bool keepConcealedCopies = false;
    bool loadLinkPages = true;
    QStringList workingFolders; // entry 0 is always the local data folder
    QString currentFolder;
    QString accessTokenExpiration; // shown only

    bool operator==(const SettingsValues &) const = default;
};

// The dialog's view of ctx.Settings, with the defaults of the settings keys.
SettingsValues LoadSettingsValues(const CoreContext &ctx);

// Writes every key the dialog edits into store, in the dialog's order. CurrentWorkingFolder
// and SoundFile have rules of their own (SaveWorkingFolder, StoreSoundFile).
void WriteSettingsValues(SettingsStore &store, const SettingsValues &values);

// CurrentWorkingFolder belongs to the local settings file: while another data folder is in
// use it is written there (and that file saved), otherwise into ctx.Settings. A folder that
// no longer exists is replaced by DataFolder first. False when the local file could not be
// written.
bool SaveWorkingFolder(CoreContext &ctx, const QString &currentFolder);

// The sound file on OK: a chosen path is copied into SettingsFolder (the earlier .mp3 and
// .wav files there are removed first) and stored by name; a name that names no file turns
// the sound off. False when the copy failed.
bool StoreSoundFile(CoreContext &ctx, const QString &fieldText);

// The extension a user typed as the list keeps it: with a leading ".", in lower case.
QString NormalizeExtension(const QString &text);
// Adds text ticked, in sorted place, unless an entry of that text exists. False when it
// was there already or empty.
bool AddCheckEntry(QList<CheckEntry> &list, const QString &text);

// The hot-key boxes' rules: two equal modifiers empty the second; without any modifier
// there is no key.
HotKeyFields ApplyHotKeyRules(HotKeyFields fields);

// The range a numeric field of the dialog accepts.
struct ValueRange
{
    int minimum;
    int maximum;
};
inline constexpr ValueRange UnlimitedRange{0, 999999999};

} // namespace quorvo
