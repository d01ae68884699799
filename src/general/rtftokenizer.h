#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace quorvo {

// One lexical unit of an RTF stream.
struct RtfToken
{
    enum class Kind {
        GroupStart,    // "{"
        GroupEnd,      // "}"
        ControlWord,   // "\name" with an optional signed parameter
        ControlSymbol, // "\" followed by one non-letter ("\~", "\*", "\{" ...); not "\'"
        HexByte,       // "\'hh": one byte of the current code page
        Text,          // a run of plain bytes (no "\", "{", "}", CR or LF)
        Binary,        // the data of "\binN"
        End,
    };
    Kind kind = Kind::End;
    QByteArrayView word; // ControlWord: the letters; ControlSymbol: the one character
    int param = 0;       // ControlWord: parameter, clamped to the int range
    bool hasParam = false;
    QByteArrayView data;    // Text and Binary: the bytes
    unsigned char byte = 0; // HexByte

    static RtfToken of(Kind k)
    {
        RtfToken t;
        t.kind = k;
        return t;
    }
};

// Splits RTF into tokens in one forward pass. Damaged input never stops or slows it: a
// truncated escape, an overlong word or a "\bin" count past the end all give tokens from
// what is there, and every call consumes at least one byte until End.
class RtfTokenizer final
{
public:
    explicit RtfTokenizer(QByteArrayView input) : m_in(input) {}
    RtfToken next();

private:
    // Reads the control after a backslash; false when it yields no token (dropped damage).
    bool readControl(RtfToken &t);
    QByteArrayView m_in;
    qsizetype m_pos = 0;
};

} // namespace quorvo
