#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace quorvo {

// The in-memory INI store: ordered sections of ordered "key=value" entries. Names match
// without regard to letter case, the first spelling is kept, and of two same-named
// sections or keys the last one wins.
class SettingsStore
{
public:
    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    int ReadInteger(const QString &section, const QString &key, int def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteBool(const QString &section, const QString &key, bool value);

    bool isEmpty() const { return m_sections.empty(); }
    void clear() { m_sections.clear(); }

    // The text form read (lines trimmed, ";" comments, sections, entries).
    void setLines(const QStringList &lines);
    // The text form written: "[name]", the entries, one empty line, per section.
    QStringList lines() const;

private:
    struct Section
    {
        QString name;
        QStringList entries; // raw "key=value" lines; a line without "=" is kept but never found
    };
    const Section *findSection(const QString &section) const;
    std::vector<Section> m_sections;
};

} // namespace quorvo
