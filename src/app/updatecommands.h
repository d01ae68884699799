#pragma once

#include "online/versioncheck.h"

#include <QObject>
#include <QPointer>

class QLabel;
class QPushButton;

namespace quorvo {

struct AppState;
class TfrmMain;
class TfrmSettings;

// Is the vendor's site reachable at all: the desktop's network state, or a default route
// when no network service answers; a site on this computer always is.
bool IsConnected(const QString &site);

// The version check and the update, started at the main window's first activation, from
// the tray's "Update" entry and from the settings dialog's "Check Version" button. The
// requests run on a worker thread while the window stays alive; the program's download
// shows its progress with a Cancel button.
class UpdateCommands final : public QObject
{
    Q_OBJECT

public:
    // source: where versions come from; by default UpdateSource::configured().
    UpdateCommands(AppState &state, TfrmMain &frmMain,
                   const UpdateSource &source = UpdateSource::configured());

    void FormActivate();
    void Update1Click();
    // The settings dialog's button and its "Please wait..." label.
    void attachSettingsDialog(TfrmSettings &dialog);
    void btnCheckVersionClick();

    // The check and, unless checkOnly, the download and the start of the updater, with
    // what the user is told about it. True when a newer version exists (checkOnly) or the
    // updater was started.
    bool CheckVersion(bool checkOnly);

private:
    UpdateCheck runOffThread(bool checkOnly);
    // Asks whether to download a newer version and does so; true when the updater started.
    bool offerDownload();
    void closeForUpdate();
    void status(const char *text);
    QString translated(const char *text) const;

    AppState &m_state;
    TfrmMain &m_frmMain;
    UpdateSource m_source;
    QPointer<TfrmSettings> m_dialog;
};

} // namespace quorvo
