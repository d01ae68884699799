#include "output/rtfdocument.h"

#include "general/rtfreader.h"
#include "general/rtftokenizer.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <vector>

namespace quorvo {

namespace {

constexpr int TwipsPerPoint = 20;
constexpr double DefaultPointSize = 12.0; // RTF's size when a document names none
constexpr int MaxPointSize = 1638;        // the largest size word processors accept
constexpr int MaxColours = 4096;
constexpr int MaxIndentTwips = 31680; // 22 inches

// What the body needs from the header before the reader reaches the body: the colour table
// (index 0 and entries without values are "auto", an invalid QColor) and the default font.
struct Header
{
    std::vector<QColor> colours;
    int defaultFont = -1;
};

Header readHeader(QByteArrayView rtf)
{
    Header header;
    std::vector<QColor> &colours = header.colours;
    RtfTokenizer tokens(rtf);
    int depth = 0;
    int tableDepth = -1;
    int red = -1, green = -1, blue = -1;
    for (RtfToken t = tokens.next(); t.kind != RtfToken::Kind::End; t = tokens.next()) {
        if (t.kind == RtfToken::Kind::GroupStart) {
            ++depth;
        } else if (t.kind == RtfToken::Kind::GroupEnd) {
            if (depth-- == tableDepth)
                break;
        } else if (t.kind == RtfToken::Kind::ControlWord) {
            if (tableDepth < 0) {
                if (t.word == "deff" && header.defaultFont < 0)
                    header.defaultFont = std::max(t.param, 0);
                if (t.word == "colortbl")
                    tableDepth = depth;
                continue;
            }
            const int v = std::clamp(t.param, 0, 255);
            if (t.word == "red")
                red = v;
            else if (t.word == "green")
                green = v;
            else if (t.word == "blue")
                blue = v;
        } else if (t.kind == RtfToken::Kind::Text && tableDepth >= 0) {
            for (const char c : t.data) {
                if (c != ';' || colours.size() >= MaxColours)
                    continue;
                if (red < 0 && green < 0 && blue < 0)
                    colours.emplace_back();
                else
                    colours.emplace_back(std::max(red, 0), std::max(green, 0), std::max(blue, 0));
                red = green = blue = -1;
            }
        }
    }
    return header;
}

// Builds the document while the reader walks the RTF body.
class DocumentSink final : public RtfSink
{
public:
    DocumentSink(QTextDocument &document, Header header)
        : m_cursor(&document), m_colours(std::move(header.colours)),
          m_defaultFont(header.defaultFont)
    {
        m_stack.push_back(State{defaultCharFormat(), QTextBlockFormat()});
    }

    void setReader(const RtfReader *reader) { m_reader = reader; }

    void text(const QString &t) override
    {
        QTextCharFormat &c = state().chars;
        // Text before any \f is in the default font, known once the font table is read.
        if (!c.hasProperty(QTextFormat::FontFamilies))
            setFont(c, m_defaultFont);
        // The paragraph takes the properties in force at its text and at its end.
        m_cursor.setBlockFormat(state().paragraph);
        m_cursor.insertText(t, c);
    }
    void paragraphEnd() override
    {
        m_cursor.setBlockFormat(state().paragraph);
        m_cursor.insertBlock(state().paragraph, state().chars);
    }
    void lineBreak() override { m_cursor.insertText(QString(QChar::LineSeparator), state().chars); }
    void tab() override { m_cursor.insertText(QStringLiteral("\t"), state().chars); }
    void cellEnd() override { tab(); }
    void rowEnd() override { paragraphEnd(); }
    void groupStart() override { m_stack.push_back(state()); }
    void groupEnd() override
    {
        if (m_stack.size() > 1)
            m_stack.pop_back();
    }

    void control(QByteArrayView word, int param, bool hasParam) override
    {
        QTextCharFormat &c = state().chars;
        QTextBlockFormat &p = state().paragraph;
        const bool on = !hasParam || param != 0;
        if (word == "plain") {
            c = defaultCharFormat();
        } else if (word == "pard") {
            p = QTextBlockFormat();
        } else if (word == "b") {
            c.setFontWeight(on ? QFont::Bold : QFont::Normal);
        } else if (word == "i") {
            c.setFontItalic(on);
        } else if (word == "strike" || word == "striked") {
            c.setFontStrikeOut(on);
        } else if (word == "ulnone") {
            c.setFontUnderline(false);
        } else if (word.startsWith("ul") && word != "ulc") {
            c.setFontUnderline(on);
        } else if (word == "fs" && hasParam) {
            c.setFontPointSize(std::clamp(param / 2.0, 1.0, double(MaxPointSize)));
        } else if (word == "f" && hasParam) {
            setFont(c, param);
        } else if (word == "cf") {
            const QColor colour = colourAt(param);
            if (colour.isValid())
                c.setForeground(colour);
            else
                c.clearForeground();
        } else if (word == "highlight" || word == "cb" || word == "chcbpat") {
            const QColor colour = colourAt(param);
            if (colour.isValid())
                c.setBackground(colour);
            else
                c.clearBackground();
        } else if (word == "super") {
            c.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        } else if (word == "sub") {
            c.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        } else if (word == "nosupersub") {
            c.setVerticalAlignment(QTextCharFormat::AlignNormal);
        } else if (word == "ql") {
            p.setAlignment(Qt::AlignLeft);
        } else if (word == "qr") {
            p.setAlignment(Qt::AlignRight);
        } else if (word == "qc") {
            p.setAlignment(Qt::AlignHCenter);
        } else if (word == "qj") {
            p.setAlignment(Qt::AlignJustify);
        } else if (word == "li" || word == "lin") {
            p.setLeftMargin(points(param));
        } else if (word == "ri" || word == "rin") {
            p.setRightMargin(points(param));
        } else if (word == "fi") {
            p.setTextIndent(points(param));
        } else if (word == "sb") {
            p.setTopMargin(points(param));
        } else if (word == "sa") {
            p.setBottomMargin(points(param));
        }
    }

private:
    struct State
    {
        QTextCharFormat chars;
        QTextBlockFormat paragraph;
    };
    State &state() { return m_stack.back(); }

    static double points(int twips)
    {
        return std::clamp(twips, -MaxIndentTwips, MaxIndentTwips) / double(TwipsPerPoint);
    }
    QTextCharFormat defaultCharFormat() const
    {
        QTextCharFormat c;
        c.setFontPointSize(DefaultPointSize);
        return c;
    }
    void setFont(QTextCharFormat &c, int number) const
    {
        if (!m_reader)
            return;
        const auto it = m_reader->fonts().constFind(number);
        if (it != m_reader->fonts().cend() && !it->name.isEmpty())
            c.setFontFamilies({it->name});
    }
    QColor colourAt(int index) const
    {
        return index > 0 && index < int(m_colours.size()) ? m_colours[size_t(index)] : QColor();
    }

    QTextCursor m_cursor;
    std::vector<QColor> m_colours;
    std::vector<State> m_stack;
    const RtfReader *m_reader = nullptr;
    int m_defaultFont = -1;
};

// Writes the document, collecting fonts and colours as it goes; they are put before the
// body at the end.
class RtfWriter final
{
public:
    QByteArray write(const QTextDocument &document)
    {
        QByteArray body;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            if (block != document.begin())
                body += "\\par\n";
            writeParagraph(block, body);
        }
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
        for (int i = 0; i < int(m_fonts.size()); ++i)
            out +=
                "{\\f" + QByteArray::number(i) + "\\fnil " + escapeText(m_fonts[size_t(i)]) + ";}";
        out += "}\n{\\colortbl ;";
        for (const QColor &c : m_colours)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" +
                   QByteArray::number(c.green()) + "\\blue" + QByteArray::number(c.blue()) + ';';
        out += "}\n" + body + "}";
        return out;
    }

private:
    void writeParagraph(const QTextBlock &block, QByteArray &out)
    {
        const QTextBlockFormat p = block.blockFormat();
        out += "\\pard";
        const Qt::Alignment a = p.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            out += "\\qc";
        else if (a & Qt::AlignJustify)
            out += "\\qj";
        else if (a & (Qt::AlignRight | Qt::AlignTrailing))
            out += "\\qr";
        addTwips(out, "\\li", p.leftMargin());
        addTwips(out, "\\ri", p.rightMargin());
        addTwips(out, "\\fi", p.textIndent());
        addTwips(out, "\\sb", p.topMargin());
        addTwips(out, "\\sa", p.bottomMargin());
        out += ' ';
        if (QTextList *list = block.textList()) {
            // Lists are kept as the text a reader shows before each item.
            const int style = list->format().style();
            const bool bullet = style == QTextListFormat::ListDisc ||
                                style == QTextListFormat::ListCircle ||
                                style == QTextListFormat::ListSquare;
            out += "{" + escapeText(bullet ? QStringLiteral("\u2022") : list->itemText(block)) +
                   "\\tab}";
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                writeRun(fragment.charFormat(), fragment.text(), out);
        }
    }

    void writeRun(const QTextCharFormat &c, const QString &text, QByteArray &out)
    {
        out += "{\\plain";
        const QStringList families = c.fontFamilies().toStringList();
        if (!families.isEmpty() && !families.first().isEmpty())
            out += "\\f" + QByteArray::number(fontIndex(families.first()));
        const double size = c.fontPointSize();
        out += "\\fs" + QByteArray::number(qRound((size > 0 ? size : DefaultPointSize) * 2));
        if (c.fontWeight() >= QFont::DemiBold)
            out += "\\b";
        if (c.fontItalic())
            out += "\\i";
        if (c.fontUnderline())
            out += "\\ul";
        if (c.fontStrikeOut())
            out += "\\strike";
        if (c.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            out += "\\super";
        else if (c.verticalAlignment() == QTextCharFormat::AlignSubScript)
            out += "\\sub";
        if (c.hasProperty(QTextFormat::ForegroundBrush))
            out += "\\cf" + QByteArray::number(colourIndex(c.foreground().color()));
        if (c.hasProperty(QTextFormat::BackgroundBrush) && c.background().style() != Qt::NoBrush)
            out += "\\highlight" + QByteArray::number(colourIndex(c.background().color()));
        out += ' ' + escapeText(text) + '}';
    }

    static void addTwips(QByteArray &out, const char *word, double points)
    {
        const int twips = qRound(points * TwipsPerPoint);
        if (twips != 0)
            out += word + QByteArray::number(twips);
    }

    static QByteArray escapeText(const QString &text)
    {
        QByteArray out;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u == u'\\' || u == u'{' || u == u'}') {
                out += '\\';
                out += char(u);
            } else if (u == u'\t') {
                out += "\\tab ";
            } else if (u == QChar::LineSeparator || u == u'\n' || u == u'\r') {
                out += "\\line ";
            } else if (u == QChar::ParagraphSeparator) {
                out += "\\par ";
            } else if (u == QChar::Nbsp) {
                out += "\\~";
            } else if (u >= 0x20 && u < 0x80) {
                out += char(u);
            } else if (u >= 0x80) {
                // \uN takes a signed 16-bit number; "?" is the fallback for old readers.
                out += "\\u" + QByteArray::number(int(qint16(u))) + '?';
            }
        }
        return out;
    }

    int fontIndex(const QString &family)
    {
        const auto it = std::find(m_fonts.begin(), m_fonts.end(), family);
        if (it != m_fonts.end())
            return int(it - m_fonts.begin());
        m_fonts.push_back(family);
        return int(m_fonts.size()) - 1;
    }
    int colourIndex(const QColor &colour)
    {
        const QColor rgb = colour.toRgb();
        const auto it = std::find(m_colours.begin(), m_colours.end(), rgb);
        if (it != m_colours.end())
            return int(it - m_colours.begin()) + 1;
        m_colours.push_back(rgb);
        return int(m_colours.size());
    }

    std::vector<QString> m_fonts;
    std::vector<QColor> m_colours;
};

} // namespace

void RtfToDocument(QByteArrayView rtf, QTextDocument &document)
{
    document.clear();
    DocumentSink sink(document, readHeader(rtf));
    RtfReader reader(sink);
    sink.setReader(&reader);
    reader.read(rtf);
}

QByteArray DocumentToRtf(const QTextDocument &document)
{
    return RtfWriter().write(document);
}

} // namespace quorvo
