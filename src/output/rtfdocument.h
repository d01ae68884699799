#pragma once

#include <QByteArray>
#include <QByteArrayView>

class QTextDocument;

namespace quorvo {

// Rich text between RTF and the editor's QTextDocument: paragraphs, fonts, sizes, bold,
// italic, underline, strike-through, raised and lowered text, text and background colours,
// alignment, indents and paragraph spacing, line breaks, tabs and any Unicode text. Lists
// and tables come through as their text. Damaged RTF gives whatever text it holds, in one
// bounded pass.

// Replaces the content of document by the RTF's.
void RtfToDocument(QByteArrayView rtf, QTextDocument &document);

// The document as RTF: 7-bit text, everything beyond ASCII as \uN escapes.
QByteArray DocumentToRtf(const QTextDocument &document);

} // namespace quorvo
