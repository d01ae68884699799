#include "online/updatemanifest.h"

#include "online/signaturecheck.h"

#include <QHash>
#include <QList>
#include <algorithm>

namespace quorvo {

namespace {

std::optional<UpdateManifest> refuse(QString *why, const QString &text)
{
    *why = text;
    return std::nullopt;
}

bool allOf(const QByteArray &text, bool (*accepted)(char))
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), accepted);
}

} // namespace

std::optional<UpdateManifest> ParseUpdateManifest(const QByteArray &text, QString *why)
{
    QHash<QByteArray, QByteArray> values;
    for (const QByteArray &rawLine : text.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            return refuse(why, QStringLiteral("the manifest has a line without a key"));
        const QByteArray key = line.left(equals);
        if (values.contains(key))
            return refuse(
                why, QStringLiteral("the manifest names %1 twice").arg(QString::fromLatin1(key)));
        values.insert(key, line.mid(equals + 1));
    }
    if (values.value("program") != "quorvo")
        return refuse(why, QStringLiteral("the manifest is not one of Quorvo"));
    const QByteArray version = values.value("version");
    // Nine digits at most: always an int, and far beyond any version.
    if (!allOf(version, [](char c) { return c >= '0' && c <= '9'; }) || version.size() > 9)
        return refuse(why, QStringLiteral("the manifest names no version"));
    const QByteArray hash = values.value("sha256");
    if (hash.size() != 64 || !allOf(hash, [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        }))
        return refuse(why, QStringLiteral("the manifest names no SHA-256 of the program"));
    UpdateManifest m;
    m.version = version.toInt();
    m.sha256 = QByteArray::fromHex(hash);
    return m;
}

std::optional<UpdateManifest> ReadSignedManifest(const QByteArray &text,
                                                 const QByteArray &signature,
                                                 const QByteArray &publicKeyDer, QString *why)
{
    // Nothing of an unsigned text is read, not even to say what is wrong with it.
    if (!VerifyDetachedSignature(text, signature, publicKeyDer, why))
        return std::nullopt;
    return ParseUpdateManifest(text, why);
}

} // namespace quorvo
