#include "online/signaturecheck.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace quorvo {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using ContextPtr = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

bool fail(QString *why, const char *text)
{
    if (why)
        *why = QString::fromLatin1(text);
    return false;
}

} // namespace

bool VerifyDetachedSignature(const QByteArray &data, const QByteArray &signature,
                             const QByteArray &publicKeyDer, QString *why)
{
    if (publicKeyDer.isEmpty())
        return fail(why, "no key to check signatures is configured");
    if (signature.isEmpty())
        return fail(why, "the signature is missing");
    const auto *der = reinterpret_cast<const unsigned char *>(publicKeyDer.constData());
    KeyPtr key(d2i_PUBKEY(nullptr, &der, long(publicKeyDer.size())), EVP_PKEY_free);
    if (!key)
        return fail(why, "the configured public key cannot be read");
    ContextPtr ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx)
        return fail(why, "out of memory");
    EVP_PKEY_CTX *keyContext = nullptr;
    const int type = EVP_PKEY_get_base_id(key.get());
    if (type == EVP_PKEY_ED25519) {
        if (EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
            return fail(why, "the signature check could not be set up");
    } else if (type == EVP_PKEY_RSA || type == EVP_PKEY_RSA_PSS) {
        if (EVP_DigestVerifyInit(ctx.get(), &keyContext, EVP_sha256(), nullptr, key.get()) != 1 ||
            EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PSS_PADDING) != 1 ||
            EVP_PKEY_CTX_set_rsa_pss_saltlen(keyContext, RSA_PSS_SALTLEN_AUTO) != 1)
            return fail(why, "the signature check could not be set up");
    } else {
        return fail(why, "the configured key is neither Ed25519 nor RSA");
    }
    const int verdict = EVP_DigestVerify(
        ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
        size_t(signature.size()), reinterpret_cast<const unsigned char *>(data.constData()),
        size_t(data.size()));
    if (verdict != 1)
        return fail(why, "the signature does not match");
    return true;
}

} // namespace quorvo
