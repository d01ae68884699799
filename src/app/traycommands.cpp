#include "app/traycommands.h"

#include "app/traybehaviour.h"
#include "buildconfig.h"
#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "core/translation.h"
#include "platform/windowstate.h"
#include "platform/xdg/xdgdesktopopener.h"
#include "repository/appstate.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/programmenu.h"
#include "ui/mainwindow/trayicon.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>

namespace quorvo {

namespace {

bool setting(const AppState &state, const BoolKey &key)
{
    return state.Settings ? readSetting(*state.Settings, key) : key.def;
}

} // namespace

TrayCommands::TrayCommands(AppState &state, TfrmMain &frmMain, DesktopOpener *opener)
    : QObject(&frmMain), m_state(state), m_frmMain(frmMain), m_opener(opener)
{
    if (!m_opener) {
        m_ownOpener = std::make_unique<XdgDesktopOpener>();
        m_opener = m_ownOpener.get();
    }
    ProgramMenu &menu = *frmMain.pmMain();
    menu.Active1()->setChecked(frmMain.cbActive()->isChecked());
    connect(frmMain.cbActive(), &QCheckBox::toggled, this, &TrayCommands::cbActiveClick);
    connect(menu.Active1(), &QAction::triggered, this, &TrayCommands::Active1Click);
    connect(menu.Showsidebar1(), &QAction::triggered, this, &TrayCommands::Showsidebar1Click);
    connect(menu.ShowQuorvoWindow1(), &QAction::triggered, this,
            &TrayCommands::ShowQuorvoWindow1Click);
    connect(menu.Settings1(), &QAction::triggered, this, &TrayCommands::settingsRequested);
    connect(menu.Site1(), &QAction::triggered, this, &TrayCommands::Site1Click);
    connect(menu.FAQ1(), &QAction::triggered, this, &TrayCommands::FAQ1Click);
    connect(menu.C1(), &QAction::triggered, this, &TrayCommands::C1Click);
    connect(menu.Exit1(), &QAction::triggered, this, &TrayCommands::Exit1Click);
    connect(&menu, &QMenu::aboutToShow, this, &TrayCommands::pmMainPopup);
    connect(menu.windowMenu(), &QMenu::aboutToShow, this, &TrayCommands::pmMainPopup);
    connect(frmMain.pnid(), &TrayIcon::WMTrayIcon, this, &TrayCommands::WMTrayIcon);
    // "Update" is carried out by UpdateCommands, which enables it.
    menu.Update1()->setEnabled(false);
    setSidebarAvailable(false);
}

TrayCommands::~TrayCommands() = default;

void TrayCommands::setSidebarAvailable(bool available)
{
    m_frmMain.pmMain()->Showsidebar1()->setEnabled(available);
}

void TrayCommands::cbActiveClick()
{
    const bool active = m_frmMain.cbActive()->isChecked();
    m_frmMain.pmMain()->Active1()->setChecked(active);
    if (m_state.Settings) {
        writeSetting(*m_state.Settings, keys::VelmoraActive, active);
        SaveSettings(m_state);
    }
    m_frmMain.pnid()->setTip(TrayIcon::TrayTip(m_state, active));
}

void TrayCommands::Active1Click()
{
    // The check box carries the switch; its change runs cbActiveClick.
    m_frmMain.cbActive()->setChecked(!m_frmMain.cbActive()->isChecked());
}

void TrayCommands::Showsidebar1Click()
{
    const bool show = m_frmMain.pmMain()->Showsidebar1()->isChecked();
    if (m_state.Settings) {
        writeSetting(*m_state.Settings, keys::ShowSidebar, show);
        SaveSettings(m_state);
    }
    Q_EMIT sidebarRecreateRequested();
}

void TrayCommands::pmMainPopup()
{
    ProgramMenu &menu = *m_frmMain.pmMain();
    menu.Showsidebar1()->setChecked(setting(m_state, keys::ShowSidebar));
    menu.Active1()->setChecked(m_frmMain.cbActive()->isChecked());
}

void TrayCommands::ShowQuorvoWindow1Click()
{
    TfrmMain &frm = m_frmMain;
    if (frm.isMinimized() || !frm.isVisible()) {
        if (frm.windowState() & Qt::WindowMaximized)
            frm.showMaximized();
        else
            frm.showNormal();
    }
    frm.raise();
    frm.activateWindow();
    ApplyTaskbarEntry();
}

void TrayCommands::WMTrayIcon()
{
    TfrmMain &frm = m_frmMain;
    if (!frm.isVisible() || frm.isMinimized() || IsWindowCovered(frm.windowHandle()))
        ShowQuorvoWindow1Click();
    else if (frm.mayLeaveEdit())
        frm.showMinimized();
}

void TrayCommands::ApplicationEvents1Minimize()
{
    SetTaskbarEntryShown(m_frmMain.windowHandle(),
                         TaskbarEntryShown(m_frmMain.pnid()->isShown(), true,
                                           setting(m_state, keys::ShowTaskbarEntry)));
}

void TrayCommands::ApplyTaskbarEntry()
{
    SetTaskbarEntryShown(m_frmMain.windowHandle(),
                         TaskbarEntryShown(m_frmMain.pnid()->isShown(), m_frmMain.isMinimized(),
                                           setting(m_state, keys::ShowTaskbarEntry)));
}

void TrayCommands::SetAero(bool enable)
{
    SetBlurBehind(m_frmMain.windowHandle(), enable);
}

void TrayCommands::Exit1Click()
{
    m_frmMain.close();
}

void TrayCommands::Site1Click()
{
    m_opener->openAddress(QStringLiteral(QUORVO_VENDOR_SITE "quorvo"));
}

void TrayCommands::FAQ1Click()
{
    m_opener->openAddress(QStringLiteral(QUORVO_VENDOR_SITE "quorvo/faq.html"));
}

void TrayCommands::C1Click()
{
    const QString address = QStringLiteral(QUORVO_SUPPORT_ADDRESS);
    if (m_opener->openAddress(QStringLiteral("mailto:") + address))
        return;
    const QString question =
        Translate(m_state,
                  QStringLiteral("Can't open an email client, do you want to copy the email to "
                                 "the clipboard")) +
        QLatin1Char('?');
    if (m_state.prompter &&
        m_state.prompter->messageBox(question, MessageButtons::YesNo, MessageKind::Question) ==
            MessageAnswer::No)
        return;
    QGuiApplication::clipboard()->setText(address);
}

} // namespace quorvo
