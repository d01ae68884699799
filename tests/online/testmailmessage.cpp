// The recipient rules of the To field and the attachment checks that come before sending.
#include "online/mailmessage.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quorvo;

class TestMailMessage : public QObject
{
    Q_OBJECT

private slots:
    void recipients_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("valid");
        QTest::newRow("semicolon and blank") << "a@example.com; b@example.org"
                                             << QStringList{"a@example.com", "b@example.org"} << true;
        QTest::newRow("name and address split at the blank")
            << "Anna <a@example.com>" << QStringList{"Anna", "<a@example.com>"} << false;
        QTest::newRow("trailing semicolon adds an empty entry")
            << "a@example.com;" << QStringList{"a@example.com", ""} << false;
        QTest::newRow("address in brackets") << "<a@example.com>" << QStringList{"<a@example.com>"}
                                             << true;
        QTest::newRow("empty") << "  " << QStringList{} << false;
        QTest::newRow("line break inside") << "a@example.com\r\nRCPT TO:<x@example.com>"
                                           << QStringList{"a@example.com", "RCPT", "TO:<x@example.com>"}
                                           << false;
    }
    void recipients()
    {
        QFETCH(QString, to);
        QFETCH(QStringList, entries);
        QFETCH(bool, valid);
        QCOMPARE(SplitRecipients(to), entries);
        QCOMPARE(CollectRecipients(entries), valid);
    }

    void bareAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        QTest::newRow("name and address") << "Sent By Quorvo <me@example.com>" << "me@example.com";
        QTest::newRow("bare") << " me@example.com " << "me@example.com";
        QTest::newRow("unclosed") << "x <me@example.com" << "me@example.com";
    }
    void bareAddress()
    {
        QFETCH(QString, text);
        QFETCH(QString, address);
        QCOMPARE(BareAddress(text), address);
    }

    // A file named for attaching that is gone or is a folder stops the message: the person
    // meant to send it.
    void unreadableAttachmentStopsTheMessage()
    {
        QTemporaryDir dir;
        MailMessage m;
        m.fromAddress = QStringLiteral("me@example.com");
        m.to = {QStringLiteral("you@example.com")};
        m.subject = QStringLiteral("s");
        m.text = QStringLiteral("t");
        m.attachmentPath = dir.filePath(QStringLiteral("gone.txt"));
        ComposedMail r = ComposeMessage(m);
        QVERIFY(!r.ok);
        QVERIFY(r.bytes.isEmpty());
        QCOMPARE(r.error, QStringLiteral("The file to attach is gone: ") + m.attachmentPath);
        m.attachmentPath = dir.path();
        r = ComposeMessage(m);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QStringLiteral("The file to attach is a folder: ") + dir.path());
    }
};

QTEST_GUILESS_MAIN(TestMailMessage)
#include "testmailmessage.moc"
