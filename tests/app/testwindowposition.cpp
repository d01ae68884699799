#include "app/windowposition.h"
#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "ui/mainwindow/fMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QtTest>

using namespace quorvo;

namespace {

// "Application Position" with the given keys; -1 leaves a key out.
SettingsStore position(int left, int top, int width, int height, bool maximized = false)
{
    SettingsStore s;
    const auto put = [&s](const IntKey &key, int value) {
        if (value != -1)
            writeSetting(s, key, value);
    };
    put(keys::Left, left);
    put(keys::Top, top);
    put(keys::Width, width);
    put(keys::Height, height);
    if (maximized)
        writeSetting(s, keys::Maximized, true);
    return s;
}

} // namespace

class TestWindowPosition : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placement_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QList<int>>("stored"); // left, top, width, height
        QTest::addColumn<QRect>("expected");
        const QList<int> none{-1, -1, -1, -1};
        QTest::newRow("first start is centred")
            << QSize(1600, 1000) << none << QRect(300, 140, 1000, 720);
        QTest::newRow("halves to even, down")
            << QSize(1601, 1001) << none << QRect(300, 140, 1000, 720);
        QTest::newRow("halves to even, up")
            << QSize(1603, 1003) << none << QRect(302, 142, 1000, 720);
        QTest::newRow("stored place")
            << QSize(1600, 1000) << QList<int>{120, 80, 900, 600} << QRect(120, 80, 900, 600);
        QTest::newRow("stored size, centred")
            << QSize(1600, 1000) << QList<int>{-1, -1, 801, 600} << QRect(400, 200, 801, 600);
        QTest::newRow("negative left and top")
            << QSize(1600, 1000) << QList<int>{-250, -30, 900, 600} << QRect(0, 0, 900, 600);
        QTest::newRow("larger than the screen")
            << QSize(1280, 800) << QList<int>{40, 20, 1900, 1200} << QRect(40, 20, 1000, 720);
        QTest::newRow("larger, centred off the screen")
            << QSize(1280, 800) << QList<int>{-1, -1, 1900, 1200} << QRect(0, 0, 1000, 720);
        QTest::newRow("only too high")
            << QSize(1280, 800) << QList<int>{10, 10, 900, 900} << QRect(10, 10, 1000, 720);
    }
    void placement()
    {
        QFETCH(QSize, screen);
        QFETCH(QList<int>, stored);
        QFETCH(QRect, expected);
        const WindowPlacement p =
            WindowPositionFor(position(stored[0], stored[1], stored[2], stored[3]), screen);
        QVERIFY(!p.maximized);
        QCOMPARE(p.geometry, expected);
    }

    void maximizedIgnoresTheStoredPlace()
    {
        const WindowPlacement p =
            WindowPositionFor(position(-5, -5, 5000, 5000, true), {1600, 1000});
        QVERIFY(p.maximized);
    }

    void restoreAppliesAndStoreWritesBack()
    {
        TfrmMain frm; // the offscreen screen is 800 x 600: the stored size fits on it
        const SettingsStore stored = position(60, 40, 700, 500);
        RestoreWindowPosition(frm, stored);
        QCOMPARE(frm.pos(), QPoint(60, 40));
        QCOMPARE(frm.size(), QSize(700, 500));
        QCOMPARE(frm.cbActive()->pos(), QPoint(700 - 80, 33));
        QCOMPARE(frm.cxLabel1()->y(), 33);

        SettingsStore written;
        StoreWindowPosition(frm, written);
        QCOMPARE(readSetting(written, keys::Left), 60);
        QCOMPARE(readSetting(written, keys::Top), 40);
        QCOMPARE(readSetting(written, keys::Width), 700);
        QCOMPARE(readSetting(written, keys::Height), 500);
        QCOMPARE(written.ReadString("Application Position", "Maximized", "absent"), "0");
    }
};

QTEST_MAIN(TestWindowPosition)
#include "testwindowposition.moc"
