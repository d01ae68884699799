#include "../output/outputfixture.h"
#include "core/settingkeys.h"
#include "platform/dummy/dummyclipboardwriter.h"
#include "ui/preview/previewpanel.h"
#include "ui/preview/textpreview.h"
#include "ui/preview/webpreview.h"
#include "ui/webengine/htmlpreview.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QVBoxLayout>
#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

namespace {

// A web server on the loopback address that notes every path asked for: a page, and a zip
// file that comes as a download.
class LocalWebServer final : public QTcpServer
{
public:
    QStringList requested;

    LocalWebServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    const QByteArray path = request.split(' ').value(1);
                    requested << QString::fromLatin1(path);
                    QByteArray body =
                        "<html><head><title>served</title></head><body>page</body></html>";
                    QByteArray type = "text/html";
                    if (path.endsWith(".zip")) {
                        body = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
                        type = "application/zip";
                    }
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + type +
                                  "\r\nContent-Length: " + QByteArray::number(body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
        listen(QHostAddress::LocalHost);
    }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }
};

} // namespace

// The HTML view on a real browser engine: what stored HTML from anyone's clipboard can do.
// The preview panel asked to show a link item to address.
struct LinkPreview
{
    OutputFixture f;
    DummyClipboardWriter writer;
    DummyForegroundProgram foreground;
    PreviewPanel panel{f.state, nullptr, &writer, &foreground};

    explicit LinkPreview(const QString &address, bool loadPages = true)
    {
        writeSetting(*f.state.Settings, keys::LoadLinkPages, loadPages);
        panel.resize(500, 400);
        panel.show();
        f.state.cdsClipboardData.setAfterPostEnabled(false);
        f.state.cdsClipboardData.Append(item(ctLink, address, address + "\r\n"));
        panel.cxGrid1DBTableView1CellClick(0, 0);
    }
};

class TestHtmlPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedHtmlRunsNoScriptAndLoadsNothingElse()
    {
        OutputFixture f;
        LocalWebServer server;
        QVERIFY(server.isListening());
        const QString secret = f.file("secret.png", "not for pages");
        const QString page = f.file("page.html", ("<html><head><title>quiet</title></head><body>"
                                                  "<script>document.title = 'script ran';</script>"
                                                  "<img src=\"" +
                                                  server.url("/pixel.png") +
                                                  "\">"
                                                  "<img src=\"" +
                                                  QUrl::fromLocalFile(secret).toString() +
                                                  "\">"
                                                  "<iframe src=\"" +
                                                  server.url("/frame.html") +
                                                  "\"></iframe>"
                                                  "</body></html>")
                                                     .toUtf8());
        HtmlPreview view;
        view.resize(400, 300);
        view.show();
        QSignalSpy loaded(&view, &HtmlPreview::pageLoaded);
        view.showUrl(QUrl::fromLocalFile(page));
        QVERIFY(loaded.wait(60000));
        QCOMPARE(view.title(), QStringLiteral("quiet"));
        QTest::qWait(500);
        QVERIFY2(server.requested.isEmpty(), qPrintable(server.requested.join(' ')));
        QCOMPARE(view.contextMenuPolicy(), Qt::NoContextMenu);
    }

    // Tab and Shift+Tab walk through the page's links and then out of the page, both ways.
    void tabLeavesThePage()
    {
        OutputFixture f;
        const QString page = f.file("page.html", "<html><body><p>text</p>"
                                                 "<a href=\"https://example.org/\">one</a>"
                                                 "</body></html>");
        QWidget window;
        auto *before = new QLineEdit(&window);
        auto *view = new HtmlPreview(&window);
        auto *after = new QLineEdit(&window);
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : {static_cast<QWidget *>(before), static_cast<QWidget *>(view),
                           static_cast<QWidget *>(after)})
            layout->addWidget(w);
        window.resize(400, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy loaded(view, &HtmlPreview::pageLoaded);
        view->showUrl(QUrl::fromLocalFile(page));
        QVERIFY(loaded.wait(60000));

        const auto tabFrom = [](Qt::KeyboardModifiers modifiers) {
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused);
            QTest::keyClick(focused, Qt::Key_Tab, modifiers);
        };
        before->setFocus();
        QTRY_VERIFY(before->hasFocus());
        for (int i = 0; i < 4 && !after->hasFocus(); ++i) {
            tabFrom({});
            QTest::qWait(300);
        }
        QTRY_VERIFY_WITH_TIMEOUT(after->hasFocus(), 5000);
        for (int i = 0; i < 4 && !before->hasFocus(); ++i) {
            tabFrom(Qt::ShiftModifier);
            QTest::qWait(300);
        }
        QTRY_VERIFY_WITH_TIMEOUT(before->hasFocus(), 5000);
    }

    // A link whose page cannot be loaded says so, with its address, instead of a white pane;
    // also where the engine writes the address otherwise than the item (a "/" added).
    void unreachablePageIsNamed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("with a path") << "/gone";
        QTest::newRow("without a path") << "";
    }
    void unreachablePageIsNamed()
    {
        QFETCH(QString, path);
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString address =
            QStringLiteral("http://127.0.0.1:%1%2").arg(closed.serverPort()).arg(path);
        closed.close(); // nothing answers there any more
        LinkPreview p(address);
        QTRY_VERIFY_WITH_TIMEOUT(p.panel.mClipboardItemContent()->isVisible(), 60000);
        QCOMPARE(p.panel.mClipboardItemContent()->toPlainText(),
                 "The page could not be loaded:\n" + address);
        QVERIFY(!p.panel.wbClipboardItem()->isVisible());
    }

    // With pages of links off, a link shows its address and asks nothing of the network
    // (no page engine even starts) until "Load page" is pressed.
    void linkPageWaitsToBeAskedFor()
    {
        LocalWebServer server;
        QVERIFY(server.isListening());
        const QString address = server.url("/held");
        LinkPreview p(address, false);
        TextPreview *editor = p.panel.mClipboardItemContent();
        QVERIFY(editor->isVisible());
        QVERIFY(editor->toPlainText().startsWith(address));
        QVERIFY(p.panel.btnLoadPage()->isVisible());
        QVERIFY(!p.panel.findChild<WebPreview *>());
        QVERIFY(server.requested.isEmpty());

        QSignalSpy loaded(p.panel.wbClipboardItem(), &WebPreview::pageLoaded);
        p.panel.btnLoadPage()->click();
        QVERIFY(!p.panel.btnLoadPage()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 60000);
        QCOMPARE(loaded.first().first().toBool(), true);
        QCOMPARE(server.requested.value(0), QStringLiteral("/held"));
        QVERIFY(p.panel.wbClipboardItem()->isVisible());
    }

    // A URL item whose address turns into a download shows the refusal notice instead.
    void downloadIsRefused()
    {
        LocalWebServer server;
        LinkPreview p(server.url("/archive.zip"));
        QTRY_VERIFY_WITH_TIMEOUT(p.panel.mClipboardItemContent()->isVisible(), 60000);
        QCOMPARE(p.panel.mClipboardItemContent()->toPlainText(),
                 QStringLiteral("This is a link to a file, cannot preview"));
        QVERIFY(!p.panel.wbClipboardItem()->isVisible());
        QVERIFY(server.requested.contains("/archive.zip"));
    }
};

QTEST_MAIN(TestHtmlPreview)
#include "testhtmlpreview.moc"
