#pragma once

#include "pythonserver.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace quorvo::test {

// The loopback SMTP server of smtpserver.py with a self-signed certificate of its own, one
// per test class: start() in initTestCase, the object's end stops it.
class SmtpTestServer
{
public:
    // The account its AUTH accepts.
    static QString user() { return QStringLiteral("sender@example.test"); }
    static QString password() { return QStringLiteral("s3cret pass\u00e9"); }

    bool start()
    {
        const QString cert = m_dir.filePath(QStringLiteral("cert.pem"));
        const QString key = m_dir.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        openssl.setStandardOutputFile(QProcess::nullDevice());
        openssl.setStandardErrorFile(QProcess::nullDevice());
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"),
                       QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return false;
        m_caFile = cert;
        QDir(m_dir.path()).mkpath(QStringLiteral("mail"));
        m_ports = m_server.start({QStringLiteral(QUORVO_TEST_SMTPSERVER), cert, key, mailFolder()});
        return !m_ports.isEmpty();
    }

    int port(const char *name) const { return m_ports.value(QLatin1String(name)).toInt(); }
    QString caFile() const { return m_caFile; }
    QString mailFolder() const { return m_dir.filePath(QStringLiteral("mail")); }

    // How many messages it has accepted so far.
    int received() const
    {
        return int(QDir(mailFolder()).entryList({QStringLiteral("*.json")}, QDir::Files).size());
    }
    // The n-th message accepted (1-based), as smtpserver.py parsed it back.
    QJsonObject message(int n) const
    {
        QFile file(QDir(mailFolder()).filePath(QStringLiteral("%1.json").arg(n)));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    // The recipients it was asked to take, in order, refused ones included.
    QStringList triedRecipients() const
    {
        QFile file(QDir(mailFolder()).filePath(QStringLiteral("rcpt.log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // All values of the header name in a parsed message, in order.
    static QStringList headers(const QJsonObject &message, const QString &name)
    {
        QStringList values;
        for (const QJsonValue &h : message.value(QStringLiteral("headers")).toArray()) {
            const QJsonArray pair = h.toArray();
            if (pair.at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
                values << pair.at(1).toString();
        }
        return values;
    }
    static QByteArray partData(const QJsonObject &message, int index)
    {
        const QJsonObject part =
            message.value(QStringLiteral("parts")).toArray().at(index).toObject();
        return QByteArray::fromBase64(part.value(QStringLiteral("data")).toString().toLatin1());
    }
    static QJsonObject part(const QJsonObject &message, int index)
    {
        return message.value(QStringLiteral("parts")).toArray().at(index).toObject();
    }

private:
    QTemporaryDir m_dir;
    PythonServer m_server;
    QJsonObject m_ports;
    QString m_caFile;
};

} // namespace quorvo::test
