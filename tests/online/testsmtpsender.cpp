// Composing and sending against a real SMTP server on loopback, read back by another parser.
#include "online/mailmessage.h"
#include "online/smtpsender.h"
#include "smtptestserver.h"

#include <QTemporaryDir>
#include <QtTest>

#include <thread>

using namespace quorvo;
using quorvo::test::SmtpTestServer;
using Status = SendResult::Status;

class TestSmtpSender : public QObject
{
    Q_OBJECT

private:
    SmtpTestServer m_server;
    QTemporaryDir m_files;

    SmtpServer account(const char *portName, bool ssl) const
    {
        SmtpServer s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = m_server.port(portName);
        s.ssl = ssl;
        s.userName = SmtpTestServer::user();
        s.password = SmtpTestServer::password();
        s.caFile = m_server.caFile();
        return s;
    }
    static MailMessage mail(const QStringList &to, const QString &text = QStringLiteral("Hello"))
    {
        MailMessage m;
        m.fromName = QStringLiteral("Zoë Sender");
        m.fromAddress = SmtpTestServer::user();
        m.to = to;
        m.subject = QStringLiteral("Test");
        m.text = text;
        return m;
    }
    static SendResult send(const SmtpServer &server, const MailMessage &m)
    {
        const ComposedMail composed = ComposeMessage(m);
        if (!composed.ok)
            return SendResult{Status::Failed, composed.error, {}};
        QStringList rcpt;
        for (const QString &to : m.to)
            rcpt << BareAddress(to);
        return SendMail(server, m.fromAddress, rcpt, composed.bytes);
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }

    void messageArrivesWhole_data()
    {
        QTest::addColumn<QByteArray>("portName");
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<bool>("withAttachment");
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("STARTTLS, attachment") << QByteArray("starttls") << false << true << true;
        QTest::newRow("implicit TLS, attachment") << QByteArray("implicit") << true << true << true;
        QTest::newRow("plain server without STARTTLS")
            << QByteArray("plain") << false << false << false;
    }
    // Sender, recipients, a non-ASCII subject, the text with its byte-order mark and the
    // attachment's bytes come back equal from the server's own parser.
    void messageArrivesWhole()
    {
        QFETCH(QByteArray, portName);
        QFETCH(bool, ssl);
        QFETCH(bool, withAttachment);
        QFETCH(bool, encrypted);
        QByteArray fileBytes;
        for (int i = 0; i < 3000; ++i)
            fileBytes.append(char(i * 7 % 256));
        const QString filePath = m_files.filePath(QStringLiteral("Bericht für Anna.pdf"));
        QFile file(filePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fileBytes);
        file.close();

        MailMessage m = mail({QStringLiteral("one@example.test"), QStringLiteral("two@example.test")},
                             QStringLiteral("Grüße aus Köln,\nzweite Zeile — ✓\n.\nnach dem Punkt"));
        m.subject = QStringLiteral("Grüße — 日本語 and a long subject that goes past the fold of one line  ");
        if (withAttachment)
            m.attachmentPath = filePath;
        const int before = m_server.received();
        const SendResult r = send(account(portName.constData(), ssl), m);
        QCOMPARE(r.message, QStringLiteral("Email was sent successfully"));
        QCOMPARE(r.status, Status::Sent);
        QVERIFY2(r.serverReply.startsWith(QLatin1String("250")), qPrintable(r.serverReply));
        QCOMPARE(m_server.received(), before + 1);

        const QJsonObject got = m_server.message(before + 1);
        QCOMPARE(got.value("tls").toBool(), encrypted);
        QCOMPARE(got.value("authenticated").toBool(), encrypted);
        QCOMPARE(got.value("mail_from").toString(), SmtpTestServer::user());
        QCOMPARE(got.value("rcpt_tos").toVariant().toStringList(),
                 QStringList({"one@example.test", "two@example.test"}));
        QCOMPARE(SmtpTestServer::headers(got, "Subject"),
                 QStringList(QStringLiteral(
                     "Grüße — 日本語 and a long subject that goes past the fold of one line")));
        QCOMPARE(SmtpTestServer::headers(got, "From"),
                 QStringList(QStringLiteral("Zoë Sender <sender@example.test>")));
        QCOMPARE(SmtpTestServer::headers(got, "Reply-To"), SmtpTestServer::headers(got, "From"));
        QCOMPARE(SmtpTestServer::headers(got, "To"),
                 QStringList(QStringLiteral("one@example.test, two@example.test")));
        QCOMPARE(SmtpTestServer::headers(got, "X-Mailer"), QStringList(QStringLiteral("Quorvo")));
        QCOMPARE(SmtpTestServer::headers(got, "Message-ID").size(), 1);
        QCOMPARE(got.value("top_type").toString(),
                 withAttachment ? QStringLiteral("multipart/mixed")
                                : QStringLiteral("multipart/alternative"));

        const QJsonObject text = SmtpTestServer::part(got, 0);
        QCOMPARE(text.value("content_type").toString(), QStringLiteral("text/plain"));
        QCOMPARE(text.value("charset").toString(), QStringLiteral("utf-8"));
        QCOMPARE(text.value("encoding").toString(), QStringLiteral("quoted-printable"));
        QCOMPARE(SmtpTestServer::partData(got, 0),
                 QByteArray("\xEF\xBB\xBF")
                     + QStringLiteral("Grüße aus Köln,\r\nzweite Zeile — ✓\r\n.\r\nnach dem Punkt\r\n")
                           .toUtf8());
        if (withAttachment) {
            const QJsonObject att = SmtpTestServer::part(got, 1);
            QCOMPARE(att.value("content_type").toString(), QStringLiteral("application/pdf"));
            QCOMPARE(att.value("encoding").toString(), QStringLiteral("base64"));
            QCOMPARE(att.value("disposition").toString(), QStringLiteral("attachment"));
            QCOMPARE(att.value("filename").toString(), QStringLiteral("Bericht für Anna.pdf"));
            QCOMPARE(att.value("description").toString(),
                     QStringLiteral("Attached file: Bericht für Anna.pdf"));
            QCOMPARE(SmtpTestServer::partData(got, 1), fileBytes);
        }
    }

    // Line breaks typed into the subject, the sender's name or a recipient never begin a
    // header of their own.
    void headerInjectionStaysInItsHeader()
    {
        MailMessage m = mail({QStringLiteral("one@example.test")});
        m.subject = QStringLiteral("Hello\r\nBcc: victim@example.test");
        m.fromName = QStringLiteral("Eve\nX-Injected: yes");
        const int before = m_server.received();
        QCOMPARE(send(account("starttls", false), m).status, Status::Sent);
        const QJsonObject got = m_server.message(before + 1);
        QCOMPARE(SmtpTestServer::headers(got, "Subject"),
                 QStringList(QStringLiteral("Hello  Bcc: victim@example.test")));
        QVERIFY(SmtpTestServer::headers(got, "Bcc").isEmpty());
        QVERIFY(SmtpTestServer::headers(got, "X-Injected").isEmpty());
        QCOMPARE(got.value("rcpt_tos").toVariant().toStringList(), QStringList("one@example.test"));
    }

    void failuresNameTheirCause_data()
    {
        QTest::addColumn<QByteArray>("portName");
        QTest::addColumn<bool>("ssl");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("trustServer");
        QTest::addColumn<QStringList>("to");
        QTest::addColumn<int>("textSize");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("cause");
        const QString pass = SmtpTestServer::password();
        const QStringList one{QStringLiteral("one@example.test")};
        QTest::newRow("wrong password") << QByteArray("starttls") << false << "wrong" << true << one
                                        << 10 << int(Status::LoginFailed)
                                        << "refused the user name or password: 535";
        QTest::newRow("nothing listens") << QByteArray("closed") << false << pass << true << one
                                         << 10 << int(Status::LoginFailed)
                                         << "No mail server answers at 127.0.0.1:1";
        QTest::newRow("TLS to a plain port") << QByteArray("plain") << true << pass << true << one
                                             << 10 << int(Status::LoginFailed)
                                             << "TLS handshake with the mail server";
        QTest::newRow("certificate not trusted")
            << QByteArray("implicit") << true << pass << false << one << 10
            << int(Status::LoginFailed) << "certificate of the mail server at 127.0.0.1";
        QTest::newRow("recipient refused stops the rest")
            << QByteArray("starttls") << false << pass << true
            << QStringList{"one@example.test", "refused@example.test", "three@example.test"} << 10
            << int(Status::Refused)
            << "refused the recipient <refused@example.test>: 550 5.1.1 <refused@example.test>";
        QTest::newRow("message too large") << QByteArray("starttls") << false << pass << true << one
                                           << 2 * 1024 * 1024 << int(Status::Refused)
                                           << "refused the message as too large: 552";
        QTest::newRow("server closes before its answer")
            << QByteArray("starttls") << false << pass << true
            << QStringList{"drop@example.test"} << 10 << int(Status::Failed)
            << "conversation with the mail server at 127.0.0.1";
    }
    // Each failure comes back as what it is, and the server keeps nothing.
    void failuresNameTheirCause()
    {
        QFETCH(QByteArray, portName);
        QFETCH(bool, ssl);
        QFETCH(QString, password);
        QFETCH(bool, trustServer);
        QFETCH(QStringList, to);
        QFETCH(int, textSize);
        QFETCH(int, status);
        QFETCH(QString, cause);
        SmtpServer server = account(portName == "closed" ? "plain" : portName.constData(), ssl);
        if (portName == "closed")
            server.port = 1;
        server.password = password;
        if (!trustServer)
            server.caFile.clear(); // the system's store does not know the test's certificate
        const int before = m_server.received();
        const QStringList triedBefore = m_server.triedRecipients();
        const SendResult r = send(server, mail(to, QString(textSize, u'x')));
        QVERIFY2(r.message.contains(cause), qPrintable(r.message));
        QCOMPARE(int(r.status), status);
        QCOMPARE(m_server.received(), before);
        if (to.size() == 3)
            QCOMPARE(m_server.triedRecipients().mid(triedBefore.size()),
                     QStringList({"one@example.test", "refused@example.test"}));
    }

    // A server that never greets can be left: the cancel ends the wait.
    void cancelEndsTheWait()
    {
        std::atomic_bool cancel = false;
        std::thread canceller([&cancel] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            cancel = true;
        });
        const ComposedMail composed = ComposeMessage(mail({QStringLiteral("one@example.test")}));
        const SendResult r = SendMail(account("silent", false), SmtpTestServer::user(),
                                      {QStringLiteral("one@example.test")}, composed.bytes, &cancel);
        canceller.join();
        QCOMPARE(r.status, Status::Cancelled);
    }
};

QTEST_GUILESS_MAIN(TestSmtpSender)
#include "testsmtpsender.moc"
