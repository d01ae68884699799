// The HTTP client against a real web server on loopback: answers, limits, broken connections,
// TLS checks and downloads that replace a file whole or not at all.
#include "httptestserver.h"
#include "online/httpclient.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvo;
using quorvo::test::HttpTestServer;
using Status = HttpResult::Status;

class TestHttpClient : public QObject
{
    Q_OBJECT

private:
    HttpTestServer m_server;

    static HttpOptions quick()
    {
        HttpOptions o;
        o.connectTimeoutSeconds = 5;
        o.stallTimeoutSeconds = 2;
        o.maxBodyBytes = 64 * 1024;
        return o;
    }
    // The folder's file names, hidden ones included: a download leaves no temporary file.
    static QStringList filesIn(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        QVERIFY(m_server.putFile(QStringLiteral("hello.txt"), "Hello, world\n"));
    }

    void get_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QString>("errorPart");
        QTest::newRow("a file") << "hello.txt" << int(Status::Answered) << 200 << "";
        QTest::newRow("three redirects followed")
            << "redirect/3" << int(Status::Answered) << 200 << "";
        QTest::newRow("too many redirects")
            << "redirect/9" << int(Status::NoAnswer) << 0 << "redirected too many times";
        QTest::newRow("missing file") << "nothing.txt" << int(Status::Answered) << 404 << "";
        QTest::newRow("server error") << "status/500" << int(Status::Answered) << 500 << "";
        QTest::newRow("500 MB announced")
            << "announce-big" << int(Status::TooLarge) << 0 << "larger than 65536 bytes";
        QTest::newRow("too much without a length")
            << "stream/100000" << int(Status::TooLarge) << 0 << "larger than 65536 bytes";
        QTest::newRow("just under the limit")
            << "stream/65536" << int(Status::Answered) << 200 << "";
        QTest::newRow("connection closed midway")
            << "cut/3000" << int(Status::NoAnswer) << 0 << "broke off";
        QTest::newRow("server stalls")
            << "stall" << int(Status::NoAnswer) << 0 << "did not answer in time";
    }
    void get()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(int, httpStatus);
        QFETCH(QString, errorPart);
        const HttpResult r = HttpGet(m_server.address(false, path), quick());
        QCOMPARE(int(r.status), status);
        QCOMPARE(r.httpStatus, httpStatus);
        QVERIFY2(r.error.contains(errorPart), qPrintable(r.error));
        if (r.ok() && !path.startsWith(u"stream/"))
            QCOMPARE(r.body, QByteArray("Hello, world\n"));
        if (path == u"stream/65536")
            QCOMPARE(r.body, QByteArray(65536, 'y'));
    }

    void nothingListening()
    {
        // A port that was just free.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        const HttpResult r = HttpGet(QStringLiteral("http://127.0.0.1:%1/").arg(port), quick());
        QCOMPARE(r.status, Status::NoAnswer);
        QVERIFY2(r.error.contains(QLatin1String("No server answers")), qPrintable(r.error));
    }

    void onlyHttpAndHttps()
    {
        QTemporaryDir dir;
        const HttpResult r = HttpGet(QUrl::fromLocalFile(dir.path()).toString(), quick());
        QCOMPARE(r.status, Status::NoAnswer);
    }

    // The server's certificate is checked: trusted through the given CA file only, and a
    // redirect from HTTPS to a plain address is not followed.
    void tls()
    {
        HttpOptions trusted = quick();
        trusted.caFile = m_server.caFile();
        const HttpResult ok = HttpGet(m_server.address(true, QStringLiteral("hello.txt")), trusted);
        QVERIFY2(ok.ok(), qPrintable(ok.error));
        QCOMPARE(ok.body, QByteArray("Hello, world\n"));

        const HttpResult untrusted =
            HttpGet(m_server.address(true, QStringLiteral("hello.txt")), quick());
        QCOMPARE(untrusted.status, Status::NoAnswer);
        QVERIFY2(untrusted.error.contains(QLatin1String("certificate")),
                 qPrintable(untrusted.error));

        const HttpResult down = HttpGet(m_server.address(true, QStringLiteral("tohttp")), trusted);
        QCOMPARE(down.status, Status::NoAnswer);
        QVERIFY(TlsLibrariesReady());
    }

    void getToFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("whole answer") << "hello.txt" << true;
        QTest::newRow("connection closed midway") << "cut/20000" << false;
        QTest::newRow("too large") << "stream/100000" << false;
        QTest::newRow("error page") << "status/503" << false;
        QTest::newRow("missing file") << "nothing.txt" << false;
    }
    // The old file stays untouched unless the whole answer arrived; no half file is left.
    void getToFile()
    {
        QFETCH(QString, path);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("German.clf"));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
        old.close();
        const HttpResult r = HttpGetToFile(m_server.address(false, path), target, quick());
        QCOMPARE(r.ok(), replaced);
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 replaced ? QByteArray("Hello, world\n") : QByteArray("old contents"));
        QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("German.clf")});
    }

    // Cancelling from the progress report ends the transfer and leaves no file.
    void cancelDownload()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("big.bin"));
        std::atomic_bool cancel = false;
        qint64 seen = 0;
        HttpOptions o = quick();
        o.maxBodyBytes = 10 * 1024 * 1024;
        o.cancel = &cancel;
        o.progress = [&](qint64 received, qint64) {
            seen = received;
            if (received > 0)
                cancel = true;
        };
        const HttpResult r =
            HttpGetToFile(m_server.address(false, QStringLiteral("stream/5000000")), target, o);
        QCOMPARE(r.status, Status::Cancelled);
        QVERIFY(seen > 0);
        QVERIFY(filesIn(dir.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "testhttpclient.moc"
