// The main window of the whole program where a user finds and starts: the keyboard focus at
// the start, the search box that copies its find back with Enter, and the item commands of
// an empty repository.

#include "inprocessprogram.h"
#include "repository/itemrecord.h"
#include "ui/itemlist/itemlist.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>

using namespace quorvo;
using namespace quorvo::test;

namespace {

struct Program : InProcessProgram
{
    void add(const QString &caption, const QString &content)
    {
        ItemRecord r;
        r.ContentType = ctText;
        r.Caption = caption;
        r.TheContent = content;
        r.LastUsed = dateTimeToDays(QDateTime::currentDateTime()) + table().size();
        table().Append(r);
    }
    ItemList &list() { return *frm().itemList(); }
};

} // namespace

class TestMainWindowFind : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A Space typed into the window that has just opened goes to the list, never to the
    // "Active" switch, which would turn capture off.
    void startFocusIsOnTheList()
    {
        Program p;
        QVERIFY(QTest::qWaitForWindowActive(&p.frm()));
        QTRY_COMPARE(QApplication::focusWidget(), p.list().shownGridView());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(p.frm().cbActive()->isChecked());
    }

    void enterInTheSearchBoxCopiesTheFindBack()
    {
        Program p;
        p.add("shopping list", "milk\r\neggs");
        p.add("meeting notes", "agenda");
        QVERIFY(QTest::qWaitForWindowActive(&p.frm()));
        QLineEdit *box = p.frm().dxNavBar1()->beFilter();
        box->setFocus();
        QTest::keyClicks(box, "shop");
        QTRY_COMPARE(p.frm().dxNavBar1()->lblSearchResult()->text(), QStringLiteral("1 item"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("milk\neggs"));
    }

    // Nothing to act on: the item commands are off, and "Detach Preview" opens no empty window.
    void emptyRepositoryOffersNoItemCommands()
    {
        Program p;
        QCOMPARE(p.table().size(), 0);
        NavBar *nav = p.frm().dxNavBar1();
        for (const char *name : {"dxNavBar1CopyClipboard", "dxNavBar1Delete", "dxNavBar1OpenEdit",
                                 "dxNavBar1SaveItem", "dxNavBar1Detach"})
            QTRY_VERIFY2(!nav->item(QString::fromLatin1(name))->isEnabled(), name);
        QVERIFY(p.list().emptyNotice().contains(QStringLiteral("Copy something")));
        const qsizetype windows = QApplication::topLevelWidgets().size();
        p.frm().itemList()->FocusFirstRecord();
        Q_EMIT nav->item(QStringLiteral("dxNavBar1Detach"))->triggered();
        QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    }
};

QTEST_MAIN(TestMainWindowFind)
#include "testmainwindowfind.moc"
