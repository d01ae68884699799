#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace quorvo::test {

// The vendor's site of the update tests: updateserver.py serving a folder on loopback. The
// object's end stops it.
class UpdateTestServer
{
public:
    // cert and key: serve HTTPS with them.
    bool start(const QString &siteFolder, const QString &cert = {}, const QString &key = {})
    {
        m_scheme = cert.isEmpty() ? QStringLiteral("http") : QStringLiteral("https");
        QStringList args{QStringLiteral(QUORVO_TEST_UPDATESERVER), siteFolder};
        if (!cert.isEmpty())
            args << cert << key;
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(QStringLiteral(QUORVO_TEST_PYTHON), args);
        if (!m_server.waitForStarted(10000))
            return false;
        while (!m_server.canReadLine()) {
            if (!m_server.waitForReadyRead(15000))
                return false;
        }
        m_port = QJsonDocument::fromJson(m_server.readLine())
                     .object()
                     .value(QLatin1String("port"))
                     .toInt();
        return m_port > 0;
    }

    ~UpdateTestServer()
    {
        m_server.closeWriteChannel();
        if (!m_server.waitForFinished(3000))
            m_server.kill();
        m_server.waitForFinished(3000);
    }

    // The base address the program is pointed at (QUORVO_VENDOR_SITE).
    QString site() const { return QStringLiteral("%1://127.0.0.1:%2/").arg(m_scheme).arg(m_port); }

private:
    QProcess m_server;
    QString m_scheme;
    int m_port = 0;
};

} // namespace quorvo::test
