#pragma once

#include "filetree.h"
#include "pythonserver.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QString>

namespace quorvo::test {

// openssl with args; its standard output in *out. False (with its complaint in the test's
// output) when it fails.
inline bool openssl(const QStringList &args, QByteArray *out = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << "openssl" << args << p.readAllStandardError();
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    return true;
}

// A vendor's signing key made for the run: Ed25519 or RSA (signing with PSS padding).
class SigningKey
{
public:
    // kind: "ed25519" or "rsa"; the private half is written to pemPath.
    bool make(const QString &pemPath, const QString &kind)
    {
        m_pem = pemPath;
        m_kind = kind;
        QStringList gen{QStringLiteral("genpkey"), QStringLiteral("-algorithm"), kind,
                        QStringLiteral("-out"), pemPath};
        if (kind == QLatin1String("rsa"))
            gen << QStringLiteral("-pkeyopt") << QStringLiteral("rsa_keygen_bits:2048");
        QByteArray der;
        if (!openssl(gen) ||
            !openssl({QStringLiteral("pkey"), QStringLiteral("-in"), pemPath,
                      QStringLiteral("-pubout"), QStringLiteral("-outform"), QStringLiteral("DER")},
                     &der))
            return false;
        m_public = der.toBase64();
        return true;
    }

    // The public half as the program takes it (QUORVO_UPDATE_PUBLIC_KEY): base64 DER.
    QByteArray publicKey() const { return m_public; }

    // Writes file + ".sig", a detached signature of the file's bytes.
    bool sign(const QString &file) const
    {
        const QString sig = file + QStringLiteral(".sig");
        if (m_kind == QLatin1String("ed25519"))
            return openssl({QStringLiteral("pkeyutl"), QStringLiteral("-sign"),
                            QStringLiteral("-inkey"), m_pem, QStringLiteral("-rawin"),
                            QStringLiteral("-in"), file, QStringLiteral("-out"), sig});
        return openssl({QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-sign"),
                        m_pem, QStringLiteral("-sigopt"), QStringLiteral("rsa_padding_mode:pss"),
                        QStringLiteral("-sigopt"), QStringLiteral("rsa_pss_saltlen:-1"),
                        QStringLiteral("-out"), sig, file});
    }

private:
    QString m_pem;
    QString m_kind;
    QByteArray m_public;
};

// The vendor's site of the update tests: updateserver.py serving a folder on loopback. The
// object's end stops it.
class UpdateTestServer
{
public:
    // Where a release's files lie on the site.
    static constexpr const char *VersionFile = "quorvo/version.txt";
    static constexpr const char *ProgramFile = "32/quorvo";
    static constexpr const char *ManifestFile = "32/quorvo.manifest";

    // cert and key: serve HTTPS with them.
    bool start(const QString &siteFolder, const QString &cert = {}, const QString &key = {})
    {
        m_folder = siteFolder;
        m_scheme = cert.isEmpty() ? QStringLiteral("http") : QStringLiteral("https");
        QStringList args{QStringLiteral(QUORVO_TEST_UPDATESERVER), siteFolder};
        if (!cert.isEmpty())
            args << cert << key;
        m_port = m_server.start(args).value(QLatin1String("port")).toInt();
        return m_port > 0;
    }

    // The base address the program is pointed at (QUORVO_VENDOR_SITE).
    QString site() const { return QStringLiteral("%1://127.0.0.1:%2/").arg(m_scheme).arg(m_port); }
    // A file of the site on disk.
    QString file(const QString &name) const { return QDir(m_folder).filePath(name); }

    // Publishes a release in place of the one before: the version file with versionText
    // (none when it is null), the program, and the manifest that describes it as `version`,
    // signed with `key` (unsigned without one).
    bool publish(const QByteArray &versionText, const QByteArray &program, int version,
                 const SigningKey *key)
    {
        for (const char *name : {VersionFile, ProgramFile, ManifestFile}) {
            const QString path = file(QString::fromLatin1(name));
            for (const char *extra : {"", ".sig", ".cut", ".slow", ".status"})
                QFile::remove(path + QLatin1String(extra));
        }
        if (!versionText.isNull())
            writeFile(file(QString::fromLatin1(VersionFile)), versionText);
        const QString manifest = file(QString::fromLatin1(ManifestFile));
        writeFile(file(QString::fromLatin1(ProgramFile)), program);
        writeFile(manifest, Manifest(version, program));
        return !key || key->sign(manifest);
    }

    // The signed description of a release, as the vendor writes it.
    static QByteArray Manifest(int version, const QByteArray &program)
    {
        return "program=quorvo\nversion=" + QByteArray::number(version) +
               "\nsha256=" + QCryptographicHash::hash(program, QCryptographicHash::Sha256).toHex() +
               '\n';
    }

private:
    PythonServer m_server;
    QString m_folder;
    QString m_scheme;
    int m_port = 0;
};

} // namespace quorvo::test
