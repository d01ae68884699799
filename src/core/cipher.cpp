#include "core/cipher.h"

#include "buildconfig.h"
#include "general/filewrite.h"
#include "general/utf16text.h"

#include <QFile>
#include <QStringDecoder>

namespace quorvo {

namespace {

template<bool Decrypt>
bool runCipher(const std::uint8_t *source, std::int32_t sourceLength, std::uint8_t *dest,
               const CipherKey &keyRef, std::int32_t destLength)
{
    if (sourceLength != destLength)
        return false;
    const CipherKey key = keyRef;
    std::uint16_t s = key.StartValue;
    for (std::int32_t i = 0; i < sourceLength; ++i) {
        const auto k = static_cast<std::uint8_t>(s >> 8);
        dest[i] = static_cast<std::uint8_t>(source[i] ^ k);
        const std::uint8_t p = Decrypt ? dest[i] : source[i];
        const auto t = static_cast<std::uint8_t>(p + (s & 0xFF));
        s = static_cast<std::uint16_t>(t * key.Multiplier + key.Addend);
    }
    return true;
}

} // namespace

CipherKey cipherKey()
{
    return CipherKey{QUORVO_CIPHER_MULTIPLIER, QUORVO_CIPHER_ADDEND, QUORVO_CIPHER_START};
}

bool EncryptBuffer(const std::uint8_t *source, std::int32_t sourceLength, std::uint8_t *dest,
                   const CipherKey &key, std::int32_t destLength)
{
    return runCipher<false>(source, sourceLength, dest, key, destLength);
}

bool DecryptBuffer(const std::uint8_t *source, std::int32_t sourceLength, std::uint8_t *dest,
                   const CipherKey &key, std::int32_t destLength)
{
    return runCipher<true>(source, sourceLength, dest, key, destLength);
}

QByteArray encrypted(const QByteArray &plain)
{
    QByteArray out(plain.size(), Qt::Uninitialized);
    const CipherKey key = cipherKey();
    EncryptBuffer(reinterpret_cast<const std::uint8_t *>(plain.constData()),
                  static_cast<std::int32_t>(plain.size()),
                  reinterpret_cast<std::uint8_t *>(out.data()), key,
                  static_cast<std::int32_t>(out.size()));
    return out;
}

QByteArray decrypted(const QByteArray &cipher)
{
    QByteArray out(cipher.size(), Qt::Uninitialized);
    const CipherKey key = cipherKey();
    DecryptBuffer(reinterpret_cast<const std::uint8_t *>(cipher.constData()),
                  static_cast<std::int32_t>(cipher.size()),
                  reinterpret_cast<std::uint8_t *>(out.data()), key,
                  static_cast<std::int32_t>(out.size()));
    return out;
}

bool SaveStringsEnciphered(const QStringList &lines, const QString &fileName, QString *error)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return writeFileAtomically(fileName, encrypted(Utf16LeWithBom(text)), error);
}

bool LoadStringsEnciphered(QStringList &lines, const QString &fileName, QString *error)
{
    QFile file(fileName);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray plain = decrypted(file.readAll());
    QString text;
    if (plain.startsWith("\xFF\xFE")) {
        text = QString::fromUtf16(reinterpret_cast<const char16_t *>(plain.constData() + 2),
                                  (plain.size() - 2) / 2);
    } else if (plain.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(plain.mid(3));
    } else {
        text = QString::fromLocal8Bit(plain);
    }
    // Line breaks as a string list reads them: CR LF, CR or LF; a final break adds no line.
    QStringList result;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            result.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        result.append(text.mid(start));
    lines = result;
    return true;
}

} // namespace quorvo
