#pragma once

#include "app/commandline.h"

namespace quorvo {

struct AppState;
class EditCommands;
class ItemList;
class PreviewCommands;
class TfrmMain;
class TrayCommands;

// What the running program does for a later start's command line: the same commands the
// window, the tray menu and the list offer.
class InstanceCommands final
{
public:
    InstanceCommands(AppState &state, TfrmMain &frm, ItemList &list, EditCommands &edit,
                     PreviewCommands &preview, TrayCommands &tray);
    CliReply run(const CliRequest &request);

private:
    AppState &m_state;
    TfrmMain &m_frm;
    ItemList &m_list;
    EditCommands &m_edit;
    PreviewCommands &m_preview;
    TrayCommands &m_tray;
};

} // namespace quorvo
