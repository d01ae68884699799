#include "ui/capture/fCaptureForm.h"

#include <QtTest>

using namespace quorvo;

class TestCaptureForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A drag in any direction reports the same rectangle, in the picture's pixels.
    void drag_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("down right") << QPoint(10, 20) << QPoint(50, 60) << QRect(20, 40, 80, 80);
        QTest::newRow("up left") << QPoint(50, 60) << QPoint(10, 20) << QRect(20, 40, 80, 80);
        QTest::newRow("click") << QPoint(30, 30) << QPoint(30, 30) << QRect(60, 60, 0, 0);
    }
    void drag()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, rect);
        // A picture with twice the window's pixels, as on a screen scaled by 2.
        QImage frozen(400, 300, QImage::Format_RGB32);
        frozen.fill(Qt::darkGreen);
        TfrmCaptureForm form(frozen);
        form.setGeometry(0, 0, 200, 150);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mousePress(&form, Qt::LeftButton, {}, from);
        QTest::mouseMove(&form, (from + to) / 2);
        QTest::mouseRelease(&form, Qt::LeftButton, {}, to);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(form.dragRect(), rect);
    }

    // The overlay dims the frozen screen, except the region being dragged.
    void dimsAllButTheDraggedRegion()
    {
        QImage frozen(200, 150, QImage::Format_RGB32);
        frozen.fill(QColor(200, 200, 200));
        TfrmCaptureForm form(frozen);
        form.setGeometry(0, 0, 200, 150);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.cursor().shape(), Qt::CrossCursor);
        QVERIFY(qGray(form.grab().toImage().pixel(100, 75)) < 180);

        QTest::mousePress(&form, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseMove(&form, QPoint(150, 120));
        const QImage shown = form.grab().toImage();
        QCOMPARE(shown.pixelColor(100, 80), QColor(200, 200, 200)); // inside: as it was
        QVERIFY(qGray(shown.pixel(20, 20)) < 180);                  // outside: dimmed
        QTest::mouseRelease(&form, Qt::LeftButton, {}, QPoint(150, 120));
    }

    void escapeCancels()
    {
        TfrmCaptureForm form(QImage(100, 100, QImage::Format_RGB32));
        form.setGeometry(0, 0, 100, 100);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(&form, Qt::RightButton, {}, QPoint(5, 5)); // other buttons: nothing
        QVERIFY(form.isVisible());
        QTest::keyClick(&form, Qt::Key_Escape);
        QCOMPARE(form.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestCaptureForm)
#include "testcaptureform.moc"
