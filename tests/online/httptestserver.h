#pragma once

#include "online/httpclient.h"
#include "pythonserver.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
        m_info = m_server.start({QStringLiteral(QUORVO_TEST_HTTPSERVER), m_dir.path()});
        return !m_info.isEmpty();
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
    PythonServer m_server;
    QJsonObject m_info;
};

} // namespace quorvo::test
