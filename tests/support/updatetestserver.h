#pragma once

#include "pythonserver.h"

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
        m_port = m_server.start(args).value(QLatin1String("port")).toInt();
        return m_port > 0;
    }

    // The base address the program is pointed at (QUORVO_VENDOR_SITE).
    QString site() const { return QStringLiteral("%1://127.0.0.1:%2/").arg(m_scheme).arg(m_port); }

private:
    PythonServer m_server;
    QString m_scheme;
    int m_port = 0;
};

} // namespace quorvo::test
