#include "shell/shellfilechanged.h"

#include "capture/capturecontext.h"
#include "capture/captureview.h"
#include "capture/filecapture.h"
#include "capture/iteminserter.h"
#include "capture/textlines.h"
#include "core/commatext.h"
#include "core/selectionstring.h"
#include "core/settingkeys.h"
#include "platform/soundplayer.h"
#include "repository/appstate.h"
#include "shell/shelllog.h"
#include "shell/tshchangenotify.h"

#include <QFile>
#include <QFileInfo>

namespace quorvo {

namespace {

QString asciiLower(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(char16_t(c.unicode() + 32));
    }
    return out;
}

QString folderPart(const QString &path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString extensionOf(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : asciiLower(name.mid(dot));
}

// The desktop's trash (the home trash and the per-disk ones): a deleted file moved there is
// not a saved one.
bool inTrash(const QString &path)
{
    return path.contains(QLatin1String("/Trash/files/")) ||
           path.contains(QLatin1String("/.Trash-")) || path.contains(QLatin1String("/.Trash/"));
}

} // namespace

bool ShellFileWatched(const AppState &state, bool active, const QString &path)
{
    if (!active || !state.Settings)
        return false;
    const SettingsStore &settings = *state.Settings;
    if (!readSetting(settings, keys::ShellAsSource) || TrimControls(path).isEmpty())
        return false;
    // Below them lie the program's unpacked copies of items: each kept as an item would be
    // unpacked again for its preview, without end.
    if (state.folders.ownsPath(path))
        return false;
    const QString folder = folderPart(path);
    const QFileInfo info(path);
    if (info.isDir() || !info.isFile())
        return false;
    if (asciiLower(path).contains(QLatin1String("recycle.bin")) || inTrash(path))
        return false;
    const QString folders = readSetting(settings, keys::SelectedFolders);
    if (!folders.isEmpty() && !folders.contains(u':' + folder))
        return false;
    QString extensions = readSetting(settings, keys::SelectedExtensions);
    if (extensions.isEmpty())
        extensions = QString::fromLatin1(DefaultSelectedExtensions);
    return extensions.contains(u':' + extensionOf(path));
}

bool ShellFileChanged(CaptureContext &ctx, const QString &path)
{
    AppState &state = ctx.state;
    // Qt reaches files by UTF-8 names only; such a file is left out rather than kept under
    // a name that is not its own. The log tells that it happened, never the name.
    if (EncodePath(path) != QFile::encodeName(path)) {
        qCInfo(lcShell) << "a file whose name is not UTF-8 is not kept";
        return false;
    }
    if (!ShellFileWatched(state, ctx.view.captureActive(), path))
        return false;
    const KeepResult kept = KeepFileOrFolder(ctx, path);
    if (!kept.result) {
        // A file still being written or removed meanwhile: the next notice tries again.
        // The message names the file: it stays out of the log.
        qCWarning(lcShell) << "a changed file was not kept; its next change tries again";
        return false;
    }
    if (!kept.kept)
        return false;
    const SettingsStore &settings = *state.Settings;
    if (readSetting(settings, keys::PlaySound))
        ctx.sound.PlaySoundFile(state.folders.SettingsFolder +
                                readSetting(settings, keys::SoundFile));
    // Files are saved while the user works elsewhere, often in the list itself: its focus
    // stays where the user had it.
    ctx.view.RefreshFocusedItem();
    if (kept.itemCurrent)
        TouchCurrentItem(ctx, false);
    state.UpdateHKMenu = true;
    ctx.view.RefreshQuickLists();
    return true;
}

void AssignShellHandlers(TSHChangeNotify &cn, CaptureContext &ctx)
{
    cn.OnCreate = [&ctx](TSHChangeNotify &, quint32, const QString &path1) {
        ShellFileChanged(ctx, path1);
    };
    // The old name is of no interest: the file now lives under the new one.
    cn.OnRenameItem = [&ctx](TSHChangeNotify &, quint32, const QString &, const QString &path2) {
        ShellFileChanged(ctx, path2);
    };
    cn.OnUpdateItem = cn.OnCreate;
}

QStringList TickedFolders(const SettingsStore &settings)
{
    const QStringList entries = commaTextToList(readSetting(settings, keys::FoldersList));
    const QList<Qt::CheckState> states =
        selectionStates(readSetting(settings, keys::SelectedFolders), entries);
    QStringList ticked;
    for (qsizetype i = 0; i < entries.size() && i < states.size(); ++i) {
        if (states[i] == Qt::Checked)
            ticked.append(entries[i]);
    }
    return ticked;
}

} // namespace quorvo
