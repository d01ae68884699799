#include "capture/imagecapture.h"
#include "capturefixture.h"
#include "repository/ziparchive.h"

#include <QBuffer>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

namespace {

// A picture of noise, so that its PNG has some kilobytes and sizes are worth comparing.
QImage picture(QRgb seed)
{
    QImage image(48, 40, QImage::Format_ARGB32);
    QRandomGenerator noise(seed);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, noise.generate() | 0x80000000u);
    return image;
}

QStringList storedFiles(const CaptureFixture &f)
{
    return QDir(f.state.folders.DataFolder).entryList(QDir::Files, QDir::Name);
}

// The picture stored under a caption, in whichever form it has.
QImage storedPicture(CaptureFixture &f, const QString &caption)
{
    const QString zip = f.dataFile(caption + "-File.zip");
    if (!QFileInfo::exists(zip))
        return QImage(f.dataFile(caption)).convertToFormat(QImage::Format_ARGB32);
    const QString out = f.dir.filePath("unzipped");
    QDir(out).removeRecursively();
    QStringList written;
    if (!ZipArchive::extractAll(zip, out, &written) || written.size() != 1)
        return {};
    return QImage(written.first()).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestImageCapture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storeAndFindAgain_data()
    {
        QTest::addColumn<bool>("zip");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("plain") << false << QStringList{"image1.png", "image2.png"};
        QTest::newRow("zip storage")
            << true << QStringList{"image1.png-File.zip", "image2.png-File.zip"};
    }
    void storeAndFindAgain()
    {
        QFETCH(bool, zip);
        QFETCH(QStringList, files);
        CaptureFixture f;
        writeSetting(*f.state.Settings, keys::ZipFolder, zip);
        const QImage red = picture(qRgb(255, 0, 0));
        const QImage blue = picture(qRgb(0, 0, 255));
        for (const QImage &image : {red, blue, red}) {
            const StoreImageResult r = StoreImageItem(f.ctx, image);
            QVERIFY2(r.result, qPrintable(r.result.message));
            QVERIFY(r.itemCurrent);
        }
        QCOMPARE(f.table().size(), 2);
        QCOMPARE(f.table().currentRow(), 0); // the stored red picture
        QCOMPARE(f.table().at(0).Caption, "image1.png");
        QCOMPARE(f.table().at(0).TheContent, "image1.png");
        QCOMPARE(f.table().at(0).CopiedFrom, "Editor - notes.txt");
        QVERIFY(f.table().at(0).ContentType == ctImage ||
                f.table().at(0).ContentType >= FirstOwnPicture);
        QCOMPARE(storedFiles(f), files);
        // Measured on the picture itself, also when only its archive stays in DataFolder.
        QVERIFY(EncodePng(red).size() > 2048);
        QCOMPARE(f.table().at(0).ItemSize, std::nearbyint(EncodePng(red).size() / 1024.0));
    }

    // A picture offered as a PNG file is kept as it came (here with a text chunk and a
    // compression of its own that our encoding would not reproduce), and the same file
    // offered again finds it.
    void offeredPngKeptAsItCame()
    {
        CaptureFixture f;
        const QImage image = picture(qRgb(9, 9, 9));
        QByteArray offered;
        {
            QBuffer buffer(&offered);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "png");
            writer.setText("Software", "another program");
            writer.setQuality(100);
            QVERIFY(writer.write(image));
        }
        QVERIFY(offered != EncodePng(image));
        QVERIFY(StoreImageItem(f.ctx, image, offered).itemCurrent);
        QFile stored(f.dataFile("image1.png"));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), offered);
        QVERIFY(StoreImageItem(f.ctx, image, offered).itemCurrent);
        QCOMPARE(f.table().size(), 1);
        QCOMPARE(f.table().at(0).ItemSize, std::nearbyint(offered.size() / 1024.0));
    }

    // The number of a deleted picture item is free again.
    void freedNumberIsTakenAgain()
    {
        CaptureFixture f;
        QVERIFY(StoreImageItem(f.ctx, picture(qRgb(1, 1, 1))).result);
        QVERIFY(StoreImageItem(f.ctx, picture(qRgb(2, 2, 2))).result);
        QVERIFY(QFile::remove(f.dataFile("image1.png")));
        f.state.cdsClipboardData.deleteRow(0);
        QVERIFY(StoreImageItem(f.ctx, picture(qRgb(3, 3, 3))).result);
        QCOMPARE(f.table().at(1).Caption, "image1.png");
    }

    // A number stays taken while its picture is stored in either form or a row names it,
    // so that a new picture never replaces the one another item shows.
    void takenNumbers_data()
    {
        QTest::addColumn<bool>("zipFirst");
        QTest::addColumn<bool>("zipSecond");
        QTest::addColumn<bool>("removeFirstFile");
        QTest::newRow("plain, then zip storage") << false << true << false;
        QTest::newRow("zip storage, then plain") << true << false << false;
        QTest::newRow("file gone, row stays") << false << false << true;
    }
    void takenNumbers()
    {
        QFETCH(bool, zipFirst);
        QFETCH(bool, zipSecond);
        QFETCH(bool, removeFirstFile);
        CaptureFixture f;
        const QImage first = picture(qRgb(1, 1, 1));
        const QImage second = picture(qRgb(2, 2, 2));
        writeSetting(*f.state.Settings, keys::ZipFolder, zipFirst);
        QVERIFY(StoreImageItem(f.ctx, first).itemCurrent);
        if (removeFirstFile)
            QVERIFY(QFile::remove(f.dataFile("image1.png")));
        writeSetting(*f.state.Settings, keys::ZipFolder, zipSecond);
        QVERIFY(StoreImageItem(f.ctx, second).itemCurrent);

        QCOMPARE(f.table().size(), 2);
        QCOMPARE(f.table().at(0).Caption, "image1.png");
        QCOMPARE(f.table().at(1).Caption, "image2.png");
        if (!removeFirstFile)
            QCOMPARE(storedPicture(f, "image1.png"), first);
        QCOMPARE(storedPicture(f, "image2.png"), second);
    }

    // A stored PNG counts as the same picture only when a row names it.
    void duplicatesNeedARow()
    {
        CaptureFixture f;
        const QImage image = picture(qRgb(7, 7, 7));
        QFile stray(f.dataFile("image1.png"));
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.write(EncodePng(image));
        stray.close();
        bool found = true;
        QVERIFY(FindImageDuplicate(f.ctx, EncodePng(image), found));
        QVERIFY(!found);

        // A file item that is this very PNG is the stored picture.
        ItemRecord file;
        file.Caption = "image1.png";
        file.TheContent = "/home/u/image1.png";
        file.ContentType = ctFile;
        f.state.cdsClipboardData.Append(file);
        f.state.cdsClipboardData.setCurrentRow(-1);
        QVERIFY(FindImageDuplicate(f.ctx, EncodePng(image), found));
        QVERIFY(found);
        QCOMPARE(f.table().currentRow(), 0);
        // Same size, other bytes.
        QImage other = image;
        other.setPixel(5, 3, other.pixel(5, 3) ^ 1);
        QVERIFY(FindImageDuplicate(f.ctx, EncodePng(other), found));
        QVERIFY(!found);
    }

    void excludedPictureLeavesNoFile()
    {
        CaptureFixture f;
        writeSetting(*f.state.Settings, keys::AppsNotToStore, QStringLiteral("editor"));
        const StoreImageResult r = StoreImageItem(f.ctx, picture(qRgb(1, 1, 1)));
        QVERIFY(r.result && !r.itemCurrent);
        QCOMPARE(storedFiles(f), QStringList{});
    }

    void screenRegion_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<QRect>("region"); // empty: nothing is stored
        QTest::newRow("down right") << QPoint(10, 20) << QPoint(40, 30) << QRect(10, 20, 30, 10);
        QTest::newRow("up left") << QPoint(40, 30) << QPoint(10, 20) << QRect(10, 20, 30, 10);
        QTest::newRow("up right") << QPoint(10, 30) << QPoint(40, 20) << QRect(10, 20, 30, 10);
        QTest::newRow("click") << QPoint(5, 5) << QPoint(5, 5) << QRect();
        QTest::newRow("no height") << QPoint(5, 5) << QPoint(50, 5) << QRect();
    }
    void screenRegion()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        QFETCH(QRect, region);
        QImage screen(100, 60, QImage::Format_RGB32);
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                screen.setPixel(x, y, qRgb(x, y, 0));
        CaptureFixture f;
        const QRect rect = DragRect(start, end);
        QVERIFY(StoreScreenRegion(f.ctx, screen, rect).result);
        if (region.isEmpty()) {
            QCOMPARE(f.table().size(), 0);
            return;
        }
        QCOMPARE(rect, region);
        QCOMPARE(f.table().size(), 1);
        QImage stored(f.dataFile("image1.png"));
        QCOMPARE(stored.size(), region.size());
        QCOMPARE(stored.pixel(0, 0), qRgb(region.left(), region.top(), 0));
        QCOMPARE(stored.pixel(stored.width() - 1, stored.height() - 1),
                 qRgb(region.right(), region.bottom(), 0));
    }
};

QTEST_MAIN(TestImageCapture)
#include "testimagecapture.moc"
