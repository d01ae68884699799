#pragma once

#include "platform/dummy/dummyclipboardwriter.h"
#include "repository/appstate.h"
#include "ui/commands/itemcommands.h"
#include "ui/commands/previewcommands.h"
#include "ui/itemlist/itemlist.h"
#include "ui/mainwindow/fMain.h"

#include <QAction>
#include <QMenu>

namespace quorvo::test {

// The main window with its item list, preview and item commands over the state's table,
// shown in the given view.
struct CommandsWindow
{
    DummyClipboardWriter writer;
    DummyForegroundProgram foreground;
    TfrmMain frm;
    ItemList *list;
    PreviewCommands preview;
    ItemCommands commands;

    CommandsWindow(AppState &state, ItemList::View view)
        : list(frm.CreateItemList(state)), preview(state, frm, *list, &writer, &foreground),
          commands(state, frm, *list, preview.panel())
    {
        list->TableLoaded();
        list->ShowStartView();
        if (view == ItemList::View::Table)
            list->dxNavBar1ResearchClick(false);
        frm.resize(1100, 900);
        frm.show();
    }
    QAction *entry(const char *name) { return frm.findChild<QAction *>(QString::fromLatin1(name)); }
    QMenu *submenu(const char *name) { return frm.findChild<QMenu *>(QString::fromLatin1(name)); }
};

} // namespace quorvo::test
