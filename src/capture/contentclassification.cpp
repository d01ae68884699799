#include "capture/contentclassification.h"

namespace quorvo {

bool IsUrl(const QString &text)
{
    return text.startsWith(QLatin1String("ftp://")) || text.startsWith(QLatin1String("https://")) ||
           text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("www."));
}

QString UrlWithScheme(const QString &url)
{
    if (url.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QStringLiteral("http://") + url;
    return url;
}

namespace {

bool isAddressCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'-' || u == u'.' || u == u'_' || (u >= u'0' && u <= u'9') ||
           (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool allAddressCharacters(const QString &text)
{
    for (const QChar c : text) {
        if (!isAddressCharacter(c))
            return false;
    }
    return true;
}

} // namespace

bool IsEmailAddress(const QString &text)
{
    QString address = text;
    if (address.endsWith(u'>')) {
        address.chop(1);
        address.remove(0, address.indexOf(u'<') + 1);
    }
    const qsizetype at = address.indexOf(u'@');
    if (at < 0)
        return false;
    const QString local = address.left(at);
    const QString domain = address.mid(at + 1);
    if (local.isEmpty() || domain.size() < 5)
        return false;
    // The first dot needs at least two characters after it.
    const qsizetype dot = domain.indexOf(u'.');
    if (dot < 0 || dot + 1 > domain.size() - 2)
        return false;
    return allAddressCharacters(local) && allAddressCharacters(domain);
}

} // namespace quorvo
