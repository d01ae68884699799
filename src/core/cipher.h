#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace quorvo {

// The key of the stored-file cipher. Its values come from the build configuration
// (QUORVO_CIPHER_KEY); callers fill a fresh one with cipherKey() right before use.
struct CipherKey
{
    std::uint16_t Multiplier = 0;
    std::uint16_t Addend = 0;
    std::uint16_t StartValue = 0;
};

// The one key every stored file is written under.
CipherKey cipherKey();

// Byte-wise stream cipher: the plaintext byte feeds an 8-bit sum and a 16-bit state.
// Both return false and leave dest untouched when the lengths differ; dest may be source.
bool EncryptBuffer(const std::uint8_t *source, std::int32_t sourceLength, std::uint8_t *dest,
                   const CipherKey &key, std::int32_t destLength);
bool DecryptBuffer(const std::uint8_t *source, std::int32_t sourceLength, std::uint8_t *dest,
                   const CipherKey &key, std::int32_t destLength);

// Whole-buffer conveniences over the routines above.
QByteArray encrypted(const QByteArray &plain);
QByteArray decrypted(const QByteArray &cipher);

// Lines as UTF-16LE text with a byte-order mark, each followed by CR LF, enciphered.
// The file is replaced through a temporary file in the same folder. Returns false and
// sets *error on failure.
bool SaveStringsEnciphered(const QStringList &lines, const QString &fileName,
                           QString *error = nullptr);
// A missing file leaves lines unchanged. Returns false and sets *error when the file
// exists but cannot be read.
bool LoadStringsEnciphered(QStringList &lines, const QString &fileName, QString *error = nullptr);

} // namespace quorvo
