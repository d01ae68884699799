#include "general/rtftokenizer.h"

#include <algorithm>
#include <limits>

namespace quorvo {

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Writers never emit longer words or parameters; anything longer is damage and is cut so
// that the token stays small.
constexpr qsizetype MaxWordLength = 32;
constexpr int MaxParamDigits = 10;

} // namespace

RtfToken RtfTokenizer::next()
{
    while (m_pos < m_in.size()) {
        const char c = m_in[m_pos];
        if (c == '{') {
            ++m_pos;
            return RtfToken::of(RtfToken::Kind::GroupStart);
        }
        if (c == '}') {
            ++m_pos;
            return RtfToken::of(RtfToken::Kind::GroupEnd);
        }
        if (c == '\\') {
            RtfToken t;
            if (readControl(t))
                return t;
            continue;
        }
        if (c == '\r' || c == '\n' || c == '\0') {
            // Line breaks in the source carry no meaning; NUL bytes are damage.
            ++m_pos;
            continue;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_in.size()) {
            const char d = m_in[m_pos];
            if (d == '\\' || d == '{' || d == '}' || d == '\r' || d == '\n' || d == '\0')
                break;
            ++m_pos;
        }
        RtfToken t = RtfToken::of(RtfToken::Kind::Text);
        t.data = m_in.sliced(start, m_pos - start);
        return t;
    }
    return RtfToken::of(RtfToken::Kind::End);
}

bool RtfTokenizer::readControl(RtfToken &t)
{
    ++m_pos; // the backslash
    if (m_pos >= m_in.size())
        return false;
    const char c = m_in[m_pos];
    if (!isLetter(c)) {
        ++m_pos;
        if (c == '\'') {
            const int hi = m_pos < m_in.size() ? hexValue(m_in[m_pos]) : -1;
            const int lo = m_pos + 1 < m_in.size() ? hexValue(m_in[m_pos + 1]) : -1;
            if (hi < 0 || lo < 0) {
                // A broken escape is dropped with the one hex digit it has.
                if (hi >= 0)
                    ++m_pos;
                return false;
            }
            m_pos += 2;
            t = RtfToken::of(RtfToken::Kind::HexByte);
            t.byte = static_cast<unsigned char>(hi * 16 + lo);
            return true;
        }
        t = RtfToken::of(RtfToken::Kind::ControlSymbol);
        // "\" before a line break is a paragraph mark, as "\par".
        if (c == '\r' || c == '\n') {
            t.kind = RtfToken::Kind::ControlWord;
            t.word = "par";
            return true;
        }
        t.word = m_in.sliced(m_pos - 1, 1);
        return true;
    }
    const qsizetype start = m_pos;
    while (m_pos < m_in.size() && isLetter(m_in[m_pos]))
        ++m_pos;
    t = RtfToken::of(RtfToken::Kind::ControlWord);
    t.word = m_in.sliced(start, std::min(m_pos - start, MaxWordLength));

    bool negative = false;
    if (m_pos < m_in.size() && m_in[m_pos] == '-' && m_pos + 1 < m_in.size() &&
        isDigit(m_in[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    long long value = 0;
    int digits = 0;
    while (m_pos < m_in.size() && isDigit(m_in[m_pos])) {
        if (digits < MaxParamDigits + 1)
            value = value * 10 + (m_in[m_pos] - '0');
        ++digits;
        ++m_pos;
    }
    if (digits > 0) {
        t.hasParam = true;
        if (negative)
            value = -value;
        value = std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max());
        t.param = static_cast<int>(value);
    }
    if (m_pos < m_in.size() && m_in[m_pos] == ' ')
        ++m_pos; // the delimiting blank belongs to the word

    if (t.word == "bin" && t.hasParam) {
        const qsizetype n = std::clamp<qsizetype>(t.param, 0, m_in.size() - m_pos);
        t = RtfToken::of(RtfToken::Kind::Binary);
        t.data = m_in.sliced(m_pos, n);
        m_pos += n;
    }
    return true;
}

} // namespace quorvo
