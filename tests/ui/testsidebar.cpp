#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "itemfixture.h"
#include "ui/quickaccess/fSideBar.h"
#include "ui/quickaccess/sidebarplacement.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

namespace P = SideBarPlacement;

namespace {

QPixmap anyPicture(int)
{
    QPixmap p(24, 24);
    p.fill(Qt::red);
    return p;
}

// What the window system reports while the left button is held at a screen x.
void dragTo(QWidget *window, int screenX)
{
    const QPointF global(screenX, window->y() + 330);
    QMouseEvent move(QEvent::MouseMove, window->mapFromGlobal(global), global, Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(window, &move);
}

} // namespace

// Where the sidebar is, how it slides and is dragged, and what it shows.
class TestSideBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shapeIsTheListsAndATab()
    {
        const QRegion shape(P::Shape(270, 345));
        for (const QPoint inside : {QPoint(5, 5), QPoint(265, 310), QPoint(10, 340)})
            QVERIFY(shape.contains(inside));
        for (const QPoint outside : {QPoint(100, 335), QPoint(265, 320), QPoint(35, 344)})
            QVERIFY(!shape.contains(outside));
    }

    void slideSteps()
    {
        const QList<int> down = P::UnfoldTops();
        QCOMPARE(down.size(), 41);
        QCOMPARE(down.first(), -320);
        QCOMPARE(down[1], -312);
        QCOMPARE(down.last(), 0);
        const QList<int> up = P::FoldTops(0);
        QCOMPARE(up.size(), 321);
        QCOMPARE(up[1], -1);
        QCOMPARE(up.last(), -320);
    }

    void dragLimits_data()
    {
        QTest::addColumn<int>("cursorX");
        QTest::addColumn<int>("left");
        QTest::newRow("free place") << 500 << 500;
        QTest::newRow("same place") << 400 << -1;
        QTest::newRow("20 from the left edge") << 20 << -1;
        QTest::newRow("30 from the left edge") << 30 << -1;
        QTest::newRow("31 from the left edge") << 31 << 31;
        QTest::newRow("right edge 20 from the screen's") << 1600 - 270 - 20 << -1;
        QTest::newRow("right edge 30 from the screen's") << 1600 - 270 - 30 << 1300;
    }
    void dragLimits()
    {
        QFETCH(int, cursorX);
        QFETCH(int, left);
        QCOMPARE(P::DragLeft(cursorX, 400, 270, 1600).value_or(-1), left);
    }

    // With no settings: folded, its right edge 100 pixels from the screen's, opacity 200.
    void startsFoldedAtTheDefaultPlace()
    {
        ItemFixture f;
        TfrmSideBar bar(f.state, anyPicture);
        bar.show();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(bar.size(), QSize(270, 345));
        QCOMPARE(bar.y(), screen.y() - 320);
        QCOMPARE(bar.x() + bar.width(), screen.right() + 1 - 100);
        QCOMPARE(bar.windowOpacity(), 200 / 255.0);
        QCOMPARE(bar.windowTitle(), "Sidebar");
        QVERIFY(bar.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(bar.mask(), QRegion(P::Shape(270, 345)));
        QCOMPARE(bar.pcLists()->currentWidget(), bar.lvFavs());

        bar.btnOpenClose()->click();
        QCOMPARE(bar.y(), screen.y());
        bar.btnOpenClose()->click();
        QCOMPARE(bar.y(), screen.y() - 320);
        QVERIFY(bar.folded());
    }

    // A drag moves it along the top edge; letting go stores the place the next one opens at.
    void dragIsStored()
    {
        ItemFixture f;
        {
            TfrmSideBar bar(f.state, anyPicture);
            bar.show();
            const int top = bar.y();
            dragTo(&bar, 200);
            QCOMPARE(bar.pos(), QPoint(200, top));
            QCOMPARE(bar.fCurrX(), 200);
            dragTo(&bar, 10);
            QCOMPARE(bar.x(), 200);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 330), QPointF(205, 10),
                                Qt::LeftButton, Qt::NoButton, {});
            QCoreApplication::sendEvent(&bar, &release);
        }
        QCOMPARE(readSetting(*f.state.Settings, keys::SidebarLocation), 200);
        SettingsStore saved;
        QVERIFY(LoadSettings(f.state.folders.SettingsFolder + SettingsFileName, saved));
        QCOMPARE(readSetting(saved, keys::SidebarLocation), 200);
        TfrmSideBar next(f.state, anyPicture);
        QCOMPARE(next.x(), 200);
    }

    void listStyleFollowsTheSetting_data()
    {
        QTest::addColumn<bool>("icons");
        QTest::newRow("icons") << true;
        QTest::newRow("plain rows") << false;
    }
    void listStyleFollowsTheSetting()
    {
        QFETCH(bool, icons);
        ItemFixture f;
        writeSetting(*f.state.Settings, keys::SidebarShowIcons, icons);
        TfrmSideBar bar(f.state, anyPicture);
        QuickLists lists;
        lists.lastUsed = {QuickEntry{"one", "one", 7, 0}};
        bar.fill(lists);
        QListWidget *list = bar.lvLastUsed();
        QCOMPARE(list->viewMode(), icons ? QListView::IconMode : QListView::ListMode);
        QCOMPARE(list->item(0)->text(), "one");
        QCOMPARE(list->item(0)->data(Qt::UserRole).toInt(), 7);
        QCOMPARE(list->item(0)->icon().isNull(), !icons);
    }
};

QTEST_MAIN(TestSideBar)
#include "testsidebar.moc"
