#include "ui/commands/previewcommands.h"

#include "core/settingkeys.h"
#include "repository/appstate.h"
#include "ui/itemlist/itemcardview.h"
#include "ui/itemlist/itemlist.h"
#include "ui/itemlist/itemtableview.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"
#include "ui/preview/previewarea.h"
#include "ui/preview/previewpanel.h"

#include <QAction>
#include <QVBoxLayout>

namespace quorvo {

PreviewCommands::PreviewCommands(AppState &state, TfrmMain &frm, ItemList &list,
                                 ClipboardWriter *writer, ForegroundProgram *foreground)
    : QObject(&frm), m_state(state), m_frm(frm), m_list(list)
{
    auto *layout = new QVBoxLayout(frm.preview());
    layout->setContentsMargins(0, 0, 0, 0);
    m_panel = new PreviewPanel(state, frm.preview(), writer, foreground);
    layout->addWidget(m_panel);
    ApplyTextSize();

    connect(&list, &ItemList::itemClicked, m_panel, &PreviewPanel::cxGrid1DBTableView1CellClick);
    connect(&list, &ItemList::clearPreview, m_panel, &PreviewPanel::ClearPreview);
    NavBar *nav = frm.dxNavBar1();
    if (QAction *copy = nav->item(QStringLiteral("dxNavBar1CopyClipboard")))
        connect(copy, &QAction::triggered, this, [this] { dxNavBar1CopyClipboardClick(false); });
    if (QAction *detach = nav->item(QStringLiteral("dxNavBar1Detach")))
        connect(detach, &QAction::triggered, this, &PreviewCommands::dxNavBar1DetachClick);
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(list.cxGrid1DBTableView1()),
                                    static_cast<QAbstractItemView *>(list.cxGrid1DBCardView1())}) {
        if (view)
            connect(view, &QAbstractItemView::doubleClicked, this, &PreviewCommands::doubleClick);
    }
    connect(&list, &ItemList::itemActivated, this, &PreviewCommands::doubleClick);
}

void PreviewCommands::ApplyTextSize()
{
    m_panel->setTextSize(readSetting(*m_state.Settings, keys::ClippedTextSize));
}

void PreviewCommands::doubleClick()
{
    if (readSetting(*m_state.Settings, keys::DoubleClickOption) == 0)
        dxNavBar1CopyClipboardClick(false);
}

CopyBackResult PreviewCommands::dxNavBar1CopyClipboardClick(bool fromAddImage)
{
    // The table view's group row, or no focus, copies nothing; the picture just stored is
    // the current row.
    const int row = fromAddImage ? m_state.cdsClipboardData.currentRow() : m_list.focusedTableRow();
    if (row < 0)
        return {};
    // The preview of the item is rebuilt first: copy back reads from it.
    m_list.RefreshFocusedItem();
    if (m_panel->shownRow() != row)
        m_panel->RefreshFocusedItem(m_state.fCurrentSelectedRow, row);
    return m_panel->copyShownItem(row);
}

void PreviewCommands::dxNavBar1DetachClick()
{
    // A detached copy of no preview would be an empty window.
    if (m_panel->shownRow() < 0)
        return;
    m_panel->dxNavBar1DetachClick();
}

} // namespace quorvo
