#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

namespace quorvo {

// The in-memory INI store: ordered sections of ordered "key=value" entries. Names match
// without regard to letter case, the first spelling is kept, and of two same-named
// sections or keys the last one wins.
class SettingsStore
{
public:
    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    // Decimal, "$" or "0x" hexadecimal, "-" negative; anything that is not a signed 32-bit
    // integer (the empty text included) gives def.
    int ReadInteger(const QString &section, const QString &key, int def) const;
    // ReadInteger with 1 or 0 as default, then "not zero": "2" and "-1" are true, "True" is def.
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);
    // Removes the key, so that the file no longer holds it at all.
    void DeleteKey(const QString &section, const QString &key);

    bool isEmpty() const { return m_sections.empty(); }
    void clear() { m_sections.clear(); }

    // The text form read (lines trimmed, ";" comments, sections, entries).
    void setLines(const QStringList &lines);
    // The text form written: "[name]", the entries, one empty line, per section.
    QStringList lines() const;

    // The integer reading of ReadInteger; nullopt where the default would be used.
    static std::optional<int> parseInteger(QStringView text);
    // Drops leading and trailing characters with codes 0 to 32 (not Unicode white space:
    // a no-break space is part of a value).
    static QString trimBlanks(QStringView text);

private:
    struct Entry
    {
        QString key;
        QString value;
        bool hasValue = true; // false: a line without "=", kept as it was and never found
    };
    struct Section
    {
        QString name;
        std::vector<Entry> entries;
    };
    const Section *findSection(const QString &section) const;
    Section *findSection(const QString &section);
    static Entry *findEntry(Section &section, const QString &key);
    static const Entry *findEntry(const Section &section, const QString &key);
    std::vector<Section> m_sections;
};

} // namespace quorvo
