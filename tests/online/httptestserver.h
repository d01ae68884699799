#pragma once

#include "online/httpclient.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

namespace quorvo::test {

// The loopback web server of httpserver.py, one per test class: start() in initTestCase, the
// object's end stops it.
class HttpTestServer
{
public:
    // The Facebook application the server expects.
    static QString appId() { return QStringLiteral("123456789012345"); }
    static QString appSecret() { return QStringLiteral("0123456789abcdef0123456789abcdef"); }

    bool start()
    {
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(QStringLiteral(QUORVO_TEST_PYTHON),
                       {QStringLiteral(QUORVO_TEST_HTTPSERVER), m_dir.path()});
        if (!m_server.waitForStarted(10000))
            return false;
        while (!m_server.canReadLine()) {
            if (!m_server.waitForReadyRead(30000))
                return false;
        }
        m_info = QJsonDocument::fromJson(m_server.readLine()).object();
        return !m_info.isEmpty();
    }

    ~HttpTestServer()
    {
        m_server.closeWriteChannel();
        if (!m_server.waitForFinished(3000))
            m_server.kill();
        m_server.waitForFinished(3000);
    }

    // "http://127.0.0.1:<port>/"
    QString base() const { return address(false, QString()); }
    QString address(bool tls, const QString &path) const
    {
        return QStringLiteral("%1://127.0.0.1:%2/%3")
            .arg(tls ? u"https" : u"http")
            .arg(m_info.value(tls ? u"https" : u"http").toInt())
            .arg(path);
    }
    QString caFile() const { return m_info.value(u"ca").toString(); }

    // Where the files it serves are.
    QString site(const QString &name) const
    {
        return QDir(m_dir.filePath(QStringLiteral("site"))).filePath(name);
    }
    bool putFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = site(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // Sets one value of the server's behaviour (see httpserver.py), given as JSON.
    bool control(const char *key, const QByteArray &json) const
    {
        const QString query = QString::fromLatin1(key) + u'=' +
                              QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(json)));
        return HttpGet(address(false, QStringLiteral("control?") + query)).ok();
    }
    // The Graph API and login requests it has seen, oldest first.
    QJsonArray requests() const
    {
        QFile file(m_dir.filePath(QStringLiteral("requests.json")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).array();
    }
    QJsonArray requestsTo(const QString &path) const
    {
        QJsonArray found;
        for (const QJsonValue &r : requests()) {
            if (r.toObject().value(u"path").toString() == path)
                found.append(r);
        }
        return found;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    QJsonObject m_info;
};

} // namespace quorvo::test
