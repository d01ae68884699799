#include "itemfixture.h"
#include "platform/dummy/dummyclipboardwriter.h"
#include "ui/commands/previewcommands.h"
#include "ui/itemlist/groupingmodel.h"
#include "ui/itemlist/itemcardview.h"
#include "ui/itemlist/itemcolumn.h"
#include "ui/itemlist/itemlist.h"
#include "ui/itemlist/itemtableview.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"
#include "ui/preview/previewpanel.h"
#include "ui/preview/textpreview.h"

#include <QAction>
#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

// The preview in the real main window and item list: what a click shows and what the
// commands and the double click put on the clipboard.
class TestPreviewCommands : public QObject
{
    Q_OBJECT

    struct Window
    {
        DummyClipboardWriter writer;
        DummyForegroundProgram foreground;
        TfrmMain frm;
        ItemList *list;
        PreviewCommands commands;

        explicit Window(AppState &state)
            : list(frm.CreateItemList(state)), commands(state, frm, *list, &writer, &foreground)
        {
            list->TableLoaded();
            list->ShowStartView();
            frm.resize(1100, 700);
            frm.show();
        }
        QAction *nav(const char *name) { return frm.dxNavBar1()->item(QString::fromLatin1(name)); }
        QString shownText() { return commands.panel().mClipboardItemContent()->toPlainText(); }
    };

private Q_SLOTS:
    void clickShowsAndCommandCopies()
    {
        ItemFixture f;
        f.add("first", {}, {}, "first\r\n");
        f.add("second", {}, {}, "second\r\n");
        Window w(f.state);
        w.list->FocusFirstRecord();
        const int row = w.list->focusedTableRow();
        QVERIFY(row >= 0);
        const QString content = f.state.cdsClipboardData.at(row).TheContent;
        QTRY_COMPARE(w.shownText() + "\r\n", content);

        w.nav("dxNavBar1CopyClipboard")->trigger();
        QCOMPARE(w.writer.offers.size(), size_t(1));
        QCOMPARE(*w.writer.offers.back().text, content);
    }

    void doubleClickFollowsTheSetting_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("copies");
        QTest::newRow("0 copies") << 0 << 1;
        QTest::newRow("1 does not") << 1 << 0;
    }
    void doubleClickFollowsTheSetting()
    {
        QFETCH(int, option);
        QFETCH(int, copies);
        ItemFixture f;
        f.state.Settings->WriteInteger("General Settings", "DoubleClickOption", option);
        f.add("only", {}, {}, "only\r\n");
        Window w(f.state);
        w.list->FocusFirstRecord();
        QAbstractItemView *view =
            w.list->shownView() == ItemList::View::Cards
                ? static_cast<QAbstractItemView *>(w.list->cxGrid1DBCardView1())
                : w.list->cxGrid1DBTableView1();
        Q_EMIT view->doubleClicked(view->currentIndex());
        QCOMPARE(int(w.writer.offers.size()), copies);
    }

    // The table view focused on a group row copies nothing, even when asked directly.
    void groupRowCopiesNothing()
    {
        ItemFixture f;
        f.add("a", {}, {}, "a\r\n");
        f.add("b", {}, {}, "b\r\n");
        f.last().Favorite = true;
        Window w(f.state);
        w.nav("dxNavBar1Research")->trigger();
        ItemTableView *table = w.list->cxGrid1DBTableView1();
        table->groupBy(colFavorite);
        table->setCurrentIndex(w.list->tableModel().index(0, 0));
        QVERIFY(w.list->tableModel().isGroupRow(table->currentIndex()));
        w.commands.dxNavBar1CopyClipboardClick();
        QVERIFY(w.writer.offers.empty());
    }

    void detachOpensAWindow()
    {
        ItemFixture f;
        f.add("detached text", {}, {}, "detached text\r\n");
        Window w(f.state);
        w.list->FocusFirstRecord();
        QTRY_VERIFY(w.commands.panel().shownRow() >= 0);
        const int before = QApplication::topLevelWidgets().size();
        w.nav("dxNavBar1Detach")->trigger();
        QWidget *window = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == "frmPreview")
                window = top;
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("detached text"));
        QCOMPARE(QApplication::topLevelWidgets().size(), before + 1);
        delete window;
    }
};

QTEST_MAIN(TestPreviewCommands)
#include "testpreviewcommands.moc"
