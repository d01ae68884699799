#pragma once

namespace quorvo {

struct AppState;
class TfrmMain;

// May the main window close? With ConfirmExit set the user is asked (Yes closes), unless
// the close is for an update or the end of the session, which never asks.
bool FormCloseQuery(AppState &state);

// The main window closes for good: the tray icon goes, "Application Position" is written,
// the settings are saved and Settings is released. Items need no saving here: every change
// was saved when it was made.
void FormClose(AppState &state, TfrmMain &frm);

} // namespace quorvo
