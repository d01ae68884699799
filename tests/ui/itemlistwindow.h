#pragma once

#include "itemfixture.h"
#include "ui/itemlist/groupingmodel.h"
#include "ui/itemlist/itemcolumn.h"
#include "ui/itemlist/itemlist.h"
#include "ui/itemlist/itemtableview.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"

#include <QAction>

namespace quorvo::test {

// The main window with its item list over the fixture's table, and what the list asked of
// the preview: the item table rows clicked and the number of times it was cleared. Like the
// preview, the stand-in remembers which row it shows.
struct Window
{
    TfrmMain frm;
    ItemList *list;
    QList<int> clicked;
    int cleared = 0;

    explicit Window(AppState &state) : list(frm.CreateItemList(state))
    {
        QObject::connect(list, &ItemList::itemClicked, list, [this, &state](int index, int row) {
            state.fCurrentSelectedRow = index;
            clicked.append(row);
        });
        QObject::connect(list, &ItemList::clearPreview, list, [this, &state] {
            state.fCurrentSelectedRow = -1;
            ++cleared;
        });
        list->TableLoaded();
        frm.resize(1100, 700);
        frm.show();
    }
    QAction *nav(const char *name) { return frm.dxNavBar1()->item(QString::fromLatin1(name)); }
    ItemTableView *table() { return list->cxGrid1DBTableView1(); }
};

inline QStringList captionsShown(const GroupingModel &m)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.index(r, colCaption).data().toString();
    out.sort();
    return out;
}

} // namespace quorvo::test
