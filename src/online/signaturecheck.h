#pragma once

#include <QByteArray>
#include <QString>

namespace quorvo {

// Checks a detached signature over the bytes of `data` under `publicKeyDer` (a DER
// SubjectPublicKeyInfo). Ed25519 keys sign the bytes themselves; RSA keys sign their SHA-256
// digest with PSS padding. False with the reason in *why for a bad key, a key of another kind
// or a signature that does not match.
bool VerifyDetachedSignature(const QByteArray &data, const QByteArray &signature,
                             const QByteArray &publicKeyDer, QString *why);

} // namespace quorvo
