#include "shell/tshchangenotify.h"

#include <QDir>
#include <QFile>

namespace quorvo {

namespace {

char16_t asciiUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

// Length of the valid UTF-8 sequence at bytes[i], or 0.
int utf8SequenceAt(const QByteArray &bytes, qsizetype i)
{
    const auto b = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = b(i);
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    if (b(i + 1) < low || b(i + 1) > high)
        return 0;
    for (int k = 2; k < length; ++k) {
        if (b(i + k) < 0x80 || b(i + k) > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

TSHChangeNotify::TSHChangeNotify(QObject *parent) : QObject(parent)
{
    m_tree.created = [this](const QByteArray &p) { Notify(SHCNE_CREATE, DecodePath(p)); };
    m_tree.updated = [this](const QByteArray &p) { Notify(SHCNE_UPDATEITEM, DecodePath(p)); };
    m_tree.renamed = [this](const QByteArray &from, const QByteArray &to) {
        Notify(SHCNE_RENAMEITEM, DecodePath(from), DecodePath(to));
    };
    m_tree.limitReached = [this](int count) {
        if (!std::exchange(m_limitTold, true) && OnWatchLimit)
            OnWatchLimit(count);
    };
}

TSHChangeNotify::~TSHChangeNotify()
{
    Stop();
}

quint32 TSHChangeNotify::EventMask() const
{
    quint32 mask = 0;
    if (OnCreate)
        mask |= SHCNE_CREATE;
    if (OnRenameItem)
        mask |= SHCNE_RENAMEITEM;
    if (OnUpdateItem)
        mask |= SHCNE_UPDATEITEM;
    return mask;
}

bool TSHChangeNotify::Execute()
{
    Stop();
    if (EventMask() == 0)
        return true;
    QList<QByteArray> roots;
    for (const QString &folder : Folders.isEmpty() ? QStringList{QDir::homePath()} : Folders)
        roots.append(EncodePath(folder));
    return m_tree.start(roots, HardDriveOnly);
}

void TSHChangeNotify::Stop()
{
    m_tree.stop();
}

bool TSHChangeNotify::EndSessionQuery()
{
    bool canEndSession = true;
    if (OnEndSessionQuery)
        OnEndSessionQuery(*this, canEndSession);
    if (canEndSession)
        Stop();
    return canEndSession;
}

void TSHChangeNotify::Notify(quint32 eventId, const QString &path1, const QString &path2)
{
    const bool two = eventId == SHCNE_RENAMEITEM;
    const bool assigned =
        two ? bool(OnRenameItem)
            : (eventId == SHCNE_CREATE ? bool(OnCreate)
                                       : eventId == SHCNE_UPDATEITEM && OnUpdateItem);
    if (!assigned)
        return;
    const bool duplicate = eventId == PrevMsg && SameIgnoringAsciiCase(path1, prevpath1) &&
                           SameIgnoringAsciiCase(path2, prevpath2);
    PrevMsg = eventId;
    prevpath1 = path1;
    prevpath2 = path2;
    if (duplicate)
        return;
    const QString p1 = ApplyTextCase(path1, TextCase);
    if (two)
        OnRenameItem(*this, eventId, p1, ApplyTextCase(path2, TextCase));
    else if (eventId == SHCNE_CREATE)
        OnCreate(*this, eventId, p1);
    else
        OnUpdateItem(*this, eventId, p1);
}

QString ApplyTextCase(const QString &path, TTextCase textCase)
{
    if (textCase == TTextCase::tcAsIs)
        return path;
    QString out = path;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (textCase == TTextCase::tcUppercase && u >= u'a' && u <= u'z')
            c = QChar(char16_t(u - 32));
        else if (textCase == TTextCase::tcLowercase && u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u + 32));
    }
    return out;
}

bool SameIgnoringAsciiCase(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiUpper(a[i].unicode()) != asciiUpper(b[i].unicode()))
            return false;
    }
    return true;
}

QString DecodePath(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const int length = utf8SequenceAt(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        out += QString::fromUtf8(bytes.constData() + runStart, i - runStart);
        out += QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes[i])));
        runStart = ++i;
    }
    out += QString::fromUtf8(bytes.constData() + runStart, bytes.size() - runStart);
    return out;
}

QByteArray EncodePath(const QString &path)
{
    QByteArray out;
    out.reserve(path.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t u = path[i].unicode();
        const bool escaped = u >= 0xDC80 && u <= 0xDCFF &&
                             (i == 0 || !QChar::isHighSurrogate(path[i - 1].unicode()));
        if (!escaped)
            continue;
        out += QFile::encodeName(path.mid(runStart, i - runStart));
        out += static_cast<char>(u - 0xDC00);
        runStart = i + 1;
    }
    out += QFile::encodeName(path.mid(runStart));
    return out;
}

} // namespace quorvo
