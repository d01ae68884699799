#include "app/closesequence.h"

#include "app/windowposition.h"
#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "core/translation.h"
#include "repository/appstate.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/trayicon.h"

namespace quorvo {

bool FormCloseQuery(AppState &state)
{
    if (state.fCloseForUpdate || !state.Settings ||
        !readSetting(*state.Settings, keys::ConfirmExit))
        return true;
    if (!state.prompter)
        return true;
    const QString question =
        Translate(state, QStringLiteral("Are you sure you want to exit")) + QLatin1Char('?');
    return state.prompter->messageBox(question, MessageButtons::YesNo, MessageKind::Question) ==
           MessageAnswer::Yes;
}

void FormClose(AppState &state, TfrmMain &frm)
{
    frm.pnid()->remove();
    if (!state.Settings)
        return;
    StoreWindowPosition(frm, *state.Settings);
    SaveSettings(state);
    state.Settings.reset();
}

} // namespace quorvo
