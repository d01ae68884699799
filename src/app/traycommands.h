#pragma once

#include <QObject>
#include <memory>

namespace quorvo {

struct AppState;
class DesktopOpener;
class TfrmMain;

// The tray icon, the program menu `pmMain` and the "Active" switch: what the entries do and
// how the main window comes and goes from the tray. The settings dialog's entry and the
// sidebar are reported through signals; their owners carry them out.
class TrayCommands final : public QObject
{
    Q_OBJECT

public:
    // opener: where the vendor's addresses are opened; by default the desktop's.
    TrayCommands(AppState &state, TfrmMain &frmMain, DesktopOpener *opener = nullptr);
    ~TrayCommands() override;

    // The switch changed state, by a click or by the program.
    void cbActiveClick();
    void Active1Click();
    void Showsidebar1Click();
    void pmMainPopup();
    void ShowQuorvoWindow1Click();
    void Exit1Click();
    void Site1Click();
    void FAQ1Click();
    void C1Click();
    // A left click on the tray icon: brings a hidden, minimised or covered window to the
    // front, minimises one that can be seen.
    void WMTrayIcon();
    // The window was minimised: with a tray icon shown, only the icon leads back to it.
    void ApplicationEvents1Minimize();
    // Shows or hides the taskbar entry (TaskbarEntryShown).
    void ApplyTaskbarEntry();
    // The glass effect of the main window, where the window manager offers one.
    void SetAero(bool enable);

    // Whether something carries out sidebarRecreateRequested; the "Show sidebar" entry is
    // offered only then.
    void setSidebarAvailable(bool available);

Q_SIGNALS:
    void settingsRequested();
    // ShowSidebar changed: destroy the sidebar and, when it is set, create and show a new
    // one with fresh quick lists.
    void sidebarRecreateRequested();

private:
    AppState &m_state;
    TfrmMain &m_frmMain;
    std::unique_ptr<DesktopOpener> m_ownOpener;
    DesktopOpener *m_opener;
};

} // namespace quorvo
