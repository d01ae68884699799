#pragma once

// A settings fixture with a value other than the default for every key the settings dialog
// edits, in the stored form.
#include "core/settingsstore.h"

#include <QFile>

namespace quorvo::test {

struct KeyValue
{
    const char *section;
    const char *key;
    const char *value;
};

inline const KeyValue EveryKey[] = {
    {"Email", "Name", "Ann Example"},
    {"Email", "Email", "ann@example.org"},
    {"Email", "Pass", "s3cret"},
    {"Email", "Server", "smtp.example.org"},
    {"Email", "Port", "465"},
    {"Email", "SSL", "1"},
    {"General Settings", "DateFormat", "yyyy-mm-dd"},
    {"General Settings", "TimeFormat", "h:nn ampm"},
    {"General Settings", "ClipboardAsSource", "0"},
    {"General Settings", "ShellAsSource", "1"},
    {"General Settings", "SelectedExtensions", ";4:.txt"},
    {"General Settings", "ExtensionsList", ".md,.txt"},
    {"General Settings", "SelectedFolders", ";9:/home/ann"},
    {"General Settings", "FoldersList", "/home/ann,/srv"},
    {"General Settings", "HotKey", "CTRL+ALT+F5"},
    {"General Settings", "LastUsed", "0"},
    {"General Settings", "MostUsed", "0"},
    {"General Settings", "Favorites", "0"},
    {"General Settings", "LastUsedCount", "7"},
    {"General Settings", "MostUsedCount", "25"},
    {"General Settings", "TrayRecentCount", "9"},
    {"General Settings", "LeaveEditOption", "1"},
    {"General Settings", "ZipFolder", "1"},
    {"General Settings", "ShowSidebar", "1"},
    {"General Settings", "CopyText", "0"},
    {"General Settings", "CopyEmails", "0"},
    {"General Settings", "CopyURLs", "0"},
    {"General Settings", "CopyHTML", "0"},
    {"General Settings", "CopyRTF", "0"},
    {"General Settings", "CopyGraphics", "0"},
    {"General Settings", "CopyFiles", "0"},
    {"General Settings", "CopyFolders", "0"},
    {"General Settings", "FileSize", "300"},
    {"General Settings", "FolderSize", "4000"},
    {"General Settings", "HTMLStore", "2"},
    {"General Settings", "GraphicsStore", "1"},
    {"General Settings", "CheckVersionStartup", "1"},
    {"General Settings", "PlaySound", "1"},
    {"General Settings", "DoubleClickOption", "1"},
    {"General Settings", "Layout", "1"},
    {"General Settings", "LimitItems", "500"},
    {"General Settings", "LimitKB", "999999999"},
    {"General Settings", "OlderThanDays", "30"},
    {"General Settings", "FileVersionsToKeep", "50"},
    {"General Settings", "Aero", "0"},
    {"General Settings", "StartMinimize", "1"},
    {"General Settings", "StartWizard", "0"},
    {"General Settings", "ShowTaskbarEntry", "1"},
    {"General Settings", "SidebarTransparency", "0"},
    {"General Settings", "SidebarShowIcons", "0"},
    {"General Settings", "ConfirmExit", "1"},
    {"General Settings", "UserName", "Ann"},
    {"General Settings", "MinimizeX", "1"},
    {"General Settings", "ClippedTextSize", "76"},
    {"General Settings", "AppsNotToStore", "keepassxc,\"my app\""},
    {"General Settings", "WarnLimit", "0"},
    {"General Settings", "LargestCopy", "64"},
    {"General Settings", "KeepConcealedCopies", "1"},
    {"General Settings", "LoadLinkPages", "0"},
    {"General Settings", "SoundFile", "ding.wav"},
};

// Writes EveryKey into store, with the sound file it names in settingsFolder (a sound whose
// file has gone is turned off when the dialog opens).
inline bool writeEveryKey(SettingsStore &store, const QString &settingsFolder)
{
    for (const KeyValue &kv : EveryKey)
        store.WriteString(QString::fromLatin1(kv.section), QString::fromLatin1(kv.key),
                          QString::fromUtf8(kv.value));
    QFile sound(settingsFolder + QStringLiteral("ding.wav"));
    return sound.open(QIODevice::WriteOnly) && sound.write("RIFF") == 4;
}

} // namespace quorvo::test
