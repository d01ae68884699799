#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace quorvo {

class SettingsStore;

// Every setting the program reads or writes, declared once with its section, name and the
// default that all readers pass. A key whose default depends on the screen or the folders
// carries a placeholder here; its readers pass the computed default to the three-argument
// readSetting.
struct BoolKey
{
    const char *section;
    const char *name;
    bool def;
};
struct IntKey
{
    const char *section;
    const char *name;
    int def;
};
struct StringKey
{
    const char *section;
    const char *name;
    const char *def;
};

namespace sections {
inline constexpr const char *GeneralSettings = "General Settings";
inline constexpr const char *Email = "Email";
inline constexpr const char *ApplicationPosition = "Application Position";
} // namespace sections

namespace keys {

using sections::GeneralSettings;

// Capture.
inline constexpr BoolKey VelmoraActive{GeneralSettings, "VelmoraActive", true};
inline constexpr BoolKey ClipboardAsSource{GeneralSettings, "ClipboardAsSource", true};
inline constexpr BoolKey ShellAsSource{GeneralSettings, "ShellAsSource", false};
inline constexpr BoolKey CopyText{GeneralSettings, "CopyText", true};
inline constexpr BoolKey CopyEmails{GeneralSettings, "CopyEmails", true};
inline constexpr BoolKey CopyURLs{GeneralSettings, "CopyURLs", true};
inline constexpr BoolKey CopyHTML{GeneralSettings, "CopyHTML", true};
inline constexpr IntKey HTMLStore{GeneralSettings, "HTMLStore", 0}; // 0 HTML, 1 TEXT, 2 Both
inline constexpr BoolKey CopyRTF{GeneralSettings, "CopyRTF", true};
inline constexpr BoolKey CopyGraphics{GeneralSettings, "CopyGraphics", true};
// 0 Ask, 1 Image, 2 File.
inline constexpr IntKey GraphicsStore{GeneralSettings, "GraphicsStore", 0};
inline constexpr BoolKey CopyFiles{GeneralSettings, "CopyFiles", true};
inline constexpr BoolKey CopyFolders{GeneralSettings, "CopyFolders", true};
inline constexpr IntKey FileSize{GeneralSettings, "FileSize", 0};     // KB, 0 = no limit
inline constexpr IntKey FolderSize{GeneralSettings, "FolderSize", 0}; // KB, 0 = no limit
inline constexpr IntKey WarnLimit{GeneralSettings, "WarnLimit", 10};  // MB
// The largest clipboard copy read at all (a 4K screenshot is about 30 MB, a long document a
// few MB); larger ones are refused out loud. MB, 0 = no limit.
inline constexpr IntKey LargestCopy{GeneralSettings, "LargestCopy", 256};
// Copies that a password manager marks as secret are left out unless the user wants them.
inline constexpr BoolKey KeepConcealedCopies{GeneralSettings, "KeepConcealedCopies", false};
inline constexpr IntKey FileVersionsToKeep{GeneralSettings, "FileVersionsToKeep", 1};
inline constexpr StringKey AppsNotToStore{GeneralSettings, "AppsNotToStore", ""}; // comma text
inline constexpr BoolKey PlaySound{GeneralSettings, "PlaySound", false};
inline constexpr StringKey SoundFile{GeneralSettings, "SoundFile", ""}; // name in SettingsFolder
inline constexpr BoolKey ZipFolder{GeneralSettings, "ZipFolder", false};

// Limits and data folders.
inline constexpr IntKey LimitItems{GeneralSettings, "LimitItems", 0};
inline constexpr IntKey LimitKB{GeneralSettings, "LimitKB", 0};
inline constexpr IntKey OlderThanDays{GeneralSettings, "OlderThanDays", 0};
// Comma text. Computed default: one item, the local data folder (written in double quotes).
inline constexpr StringKey WorkingFolders{GeneralSettings, "WorkingFolders", ""};
// Computed default: the local data folder. Only the local settings file's value counts.
inline constexpr StringKey CurrentWorkingFolder{GeneralSettings, "CurrentWorkingFolder", ""};

// Watched folders. Empty lists mean: the dialog offers defaultExtensions(), the filter uses
// DefaultSelectedExtensions and accepts any folder.
// The lists are comma texts, the selections selection strings.
inline constexpr StringKey ExtensionsList{GeneralSettings, "ExtensionsList", ""};
inline constexpr StringKey SelectedExtensions{GeneralSettings, "SelectedExtensions", ""};
inline constexpr StringKey FoldersList{GeneralSettings, "FoldersList", ""};
inline constexpr StringKey SelectedFolders{GeneralSettings, "SelectedFolders", ""};

// Quick access and window behaviour.
inline constexpr StringKey HotKey{GeneralSettings, "HotKey", "++"}; // "++": no hot key
inline constexpr BoolKey LastUsed{GeneralSettings, "LastUsed", true};
inline constexpr BoolKey MostUsed{GeneralSettings, "MostUsed", true};
inline constexpr BoolKey Favorites{GeneralSettings, "Favorites", true};
inline constexpr IntKey LastUsedCount{GeneralSettings, "LastUsedCount", 10};
inline constexpr IntKey MostUsedCount{GeneralSettings, "MostUsedCount", 10};
inline constexpr BoolKey ShowSidebar{GeneralSettings, "ShowSidebar", false};
// Computed default: screen width - sidebar width - 100.
inline constexpr IntKey SidebarLocation{GeneralSettings, "SidebarLocation", 0};
inline constexpr IntKey SidebarTransparency{GeneralSettings, "SidebarTransparency", 200};
inline constexpr BoolKey SidebarShowIcons{GeneralSettings, "SidebarShowIcons", true};
// 0 copy to the clipboard, 1 open or edit.
inline constexpr IntKey DoubleClickOption{GeneralSettings, "DoubleClickOption", 0};
// Off: a link's preview waits for "Load page" before anything is asked of the network.
inline constexpr BoolKey LoadLinkPages{GeneralSettings, "LoadLinkPages", true};
inline constexpr BoolKey ShowTaskbarEntry{GeneralSettings, "ShowTaskbarEntry", true};
inline constexpr BoolKey StartMinimize{GeneralSettings, "StartMinimize", false};
inline constexpr BoolKey MinimizeX{GeneralSettings, "MinimizeX", false};
// The user has been told once that the close button leaves Quorvo in the notification area.
inline constexpr BoolKey HiddenToTrayTold{GeneralSettings, "HiddenToTrayTold", false};
inline constexpr BoolKey ConfirmExit{GeneralSettings, "ConfirmExit", false};
inline constexpr BoolKey Aero{GeneralSettings, "Aero", true};
inline constexpr BoolKey StartWizard{GeneralSettings, "StartWizard", true};
// What leaving an edited preview does: 0 asks Save / Discard / Cancel, 1 saves.
inline constexpr IntKey LeaveEditOption{GeneralSettings, "LeaveEditOption", 0};
// The newest items the tray menu lists to copy back; 0 lists none.
inline constexpr IntKey TrayRecentCount{GeneralSettings, "TrayRecentCount", 5};
inline constexpr StringKey UserName{GeneralSettings, "UserName", ""};

// Views, language and online services.
inline constexpr IntKey ActiveLevel{GeneralSettings, "ActiveLevel", 2}; // 1 Research, 2 Default
inline constexpr IntKey Layout{GeneralSettings, "Layout", 0};           // 0 horizontal, 1 vertical
inline constexpr IntKey MainSplitterHorizontal{GeneralSettings, "Main Splitter Horizontal", 450};
inline constexpr IntKey MainSplitterVertical{GeneralSettings, "Main Splitter Vertical", 450};
inline constexpr StringKey DateFormat{GeneralSettings, "DateFormat", "dd/mm/yyyy"};
inline constexpr StringKey TimeFormat{GeneralSettings, "TimeFormat", "hh:nn"};
inline constexpr IntKey ClippedTextSize{GeneralSettings, "ClippedTextSize", 10};
inline constexpr StringKey Groups{GeneralSettings, "Groups", ""}; // comma text
inline constexpr StringKey Language{GeneralSettings, "Language", "English"};
inline constexpr BoolKey CheckVersionStartup{GeneralSettings, "CheckVersionStartup", false};
inline constexpr StringKey AccessToken{GeneralSettings, "AccessToken", ""};
inline constexpr StringKey AccessTokenExpiration{GeneralSettings, "AccessTokenExpiration", ""};

// Outgoing mail.
// The sender's display name. When the key is ABSENT the mail sender uses "Sent By Quorvo"
// (read with that as the default); a present empty value gives an empty name.
inline constexpr StringKey Name{sections::Email, "Name", ""};
inline constexpr StringKey Email{sections::Email, "Email", ""};
inline constexpr StringKey Pass{sections::Email, "Pass", ""};
inline constexpr StringKey Server{sections::Email, "Server", ""};
inline constexpr IntKey Port{sections::Email, "Port", 25};
inline constexpr BoolKey SSL{sections::Email, "SSL", false};

// Main window position.
inline constexpr BoolKey Maximized{sections::ApplicationPosition, "Maximized", false};
inline constexpr IntKey Width{sections::ApplicationPosition, "Width", 1000};
inline constexpr IntKey Height{sections::ApplicationPosition, "Height", 720};
// Computed defaults: (screen size - window size) / 2, rounded.
inline constexpr IntKey Left{sections::ApplicationPosition, "Left", 0};
inline constexpr IntKey Top{sections::ApplicationPosition, "Top", 0};

} // namespace keys

// The extensions offered when ExtensionsList is empty, in sorted order.
inline constexpr std::array<const char *, 41> DefaultExtensions{
    ".3ds",  ".asm",  ".asp",   ".aspx", ".bas", ".bmp", ".c",    ".cls", ".cpp", ".css",  ".dfm",
    ".doc",  ".docx", ".dwf",   ".dwg",  ".dwt", ".dxf", ".frm",  ".gif", ".htm", ".html", ".ini",
    ".jpeg", ".jpg",  ".js",    ".jsp",  ".pas", ".php", ".pl",   ".png", ".ppt", ".pptx", ".py",
    ".rb",   ".shtm", ".shtml", ".txt",  ".wmf", ".xls", ".xlsx", ".xml"};
QStringList defaultExtensions();

// The selection string of DefaultExtensions, all ticked; the watched-file filter uses it
// while SelectedExtensions is empty.
inline constexpr const char *DefaultSelectedExtensions =
    ";4:.3ds4:.asm4:.asp5:.aspx4:.bas4:.bmp2:.c4:.cls4:.cpp4:.css4:.dfm4:.doc5:.docx4:.dwf"
    "4:.dwg4:.dwt4:.dxf4:.frm4:.gif4:.htm5:.html4:.ini5:.jpeg4:.jpg3:.js4:.jsp4:.pas4:.php"
    "3:.pl4:.png4:.ppt5:.pptx3:.py3:.rb5:.shtm6:.shtml4:.txt4:.wmf4:.xls5:.xlsx4:.xml";

bool readSetting(const SettingsStore &store, const BoolKey &key);
int readSetting(const SettingsStore &store, const IntKey &key);
QString readSetting(const SettingsStore &store, const StringKey &key);
// For the keys whose default is computed by the caller.
bool readSetting(const SettingsStore &store, const BoolKey &key, bool def);
int readSetting(const SettingsStore &store, const IntKey &key, int def);
QString readSetting(const SettingsStore &store, const StringKey &key, const QString &def);

void writeSetting(SettingsStore &store, const BoolKey &key, bool value);
void writeSetting(SettingsStore &store, const IntKey &key, int value);
void writeSetting(SettingsStore &store, const StringKey &key, const QString &value);

} // namespace quorvo
