#pragma once

#include "online/httpclient.h"

#include <QStringList>

#include <functional>

namespace quorvo {

// Limits on what the vendor's site may hand over: a longer list is cut, a larger file is
// refused.
inline constexpr int MaxTranslationEntries = 1000;
inline constexpr qint64 MaxTranslationListBytes = 1024 * 1024;
inline constexpr qint64 MaxTranslationFileBytes = 4 * 1024 * 1024;

// The vendor's site: the compiled QUORVO_VENDOR_SITE, or the environment variable of that
// name when set (a test's own server).
QString TranslationSite();
QString TranslationListAddress(const QString &site);
QString TranslationAddress(const QString &site, const QString &language);

// A language name that can only ever name a file directly in the settings folder: not empty,
// no "/" or "\", no control characters, not starting with "." (so neither "." nor "..").
bool IsSafeLanguageName(const QString &language);

struct TranslationList
{
    QStringList languages;
    // Lines that are not a usable language name.
    int refused = 0;
    // More than MaxTranslationEntries names: the rest was left out.
    bool cut = false;
};
// One name a line. A byte-order mark chooses the encoding, UTF-8 otherwise; empty lines are
// skipped.
TranslationList ReadTranslationList(const QByteArray &body);

struct TranslationDownload
{
    QStringList written;
    QStringList refused;
    // Why the downloads stopped early; empty when all were fetched.
    QString error;
};
// Fetches each language's ".clf" into settingsFolder in turn, each file replaced whole or not
// at all; the first one that fails ends the run, the files fetched before it stay. starting
// is told the index of each language before its request.
TranslationDownload DownloadTranslations(const QString &site, const QStringList &languages,
                                         const QString &settingsFolder, HttpOptions options,
                                         const std::function<void(int)> &starting = {});

} // namespace quorvo
