#include "app/shellwiring.h"

#include "core/settingkeys.h"
#include "core/translation.h"
#include "repository/appstate.h"
#include "shell/shellfilechanged.h"
#include "shell/shelllog.h"

namespace quorvo {

ShellWiring::ShellWiring(AppState &state, CaptureContext &ctx) : m_state(state)
{
    // Only local disks: a network or FUSE mount under the home folder would be walked
    // folder by folder on the user interface's thread.
    cn.HardDriveOnly = true;
    cn.TextCase = TTextCase::tcAsIs;
    AssignShellHandlers(cn, ctx);
    cn.OnWatchLimit = [this](int unwatched) {
        qCWarning(lcShell) << unwatched << "folders are not watched: inotify watch limit reached";
        if (!m_state.prompter)
            return;
        m_state.prompter->notify(
            Translate(m_state, QStringLiteral("Folders not watched for saved files")) +
            QStringLiteral(": %1\r\n").arg(unwatched) +
            Translate(m_state, QStringLiteral("The system's limit of watched folders was reached. "
                                              "To raise it, run")) +
            QStringLiteral(":\r\nsudo sysctl fs.inotify.max_user_watches=524288"));
    };
}

void ShellWiring::ApplyShellAsSource()
{
    cn.Stop();
    if (!m_state.Settings || !readSetting(*m_state.Settings, keys::ShellAsSource))
        return;
    cn.Folders = TickedFolders(*m_state.Settings);
    if (!cn.Execute())
        qCWarning(lcShell) << "saved files cannot be watched: no inotify";
}

} // namespace quorvo
