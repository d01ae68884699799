#pragma once

#include "app/commandline.h"

namespace quorvo {

struct AppState;
class CaptureWiring;
class ItemList;
class PreviewCommands;
class QuickAccess;
class TfrmMain;
class TrayCommands;

// What the running program does for a later start's command line: the same commands the
// window, the tray menu and the capture offer. The answer says done (0) only when the
// command did what it names; nothing it does waits for a person.
class InstanceCommands final
{
public:
    InstanceCommands(AppState &state, TfrmMain &frm, ItemList &list, CaptureWiring &capture,
                     PreviewCommands &preview, TrayCommands &tray, QuickAccess &quick);
    CliReply run(const CliRequest &request);

private:
    CliReply carryOut(const CliRequest &request);
    CliReply copy(std::int32_t id);
    CliReply add(const QString &text);

    AppState &m_state;
    TfrmMain &m_frm;
    ItemList &m_list;
    CaptureWiring &m_capture;
    PreviewCommands &m_preview;
    TrayCommands &m_tray;
    QuickAccess &m_quick;
};

} // namespace quorvo
