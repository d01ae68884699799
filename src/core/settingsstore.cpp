#include "core/settingsstore.h"

#include <limits>

namespace quorvo {

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

std::optional<int> SettingsStore::parseInteger(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    const bool negative = n > 0 && text[0] == u'-';
    if (negative)
        ++i;
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (n - i >= 3 && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == n)
        return std::nullopt;
    // The magnitude may reach 2^31 only for a negative number.
    const qint64 limit = qint64(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    qint64 value = 0;
    for (; i < n; ++i) {
        const int d = hexDigit(text[i]);
        if (d < 0 || d >= base)
            return std::nullopt;
        value = value * base + d;
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

QString SettingsStore::trimBlanks(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].unicode() <= 32)
        ++start;
    while (end > start && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(start, end - start).toString();
}

const SettingsStore::Section *SettingsStore::findSection(const QString &section) const
{
    for (auto it = m_sections.rbegin(); it != m_sections.rend(); ++it) {
        if (sameName(it->name, section))
            return &*it;
    }
    return nullptr;
}

SettingsStore::Section *SettingsStore::findSection(const QString &section)
{
    return const_cast<Section *>(std::as_const(*this).findSection(section));
}

const SettingsStore::Entry *SettingsStore::findEntry(const Section &section, const QString &key)
{
    for (auto it = section.entries.rbegin(); it != section.entries.rend(); ++it) {
        if (it->hasValue && sameName(it->key, key))
            return &*it;
    }
    return nullptr;
}

SettingsStore::Entry *SettingsStore::findEntry(Section &section, const QString &key)
{
    return const_cast<Entry *>(findEntry(std::as_const(section), key));
}

QString SettingsStore::ReadString(const QString &section, const QString &key,
                                  const QString &def) const
{
    const Section *s = findSection(section);
    if (!s)
        return def;
    const Entry *e = findEntry(*s, key);
    return e ? e->value : def;
}

int SettingsStore::ReadInteger(const QString &section, const QString &key, int def) const
{
    const Section *s = findSection(section);
    const Entry *e = s ? findEntry(*s, key) : nullptr;
    if (!e)
        return def;
    return parseInteger(e->value).value_or(def);
}

bool SettingsStore::ReadBool(const QString &section, const QString &key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void SettingsStore::WriteString(const QString &section, const QString &key, const QString &value)
{
    Section *s = findSection(section);
    if (!s) {
        m_sections.push_back(Section{section, {}});
        s = &m_sections.back();
    }
    if (Entry *e = findEntry(*s, key))
        e->value = value;
    else
        s->entries.push_back(Entry{key, value, true});
}

void SettingsStore::DeleteKey(const QString &section, const QString &key)
{
    // Every copy goes: an older same-named entry would otherwise come back into force.
    for (Section &s : m_sections) {
        if (sameName(s.name, section))
            std::erase_if(s.entries, [&](const Entry &e) { return e.hasValue && sameName(e.key, key); });
    }
}

void SettingsStore::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void SettingsStore::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::setLines(const QStringList &lines)
{
    m_sections.clear();
    for (const QString &raw : lines) {
        const QString line = trimBlanks(raw);
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.size() >= 2 && line.startsWith(u'[') && line.endsWith(u']')) {
            m_sections.push_back(
                Section{trimBlanks(QStringView(line).mid(1, line.size() - 2)), {}});
            continue;
        }
        if (m_sections.empty())
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            m_sections.back().entries.push_back(Entry{line, {}, false});
        else
            m_sections.back().entries.push_back(Entry{trimBlanks(QStringView(line).left(eq)),
                                                      trimBlanks(QStringView(line).mid(eq + 1)),
                                                      true});
    }
}

QStringList SettingsStore::lines() const
{
    QStringList out;
    for (const Section &s : m_sections) {
        out.append(u'[' + s.name + u']');
        for (const Entry &e : s.entries)
            out.append(e.hasValue ? e.key + u'=' + e.value : e.key);
        out.append(QString());
    }
    return out;
}

} // namespace quorvo
