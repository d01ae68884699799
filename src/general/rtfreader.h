#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <vector>

namespace quorvo {

// Receives the body of an RTF document as the reader finds it. The plain-text reading
// needs only the text and the breaks; a document converter also follows the formatting
// controls and groups.
class RtfSink
{
public:
    virtual ~RtfSink() = default;
    virtual void text(const QString &text) = 0;
    virtual void paragraphEnd() = 0; // \par, \sect, \page
    virtual void lineBreak() = 0;    // \line
    virtual void tab() = 0;          // \tab
    virtual void cellEnd() = 0;      // \cell, \nestcell
    virtual void rowEnd() = 0;       // \row, \nestrow
    // A control word of the body that the reader does not consume itself (\b, \i0, \fs24,
    // \pard ...), with its parameter when it has one.
    virtual void control(QByteArrayView word, int param, bool hasParam)
    {
        Q_UNUSED(word);
        Q_UNUSED(param);
        Q_UNUSED(hasParam);
    }
    virtual void groupStart() {}
    virtual void groupEnd() {}
};

// A small RTF reader: control words, groups, destinations that carry no body text (font
// and colour tables, style sheet, pictures, fields' instructions, "\*" destinations),
// "\'hh" bytes in the code page of the current font or the document, "\uN" with its
// fallback characters skipped, and "\binN" data. It reads damaged input in one bounded
// pass: unbalanced braces, truncated escapes and absurd counts give whatever text is there.
class RtfReader final
{
public:
    explicit RtfReader(RtfSink &sink) : m_sink(sink) {}
    void read(QByteArrayView rtf);

    // The text of the document: paragraphs and rows end with "\n", tabs and cells give "\t".
    static QString toPlainText(QByteArrayView rtf);

    struct Font
    {
        QString name;
        int charset = -1; // \fcharset, -1 when not given
        int codePage = 0; // \cpg, 0 when not given
    };
    const QHash<int, Font> &fonts() const { return m_fonts; }

private:
    enum class Destination { Body, FontTable, Object, Skip };
    struct GroupState
    {
        Destination destination = Destination::Body;
        int uc = 1;    // fallback characters after \uN
        int font = -1; // current \fN
    };

    void onControlWord(QByteArrayView word, int param, bool hasParam);
    void onControlSymbol(char symbol);
    void onBytes(QByteArrayView bytes);
    void emitText(const QString &text);
    void flushBytes();
    int currentCodePage() const;
    GroupState &state() { return m_stack.back(); }
    const GroupState &state() const { return m_stack.back(); }

    RtfSink &m_sink;
    std::vector<GroupState> m_stack;
    int m_overflowDepth = 0; // groups beyond the nesting limit, counted but not kept
    int m_skipFallback = 0;  // fallback characters of the last \uN still to drop
    int m_documentCodePage = 1252;
    int m_defaultFont = -1;
    int m_definingFont = -1; // font being described in the font table
    QHash<int, Font> m_fonts;
    QByteArray m_pendingBytes; // consecutive 8-bit characters, decoded together (DBCS)
    int m_pendingCodePage = 0;
};

} // namespace quorvo
