#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace quorvo {

// What the vendor signs for a release, since the version file beside it is not signed: the
// release's version and the SHA-256 of its program. Lines of key=value:
//     program=quorvo
//     version=216
//     sha256=<64 hexadecimal digits>
// Each of these once; blank lines and other keys are left aside.
struct UpdateManifest
{
    int version = -1;
    QByteArray sha256; // 32 bytes
};

// The manifest in `text`, or nothing with the reason in *why.
std::optional<UpdateManifest> ParseUpdateManifest(const QByteArray &text, QString *why);

// The manifest when `signature` over its bytes is valid under publicKeyDer (see
// VerifyDetachedSignature), read only then; otherwise nothing, with the reason in *why.
std::optional<UpdateManifest> ReadSignedManifest(const QByteArray &text,
                                                 const QByteArray &signature,
                                                 const QByteArray &publicKeyDer, QString *why);

} // namespace quorvo
