#include "core/cipher.h"

#include "buildconfig.h"
#include "general/filewrite.h"
#include "general/utf16text.h"

#include <QFile>
#include <QStringDecoder>
#include <cstring>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace quorvo {

namespace {

// One byte of the cipher at state s; returns the next state.
inline std::uint16_t cipherStep(std::uint8_t in, std::uint8_t &out, std::uint16_t s,
                                const CipherKey &key, bool decrypt)
{
    out = static_cast<std::uint8_t>(in ^ (s >> 8));
    const std::uint8_t p = decrypt ? out : in;
    const auto t = static_cast<std::uint8_t>(p + (s & 0xFF));
    return static_cast<std::uint16_t>(t * key.Multiplier + key.Addend);
}

#if defined(__x86_64__)
// Enciphers n bytes (n a multiple of 8) that follow a byte whose 8-bit sum was t; returns the
// sum of the last one.
//
// Deciphering must run byte after byte (each plaintext byte comes out of the one before),
// but enciphering knows every plaintext byte at the start, and the sum obeys a linear
// recurrence modulo 256: the low byte of t * Multiplier + Addend only depends on the low
// bytes, so t[i] = p[i] + m * t[i-1] + a with m and a the key words' low bytes. Eight sums
// come out of one prefix scan in 16-bit lanes, and only the sum carried from one group of
// eight to the next is serial; the key byte of each position is then the high byte of
// t[i-1] * Multiplier + Addend, as in the serial form.
std::uint8_t encipherGroups(const std::uint8_t *source, std::uint8_t *dest, std::int32_t n,
                            const CipherKey &key, std::uint8_t t)
{
    const auto m = static_cast<std::uint16_t>(key.Multiplier & 0xFF);
    std::uint16_t power[9] = {1};
    for (int j = 1; j <= 8; ++j)
        power[j] = static_cast<std::uint16_t>(power[j - 1] * m);
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowByte = _mm_set1_epi16(0xFF);
    const __m128i addend = _mm_set1_epi16(static_cast<short>(key.Addend & 0xFF));
    const __m128i m1 = _mm_set1_epi16(static_cast<short>(power[1]));
    const __m128i m2 = _mm_set1_epi16(static_cast<short>(power[2]));
    const __m128i m4 = _mm_set1_epi16(static_cast<short>(power[4]));
    // Lane j: m to the power j + 1, the weight of the carried sum in sum j of a group.
    const __m128i carryWeight =
        _mm_setr_epi16(short(power[1]), short(power[2]), short(power[3]), short(power[4]),
                       short(power[5]), short(power[6]), short(power[7]), short(power[8]));
    const __m128i multiplier = _mm_set1_epi16(static_cast<short>(key.Multiplier));
    const __m128i fullAddend = _mm_set1_epi16(static_cast<short>(key.Addend));
    // The carried sum sits in lane 7, where the last sum of a group ends.
    __m128i before = _mm_slli_si128(_mm_cvtsi32_si128(t), 14);
    for (std::int32_t i = 0; i < n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, source + i, 8);
        const __m128i bytes = _mm_cvtsi64_si128(static_cast<long long>(word));
        __m128i x = _mm_add_epi16(_mm_unpacklo_epi8(bytes, zero), addend);
        x = _mm_add_epi16(x, _mm_mullo_epi16(_mm_slli_si128(x, 2), m1));
        x = _mm_add_epi16(x, _mm_mullo_epi16(_mm_slli_si128(x, 4), m2));
        x = _mm_add_epi16(x, _mm_mullo_epi16(_mm_slli_si128(x, 8), m4));
        const __m128i carried = _mm_unpackhi_epi64(_mm_shufflehi_epi16(before, 0xFF),
                                                   _mm_shufflehi_epi16(before, 0xFF));
        const __m128i sums =
            _mm_and_si128(_mm_add_epi16(x, _mm_mullo_epi16(carried, carryWeight)), lowByte);
        // The sum of the byte before each position: the state it is enciphered under.
        const __m128i previous = _mm_or_si128(_mm_slli_si128(sums, 2), _mm_srli_si128(before, 14));
        const __m128i state = _mm_add_epi16(_mm_mullo_epi16(previous, multiplier), fullAddend);
        const __m128i keyBytes = _mm_srli_epi16(state, 8);
        const __m128i out = _mm_xor_si128(bytes, _mm_packus_epi16(keyBytes, keyBytes));
        word = static_cast<std::uint64_t>(_mm_cvtsi128_si64(out));
        std::memcpy(dest + i, &word, 8);
        before = sums;
    }
    return static_cast<std::uint8_t>(_mm_extract_epi16(before, 7));
}
#endif

template <bool Decrypt>
bool runCipher(const std::uint8_t *source, std::int32_t sourceLength, std::uint8_t *dest,
               const CipherKey &keyRef, std::int32_t destLength)
{
    if (sourceLength != destLength)
        return false;
    const CipherKey key = keyRef;
    std::uint16_t s = key.StartValue;
    std::int32_t i = 0;
#if defined(__x86_64__)
    if (!Decrypt && sourceLength > 16) {
        const auto t = static_cast<std::uint8_t>(source[0] + (s & 0xFF));
        dest[0] = static_cast<std::uint8_t>(source[0] ^ (s >> 8));
        const std::int32_t groups = (sourceLength - 1) / 8 * 8;
        const std::uint8_t last = encipherGroups(source + 1, dest + 1, groups, key, t);
        s = static_cast<std::uint16_t>(last * key.Multiplier + key.Addend);
        i = 1 + groups;
    }
#endif
    for (; i < sourceLength; ++i)
        s = cipherStep(source[i], dest[i], s, key, Decrypt);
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
