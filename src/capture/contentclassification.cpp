#include "capture/contentclassification.h"

namespace quorvo {

bool IsUrl(QStringView text)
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

bool allAddressCharacters(QStringView text)
{
    for (const QChar c : text) {
        if (!isAddressCharacter(c))
            return false;
    }
    return true;
}

} // namespace

bool IsEmailAddress(QStringView text)
{
    QStringView address = text;
    if (address.endsWith(u'>')) {
        address.chop(1);
        address = address.sliced(address.indexOf(u'<') + 1);
    }
    const qsizetype at = address.indexOf(u'@');
    if (at < 0)
        return false;
    const QStringView local = address.first(at);
    const QStringView domain = address.sliced(at + 1);
    if (local.isEmpty() || domain.size() < 5)
        return false;
    // The first dot needs at least two characters after it.
    const qsizetype dot = domain.indexOf(u'.');
    if (dot < 0 || dot + 1 > domain.size() - 2)
        return false;
    return allAddressCharacters(local) && allAddressCharacters(domain);
}

} // namespace quorvo
