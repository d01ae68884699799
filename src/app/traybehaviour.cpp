#include "app/traybehaviour.h"

#include "app/traycommands.h"
#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "core/translation.h"
#include "repository/appstate.h"
#include "ui/mainwindow/trayicon.h"

namespace quorvo {

TfrmMainEvents::CloseButton CloseButtonFor(bool minimizeX, bool trayShown)
{
    using CloseButton = TfrmMainEvents::CloseButton;
    if (minimizeX)
        return CloseButton::Minimize;
    return trayShown ? CloseButton::HideToTray : CloseButton::Close;
}

bool TaskbarEntryShown(bool trayShown, bool minimised, bool wanted)
{
    return !trayShown || (!minimised && wanted);
}

TrayBehaviour::TrayBehaviour(AppState &state, TfrmMain &frmMain, TrayCommands &tray)
    : QObject(&frmMain), m_state(state), m_frmMain(frmMain), m_tray(tray)
{
    connect(frmMain.pnid(), &TrayIcon::shownChanged, this, &TrayBehaviour::trayShownChanged);
}

QString TrayBehaviour::HiddenToTrayText()
{
    return QStringLiteral("Quorvo keeps recording in the notification area; Exit ends it");
}

TfrmMainEvents::CloseButton TrayBehaviour::closeButton() const
{
    const bool minimizeX = m_state.Settings && readSetting(*m_state.Settings, keys::MinimizeX);
    return CloseButtonFor(minimizeX, m_frmMain.pnid()->isShown());
}

void TrayBehaviour::hiddenToTray()
{
    if (!m_state.Settings || readSetting(*m_state.Settings, keys::HiddenToTrayTold))
        return;
    writeSetting(*m_state.Settings, keys::HiddenToTrayTold, true);
    SaveSettings(m_state);
    if (m_state.prompter)
        m_state.prompter->notify(Translate(m_state, HiddenToTrayText()));
}

void TrayBehaviour::trayShownChanged(bool shown)
{
    // A window hidden to a tray that has gone would be out of reach: it comes back.
    if (!shown && !m_frmMain.isVisible())
        m_tray.ShowQuorvoWindow1Click();
    else
        m_tray.ApplyTaskbarEntry();
}

} // namespace quorvo
