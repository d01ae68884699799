#include "app/instancecommands.h"

#include "app/traycommands.h"
#include "output/copyback.h"
#include "repository/appstate.h"
#include "ui/commands/editcommands.h"
#include "ui/commands/previewcommands.h"
#include "ui/itemlist/itemlist.h"
#include "ui/mainwindow/fMain.h"

#include <QCheckBox>
#include <QTimer>

namespace quorvo {

InstanceCommands::InstanceCommands(AppState &state, TfrmMain &frm, ItemList &list,
                                   EditCommands &edit, PreviewCommands &preview, TrayCommands &tray)
    : m_state(state), m_frm(frm), m_list(list), m_edit(edit), m_preview(preview), m_tray(tray)
{}

CliReply InstanceCommands::run(const CliRequest &request)
{
    using Kind = CliRequest::Kind;
    switch (request.kind) {
    case Kind::List:
    case Kind::Search:
        return listItems(m_state.cdsClipboardData, request);
    case Kind::Start:
    case Kind::Show:
        m_tray.ShowQuorvoWindow1Click();
        m_frm.raise();
        m_frm.activateWindow();
        return {};
    case Kind::Quit:
        // After the answer has gone: the close sequence ends the program.
        QTimer::singleShot(0, &m_tray, &TrayCommands::Exit1Click);
        return {};
    case Kind::ToggleActive:
        m_tray.Active1Click();
        return {0,
                m_frm.cbActive()->isChecked() ? QStringLiteral("active\n")
                                              : QStringLiteral("inactive\n"),
                {}};
    case Kind::Copy: {
        const int row = m_state.cdsClipboardData.rowOfId(request.id);
        if (row < 0)
            return {ExitNoItem,
                    {},
                    QStringLiteral("There is no item with the ID %1.\n").arg(request.id)};
        if (!m_list.FocusTableRow(row))
            return {ExitFailed,
                    {},
                    QStringLiteral("The item %1 is hidden by the search or filter of the main "
                                   "window.\n")
                        .arg(request.id)};
        // Straight to the copy, not through the navigation entry: that one is disabled while
        // the welcome wizard covers the list, and a script must not be told "done" for nothing.
        const CopyBackResult copied = m_preview.dxNavBar1CopyClipboardClick();
        if (!copied.result.ok)
            return {ExitFailed,
                    {},
                    QStringLiteral("The item was not copied: %1\n").arg(copied.result.message)};
        return {};
    }
    case Kind::Add: {
        QString error;
        if (!m_edit.addText(request.text, &error))
            return {ExitFailed, {}, QStringLiteral("The text was not added: %1\n").arg(error)};
        return {};
    }
    case Kind::Version:
    case Kind::Help:
        break;
    }
    return {ExitUsage, {}, QStringLiteral("The running Quorvo does not take that command.\n")};
}

} // namespace quorvo
