#include "core/translation.h"

#include "core/corecontext.h"
#include "core/settingkeys.h"

#include <QFile>

namespace quorvo {

namespace {

QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE")) {
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    }
    QString text = QString::fromLocal8Bit(bytes);
    // Editors on Linux may start a UTF-8 file with a byte-order mark; left in place it
    // would hide a "[Strings]" on the first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QString withoutTrailingSpaces(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

QString unquoted(const QString &value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

QString cut(const QString &value)
{
    if (value.size() <= TranslationFile::MaxValueLength)
        return value;
    qsizetype n = TranslationFile::MaxValueLength;
    // Never leave half of a surrogate pair behind.
    if (value.at(n - 1).isHighSurrogate())
        --n;
    return value.left(n);
}

} // namespace

TranslationFile TranslationFile::open(const QString &path)
{
    TranslationFile file;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return file;
    const QString text = decode(f.readAll());

    bool inside = false;
    for (const QStringView raw : QStringView(text).tokenize(u'\n')) {
        const QString line = SettingsStore::trimBlanks(raw);
        if (line.isEmpty())
            continue;
        const qsizetype close = line.lastIndexOf(u']');
        if (line.startsWith(u'[') && close > 0) {
            if (inside)
                break; // only the first "Strings" section counts
            const QString name = SettingsStore::trimBlanks(QStringView(line).mid(1, close - 1));
            inside = name.compare(u"Strings", Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!inside || eq < 0)
            continue;
        file.m_strings.emplace_back(SettingsStore::trimBlanks(QStringView(line).left(eq)),
                                    SettingsStore::trimBlanks(QStringView(line).mid(eq + 1)));
    }
    return file;
}

QString TranslationFile::lookup(const QString &key, const QString &def) const
{
    if (!key.isEmpty()) {
        for (const auto &[k, v] : m_strings) {
            if (k.compare(key, Qt::CaseInsensitive) == 0)
                return cut(unquoted(v));
        }
    }
    return withoutTrailingSpaces(def);
}

QString translationFilePath(const CoreContext &ctx)
{
    const QString language = ctx.Settings ? readSetting(*ctx.Settings, keys::Language)
                                          : QString::fromUtf8(keys::Language.def);
    return ctx.folders.SettingsFolder + language + QStringLiteral(".clf");
}

QString Translate(const CoreContext &ctx, const QString &text)
{
    if (!ctx.Settings || readSetting(*ctx.Settings, keys::Language) == u"English")
        return text;
    return TranslationFile::open(translationFilePath(ctx)).lookup(text, text);
}

} // namespace quorvo
