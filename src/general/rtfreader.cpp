#include "general/rtfreader.h"

#include "general/rtftokenizer.h"

#include <QStringDecoder>
#include <algorithm>
#include <map>

namespace quorvo {

namespace {

// Nesting deeper than this is damage or an attack; the groups are still counted so that
// the braces stay balanced, but no state is kept for them.
constexpr int MaxDepth = 512;
// No writer uses more fallback characters than a few bytes of a multibyte code page.
constexpr int MaxFallback = 16;

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return 1252; // symbol fonts: their bytes are shown as the ANSI characters
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0; // "default" and unknown charsets: the document's code page
    }
}

QString decodeCodePage(int codePage, QByteArrayView bytes)
{
    // One decoder per code page for the whole program; found by the names ICU knows.
    static std::map<int, QStringDecoder> decoders;
    auto it = decoders.find(codePage);
    if (it == decoders.end()) {
        QStringDecoder decoder;
        const QByteArray number = QByteArray::number(codePage);
        if (codePage == 10000)
            decoder = QStringDecoder("macintosh");
        for (const QByteArray &prefix :
             {QByteArray("windows-"), QByteArray("cp"), QByteArray("ibm-")}) {
            if (decoder.isValid())
                break;
            decoder = QStringDecoder((prefix + number).constData());
        }
        if (!decoder.isValid())
            decoder = QStringDecoder("windows-1252");
        it = decoders.emplace(codePage, std::move(decoder)).first;
    }
    it->second.resetState();
    return it->second.decode(bytes);
}

struct KnownCharacter
{
    const char *word;
    char16_t character;
};

constexpr KnownCharacter knownCharacters[] = {
    {"emdash", u'\u2014'},    {"endash", u'\u2013'},  {"emspace", u'\u2003'},
    {"enspace", u'\u2002'},   {"qmspace", u'\u2005'}, {"bullet", u'\u2022'},
    {"lquote", u'\u2018'},    {"rquote", u'\u2019'},  {"ldblquote", u'\u201C'},
    {"rdblquote", u'\u201D'}, {"zwj", u'\u200D'},     {"zwnj", u'\u200C'},
    {"ltrmark", u'\u200E'},   {"rtlmark", u'\u200F'}, {"zwbo", u'\u200B'},
};

// Destinations whose content is not body text of the document.
constexpr const char *skippedDestinations[] = {
    "colortbl",
    "stylesheet",
    "info",
    "pict",
    "header",
    "headerl",
    "headerr",
    "headerf",
    "footer",
    "footerl",
    "footerr",
    "footerf",
    "footnote",
    "fldinst",
    "listtable",
    "listoverridetable",
    "revtbl",
    "rsidtbl",
    "xmlnstbl",
    "themedata",
    "colorschememapping",
    "latentstyles",
    "datastore",
    "generator",
    "filetbl",
    "pgdsctbl",
    "shppict",
    "nonshppict",
    "upr",
    "private",
    "txe",
    "xe",
    "tc",
    "annotation",
    "atnid",
    "atnauthor",
    "bkmkstart",
    "bkmkend",
    "objdata",
    "objclass",
};

template <typename List> bool contains(const List &list, QByteArrayView word)
{
    return std::any_of(std::begin(list), std::end(list),
                       [&](const char *w) { return word == QByteArrayView(w); });
}

class PlainTextSink final : public RtfSink
{
public:
    QString result;
    void text(const QString &t) override { result += t; }
    void paragraphEnd() override { result += u'\n'; }
    void lineBreak() override { result += u'\n'; }
    void tab() override { result += u'\t'; }
    void cellEnd() override { result += u'\t'; }
    void rowEnd() override { result += u'\n'; }
};

} // namespace

QString RtfReader::toPlainText(QByteArrayView rtf)
{
    PlainTextSink sink;
    RtfReader reader(sink);
    reader.read(rtf);
    return sink.result;
}

void RtfReader::read(QByteArrayView rtf)
{
    m_stack.assign(1, GroupState{});
    m_overflowDepth = 0;
    m_skipFallback = 0;
    bool sawGroup = false;
    RtfTokenizer tokens(rtf);
    for (RtfToken t = tokens.next(); t.kind != RtfToken::Kind::End; t = tokens.next()) {
        switch (t.kind) {
        case RtfToken::Kind::GroupStart:
            flushBytes();
            m_skipFallback = 0;
            sawGroup = true;
            if (m_stack.size() >= MaxDepth) {
                ++m_overflowDepth;
            } else {
                const GroupState inherited = state();
                m_stack.push_back(inherited);
                if (state().destination == Destination::Body)
                    m_sink.groupStart();
            }
            break;
        case RtfToken::Kind::GroupEnd:
            flushBytes();
            m_skipFallback = 0;
            if (m_overflowDepth > 0) {
                --m_overflowDepth;
            } else if (m_stack.size() > 1) {
                const bool body = state().destination == Destination::Body;
                m_stack.pop_back();
                if (body && state().destination == Destination::Body)
                    m_sink.groupEnd();
                // The document ends with its outermost group; what follows is not RTF.
                if (m_stack.size() == 1 && sawGroup) {
                    flushBytes();
                    return;
                }
            }
            break;
        case RtfToken::Kind::ControlWord:
            onControlWord(t.word, t.param, t.hasParam);
            break;
        case RtfToken::Kind::ControlSymbol:
            onControlSymbol(t.word.front());
            break;
        case RtfToken::Kind::HexByte: {
            const char b = static_cast<char>(t.byte);
            onBytes(QByteArrayView(&b, 1));
            break;
        }
        case RtfToken::Kind::Text:
            onBytes(t.data);
            break;
        case RtfToken::Kind::Binary:
            if (m_skipFallback > 0)
                --m_skipFallback;
            break;
        case RtfToken::Kind::End:
            break;
        }
    }
    flushBytes();
}

void RtfReader::onBytes(QByteArrayView bytes)
{
    if (m_skipFallback > 0) {
        const qsizetype dropped = std::min<qsizetype>(m_skipFallback, bytes.size());
        m_skipFallback -= static_cast<int>(dropped);
        bytes = bytes.sliced(dropped);
    }
    if (bytes.isEmpty())
        return;
    switch (state().destination) {
    case Destination::Body: {
        const int codePage = currentCodePage();
        if (!m_pendingBytes.isEmpty() && codePage != m_pendingCodePage)
            flushBytes();
        m_pendingCodePage = codePage;
        m_pendingBytes.append(bytes);
        break;
    }
    case Destination::FontTable:
        if (m_definingFont >= 0) {
            Font &font = m_fonts[m_definingFont];
            const qsizetype end = bytes.indexOf(';');
            font.name += QString::fromLatin1(end < 0 ? bytes : bytes.first(end)).trimmed();
            if (end >= 0)
                m_definingFont = -1;
        }
        break;
    case Destination::Object:
    case Destination::Skip:
        break;
    }
}

void RtfReader::flushBytes()
{
    if (m_pendingBytes.isEmpty())
        return;
    const QString text = decodeCodePage(m_pendingCodePage, m_pendingBytes);
    m_pendingBytes.clear();
    m_sink.text(text);
}

void RtfReader::emitText(const QString &text)
{
    flushBytes();
    if (state().destination == Destination::Body)
        m_sink.text(text);
}

int RtfReader::currentCodePage() const
{
    const int fontNumber = state().font >= 0 ? state().font : m_defaultFont;
    const auto it = m_fonts.constFind(fontNumber);
    if (it != m_fonts.cend()) {
        if (it->codePage > 0)
            return it->codePage;
        if (const int cp = codePageOfCharset(it->charset); cp > 0)
            return cp;
    }
    return m_documentCodePage;
}

void RtfReader::onControlSymbol(char symbol)
{
    if (symbol == '*') {
        // An optional destination: readers that do not know it skip the whole group.
        flushBytes();
        state().destination = Destination::Skip;
        return;
    }
    if (m_skipFallback > 0) {
        --m_skipFallback;
        return;
    }
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        onBytes(QByteArrayView(&symbol, 1));
        break;
    case '~':
        emitText(QString(QChar(0x00A0)));
        break;
    case '_':
        emitText(QString(QChar(0x2011)));
        break;
    case '\t':
        if (state().destination == Destination::Body) {
            flushBytes();
            m_sink.tab();
        }
        break;
    default: // "\-" optional hyphen, "\:" index subentry, "\|" formula: no text
        break;
    }
}

void RtfReader::onControlWord(QByteArrayView word, int param, bool hasParam)
{
    GroupState &s = state();
    if (word == "u" && hasParam) {
        flushBytes();
        const char16_t unit = static_cast<char16_t>(param < 0 ? param + 65536 : param);
        if (s.destination == Destination::Body)
            m_sink.text(QString(QChar(unit)));
        m_skipFallback = s.uc;
        return;
    }
    if (m_skipFallback > 0) {
        --m_skipFallback;
        return;
    }
    if (word == "uc" && hasParam) {
        s.uc = std::clamp(param, 0, MaxFallback);
        return;
    }
    if (s.destination == Destination::Skip)
        return;

    if (word == "fonttbl") {
        flushBytes();
        s.destination = Destination::FontTable;
        return;
    }
    if (contains(skippedDestinations, word)) {
        flushBytes();
        s.destination = Destination::Skip;
        return;
    }
    if (word == "object") {
        flushBytes();
        s.destination = Destination::Object;
        return;
    }
    if (word == "result" && s.destination == Destination::Object) {
        // The object's rendering as text is shown where the object stands.
        s.destination = Destination::Body;
        return;
    }
    if (s.destination == Destination::FontTable) {
        if (word == "f" && hasParam) {
            m_definingFont = param;
            m_fonts[param] = Font{};
        } else if (word == "fcharset" && m_definingFont >= 0) {
            m_fonts[m_definingFont].charset = param;
        } else if (word == "cpg" && m_definingFont >= 0) {
            m_fonts[m_definingFont].codePage = param;
        }
        return;
    }
    if (s.destination == Destination::Object)
        return;

    // Document-level code page and font.
    if (word == "ansicpg") {
        if (param > 0)
            m_documentCodePage = param;
        return;
    }
    if (word == "ansi" || word == "mac" || word == "pc" || word == "pca") {
        m_documentCodePage = word == "ansi"  ? 1252
                             : word == "mac" ? 10000
                             : word == "pc"  ? 437
                                             : 850;
        return;
    }
    if (word == "deff") {
        m_defaultFont = param;
        return;
    }

    flushBytes();
    if (word == "par" || word == "sect" || word == "page") {
        m_sink.paragraphEnd();
    } else if (word == "line") {
        m_sink.lineBreak();
    } else if (word == "tab") {
        m_sink.tab();
    } else if (word == "cell" || word == "nestcell") {
        m_sink.cellEnd();
    } else if (word == "row" || word == "nestrow") {
        m_sink.rowEnd();
    } else if (const auto *known = std::find_if(
                   std::begin(knownCharacters), std::end(knownCharacters),
                   [&](const KnownCharacter &k) { return word == QByteArrayView(k.word); });
               known != std::end(knownCharacters)) {
        m_sink.text(QString(QChar(known->character)));
    } else {
        if (word == "f")
            s.font = param;
        else if (word == "plain")
            s.font = -1;
        m_sink.control(word, param, hasParam);
    }
}

} // namespace quorvo
