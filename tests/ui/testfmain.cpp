#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSplitter>
#include <QToolButton>
#include <QtTest>

using namespace quorvo;

class TestFMain : public QObject
{
    Q_OBJECT

    // The visible button of a navigation item or group.
    static QToolButton *buttonFor(TfrmMain &frm, const QString &name)
    {
        if (QAction *action = frm.dxNavBar1()->item(name)) {
            for (QToolButton *b : frm.dxNavBar1()->findChildren<QToolButton *>())
                if (b->defaultAction() == action)
                    return b;
            return nullptr;
        }
        return frm.dxNavBar1()->findChild<QToolButton *>(name);
    }

private Q_SLOTS:
    void navigationBar_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        const std::pair<const char *, const char *> entries[] = {
            {"dxNavBar1Group1", "Actions"},
            {"dxNavBar1CopyClipboard", "Copy To Clipboard"},
            {"dxNavBar1Delete", "Delete Selected"},
            {"dxNavBar1OpenEdit", "Open/Edit"},
            {"dxNavBar1AddText", "Add Text Item"},
            {"dxNavBar1AddImage", "Add Image Item"},
            {"dxNavBar1SaveItem", "Save Item As..."},
            {"dxNavBar1Detach", "Detach Preview"},
            {"dxNavBar1Group2", "Views"},
            {"dxNavBar1Default", "Default"},
            {"dxNavBar1Logbook", "Logbook"},
            {"dxNavBar1Wizard", "Wizard"},
            {"dxNavBar1Research", "Research"},
            {"dxNavBar1SaveLayout", "Save Layout"},
            {"dxNavBar1DefaultLayout", "Default Layout"},
            {"dxNavBar1Group3", "Search"},
        };
        for (const auto &[name, text] : entries)
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(text);
    }
    void navigationBar()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        TfrmMain frm;
        QToolButton *button = buttonFor(frm, name);
        QVERIFY(button);
        QCOMPARE(button->text(), text); // the full text, "..." included
        QCOMPARE(button->font().pointSize(), 10);
    }

    // The entries are reached with Tab and run with Enter; a short window scrolls the column
    // instead of squeezing its entries.
    void navigationFromTheKeyboard()
    {
        TfrmMain frm;
        frm.resize(frm.minimumSize());
        frm.show();
        QAction *copy = frm.dxNavBar1()->item(QStringLiteral("dxNavBar1CopyClipboard"));
        QToolButton *button = nullptr;
        for (QToolButton *b : frm.dxNavBar1()->findChildren<QToolButton *>())
            if (b->defaultAction() == copy)
                button = b;
        QVERIFY(button);
        QVERIFY(button->focusPolicy() & Qt::TabFocus);
        QSignalSpy triggered(copy, &QAction::triggered);
        QTest::keyClick(button, Qt::Key_Return);
        QTRY_COMPARE(triggered.count(), 1);
        QVERIFY(frm.dxNavBar1()->height() >= frm.dxNavBar1()->minimumSizeHint().height());
    }

    void frame()
    {
        TfrmMain frm;
        QCOMPARE(frm.windowTitle(), QStringLiteral("Quorvo 2.1.5"));
        QCOMPARE(frm.cbActive()->text(), QStringLiteral("Active"));
        QCOMPARE(frm.dxNavBar1()->beFilter()->objectName(), QStringLiteral("beFilter"));
        QCOMPARE(frm.dxNavBar1()->filterButton(0)->toolTip(), QStringLiteral("Search"));
        QCOMPARE(frm.dxNavBar1()->filterButton(1)->toolTip(), QStringLiteral("Clear"));
        // "Last copied:" and the navigation bar share the column, and scroll with it.
        const QWidget *column = frm.findChild<QWidget *>(QStringLiteral("pnlNavigation"));
        QCOMPARE(column->width(), 177);
        QVERIFY(frm.scrNavigation()->isAncestorOf(frm.lvSelected()));
        QVERIFY(frm.scrNavigation()->isAncestorOf(frm.dxNavBar1()));
        QVERIFY(column->isAncestorOf(frm.scrNavigation()));
        QVERIFY(frm.Panel2()->isAncestorOf(frm.cxSplitter1()));
        QCOMPARE(frm.cxSplitter1()->widget(0), frm.Panel1());
        QCOMPARE(frm.cxSplitter1()->count(), 2);

        frm.resize(760, 540);
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        QCOMPARE(frm.cbActive()->pos(), QPoint(760 - 80, 33));
        QCOMPARE(frm.cxLabel1()->y(), 33);
    }

    void splitterLayouts_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("size");
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::newRow("list left of the preview") << 0 << 300 << Qt::Horizontal;
        QTest::newRow("list above the preview") << 1 << 200 << Qt::Vertical;
    }
    void splitterLayouts()
    {
        QFETCH(int, layout);
        QFETCH(int, size);
        QFETCH(Qt::Orientation, orientation);
        TfrmMain frm;
        frm.resize(780, 560);
        frm.SetMainSplitter(layout, size); // before the window has ever been laid out
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        QCOMPARE(frm.cxSplitter1()->orientation(), orientation);
        QCOMPARE(frm.cxSplitter1()->sizes().at(0), size);

        // The list keeps its size when the window grows.
        frm.resize(790, 580);
        QTRY_COMPARE(frm.cxSplitter1()->sizes().at(0), size);
    }
};

QTEST_MAIN(TestFMain)
#include "testfmain.moc"
