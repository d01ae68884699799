#include "online/translationdownload.h"

#include "buildconfig.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

namespace quorvo {

QString TranslationSite()
{
    QString site = qEnvironmentVariable("QUORVO_VENDOR_SITE");
    if (site.isEmpty())
        site = QStringLiteral(QUORVO_VENDOR_SITE);
    if (!site.endsWith(u'/'))
        site += u'/';
    return site;
}

QString TranslationListAddress(const QString &site)
{
    return site + QStringLiteral("translations/translations.txt");
}

QString TranslationAddress(const QString &site, const QString &language)
{
    return site + QStringLiteral("translations/") +
           QString::fromLatin1(QUrl::toPercentEncoding(language)) + QStringLiteral(".clf");
}

bool IsSafeLanguageName(const QString &language)
{
    if (language.isEmpty() || language.size() > 100 || language.startsWith(u'.'))
        return false;
    return std::none_of(language.cbegin(), language.cend(), [](QChar c) {
        return c == u'/' || c == u'\\' || c.category() == QChar::Other_Control;
    });
}

TranslationList ReadTranslationList(const QByteArray &body)
{
    const std::optional<QStringConverter::Encoding> marked =
        QStringConverter::encodingForData(body);
    QStringDecoder decode(marked.value_or(QStringConverter::Utf8));
    const QString text = decode(body);
    TranslationList list;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QString name = line.toString();
        if (!IsSafeLanguageName(name)) {
            ++list.refused;
        } else if (list.languages.size() == MaxTranslationEntries) {
            list.cut = true;
            break;
        } else {
            list.languages << name;
        }
    }
    return list;
}

TranslationDownload DownloadTranslations(const QString &site, const QStringList &languages,
                                         const QString &settingsFolder, HttpOptions options,
                                         const std::function<void(int)> &starting)
{
    TranslationDownload r;
    options.maxBodyBytes = std::min(options.maxBodyBytes, MaxTranslationFileBytes);
    const QString folder = QDir(settingsFolder).absolutePath();
    for (int i = 0; i < languages.size(); ++i) {
        const QString &language = languages[i];
        const QString path = QDir(folder).filePath(language + QStringLiteral(".clf"));
        // The name came from the network: it must not lead out of the settings folder.
        if (!IsSafeLanguageName(language) || QFileInfo(path).absolutePath() != folder) {
            r.refused << language;
            continue;
        }
        if (starting)
            starting(i);
        const HttpResult got = HttpGetToFile(TranslationAddress(site, language), path, options);
        if (!got.ok()) {
            r.error =
                QStringLiteral("%1 could not be downloaded: %2").arg(language, got.failureText());
            break;
        }
        r.written << language;
    }
    return r;
}

} // namespace quorvo
