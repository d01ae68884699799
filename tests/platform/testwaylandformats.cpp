// The formats the Wayland session asks of another program's offer, and the ones it offers
// for a copy back: both follow the X11 lists, so that an item reads and pastes alike on
// either display server.

#include "platform/clipboardwriter.h"
#include "platform/desktopplatform.h"
#include "platform/wayland/selectionreadplan.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

using namespace quorvo;

namespace {

// "storeAs<-mimeType" for each part, "?" after a part only noted, "L" after Latin-1 text.
QStringList describe(const QList<SelectionReadPart> &parts)
{
    QStringList out;
    for (const SelectionReadPart &p : parts) {
        QString line = p.storeAs == p.mimeType ? p.storeAs : p.storeAs + "<-" + p.mimeType;
        if (!p.fetch)
            line += u'?';
        if (p.latin1)
            line += u'L';
        out << line;
    }
    return out;
}

QByteArray formatOf(const QList<std::pair<QString, QByteArray>> &formats, const QString &type)
{
    for (const auto &[name, bytes] : formats) {
        if (name == type)
            return bytes;
    }
    return "<none>";
}

} // namespace

class TestWaylandFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readPlan_data()
    {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<QStringList>("read");
        QTest::newRow("wl-copy text") << QStringList{"text/plain", "text/plain;charset=utf-8",
                                                     "TEXT", "STRING", "UTF8_STRING"}
                                      << true << QStringList{"text/plain<-UTF8_STRING"};
        QTest::newRow("Latin-1 only")
            << QStringList{"STRING"} << true << QStringList{"text/plain<-STRINGL"};
        QTest::newRow("browser HTML with its text and source")
            << QStringList{"text/html", "text/x-moz-url-priv", "text/plain;charset=utf-8"} << true
            << QStringList{"text/plain<-text/plain;charset=utf-8", "text/html",
                           "text/x-moz-url-priv"};
        QTest::newRow("file manager list and its rendering")
            << QStringList{"x-special/gnome-copied-files", "text/uri-list", "text/plain"} << true
            << QStringList{"text/plain", "text/uri-list", "x-special/gnome-copied-files"};
        QTest::newRow("one picture, lossless first")
            << QStringList{"image/jpeg", "image/bmp", "image/png"} << true
            << QStringList{"image/png"};
        QTest::newRow("any picture type")
            << QStringList{"image/webp", "image/gif"} << true << QStringList{"image/webp"};
        QTest::newRow("picture not wanted: only noted")
            << QStringList{"image/png", "text/rtf"} << false
            << QStringList{"text/rtf", "image/png?"};
        QTest::newRow("nothing wanted")
            << QStringList{"application/x-private", "SAVE_TARGETS"} << true << QStringList{};
    }
    void readPlan()
    {
        QFETCH(QStringList, offered);
        QFETCH(bool, pictures);
        QFETCH(QStringList, read);
        QCOMPARE(describe(PlanSelectionRead(offered, pictures)), read);
    }

    void copyBackOffersWhatX11Offers()
    {
        QImage picture(5, 3, QImage::Format_RGB32);
        picture.fill(Qt::darkMagenta);
        ClipboardOffer offer;
        offer.text = QStringLiteral("first\r\nsecond \u00e4\r\n");
        offer.htmlFormat = "Version:0.9\r\nStartHTML:0000000055\r\nEndHTML:0000000068\r\n"
                           "<b>bold</b>\r\n";
        offer.rtf = "{\\rtf1 x}";
        offer.picture = picture;
        offer.files = {QStringLiteral("/tmp/a b.txt")};

        const auto formats = OfferFormats(offer);

        const QByteArray text = "first\nsecond \xc3\xa4";
        for (const char *type : {"text/plain", "text/plain;charset=utf-8", "UTF8_STRING"})
            QCOMPARE(formatOf(formats, type), text);
        QCOMPARE(formatOf(formats, "text/html"), QByteArray("<b>bold</b>\r\n"));
        QCOMPARE(formatOf(formats, "text/rtf"), offer.rtf);
        QCOMPARE(
            QImage::fromData(formatOf(formats, "image/png")).convertToFormat(QImage::Format_RGB32),
            picture);
        QCOMPARE(formatOf(formats, "text/uri-list").trimmed(), QByteArray("file:///tmp/a%20b.txt"));
        QCOMPARE(formatOf(formats, "x-special/gnome-copied-files"),
                 QByteArray("copy\nfile:///tmp/a%20b.txt"));
        QCOMPARE(formatOf(formats, "application/x-qt-image"), QByteArray("<none>"));
    }

    void displayServerFromQtPlatform_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("wayland");
        QTest::newRow("xcb") << "xcb" << false;
        QTest::newRow("wayland") << "wayland" << true;
        QTest::newRow("wayland-egl") << "wayland-egl" << true;
        QTest::newRow("offscreen, as the tests run") << "offscreen" << false;
    }
    void displayServerFromQtPlatform()
    {
        QFETCH(QString, platform);
        QFETCH(bool, wayland);
        QCOMPARE(DisplayServerOfPlatform(platform) == DisplayServer::Wayland, wayland);
    }
};

QTEST_MAIN(TestWaylandFormats)
#include "testwaylandformats.moc"
