#include "app/instancecommands.h"

#include "app/capturewiring.h"
#include "app/traycommands.h"
#include "app/unattendedprompter.h"
#include "capture/giventext.h"
#include "output/copyback.h"
#include "repository/appstate.h"
#include "ui/commands/previewcommands.h"
#include "ui/itemlist/itemlist.h"
#include "ui/mainwindow/fMain.h"
#include "ui/quickaccess/quickaccess.h"

#include <QCheckBox>
#include <QTimer>

namespace quorvo {

InstanceCommands::InstanceCommands(AppState &state, TfrmMain &frm, ItemList &list,
                                   CaptureWiring &capture, PreviewCommands &preview,
                                   TrayCommands &tray, QuickAccess &quick)
    : m_state(state), m_frm(frm), m_list(list), m_capture(capture), m_preview(preview),
      m_tray(tray), m_quick(quick)
{}

CliReply InstanceCommands::run(const CliRequest &request)
{
    // A box would wait for a person; the asking process would give up meanwhile and its
    // answer would be lost. What a box would have said goes to the asking process instead.
    const UnattendedPrompter nobodyAsked(m_state);
    CliReply reply = carryOut(request);
    for (const QString &line : nobodyAsked.unsaid()) {
        if (!reply.err.contains(line))
            reply.err += line + u'\n';
    }
    return reply;
}

CliReply InstanceCommands::carryOut(const CliRequest &request)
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
    case Kind::Menu:
        m_quick.PopupMenu();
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
    case Kind::Copy:
        return copy(request.id);
    case Kind::Add:
        return add(request.text);
    case Kind::Version:
    case Kind::Help:
        break;
    }
    return {ExitUsage, {}, QStringLiteral("The running Quorvo does not take that command.\n")};
}

CliReply InstanceCommands::copy(std::int32_t id)
{
    const int row = m_state.cdsClipboardData.rowOfId(id);
    if (row < 0)
        return {ExitNoItem, {}, QStringLiteral("There is no item with the ID %1.\n").arg(id)};
    if (!m_list.FocusTableRow(row))
        return {ExitFailed,
                {},
                QStringLiteral("The item %1 is hidden by the search or filter of the main "
                               "window.\n")
                    .arg(id)};
    // Straight to the copy, not through the navigation entry: that one is disabled while
    // the welcome wizard covers the list, and a script must not be told "done" for nothing.
    const CopyBackResult copied = m_preview.dxNavBar1CopyClipboardClick();
    if (copied.written)
        return {};
    QString why = copied.result ? copied.nothingCopied : copied.result.message;
    if (why.isEmpty())
        why = QStringLiteral("Quorvo would have to ask, and it asks nothing for a command line");
    return {ExitFailed, {}, QStringLiteral("The item %1 was not copied: %2\n").arg(id).arg(why)};
}

CliReply InstanceCommands::add(const QString &text)
{
    // The handling in progress owns the current row until it ends (a question of its own
    // may be open): the text would be marked as that change's item, or that one as its.
    if (m_capture.handlingChange())
        return {ExitFailed,
                {},
                QStringLiteral("The text was not added: Quorvo is busy keeping a copied "
                               "item. Try again in a moment.\n")};
    const GivenTextResult kept = KeepGivenText(m_capture.context(), text);
    if (!kept.result)
        return {ExitFailed,
                {},
                QStringLiteral("The text was not added: %1.\n").arg(kept.result.message)};
    return {0, QStringLiteral("%1\n").arg(kept.id), {}};
}

} // namespace quorvo
