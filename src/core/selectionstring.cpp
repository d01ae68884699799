#include "core/selectionstring.h"

#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace quorvo {

namespace {

using ParsedEntries = std::vector<std::pair<QString, Qt::CheckState>>;

QString encode(const QStringList &entries)
{
    QString out;
    for (const QString &e : entries)
        out += QString::number(e.size()) + u':' + e;
    return out;
}

std::optional<ParsedEntries> parse(const QString &s)
{
    ParsedEntries parsed;
    bool ticked = false;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        if (!ticked && s[i] == u';') {
            ticked = true;
            ++i;
            continue;
        }
        const qsizetype digitsStart = i;
        qint64 length = 0;
        while (i < n && s[i] >= u'0' && s[i] <= u'9') {
            length = length * 10 + (s[i].unicode() - u'0');
            if (length > std::numeric_limits<int>::max())
                return std::nullopt;
            ++i;
        }
        if (i == digitsStart || i >= n || s[i] != u':')
            return std::nullopt;
        ++i;
        if (length > n - i)
            return std::nullopt;
        parsed.emplace_back(s.mid(i, length), ticked ? Qt::Checked : Qt::PartiallyChecked);
        i += length;
    }
    return parsed;
}

const std::pair<QString, Qt::CheckState> *find(const ParsedEntries &parsed, const QString &text)
{
    for (const auto &p : parsed) {
        if (p.first.compare(text, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

} // namespace

QString selectionString(const QStringList &ticked, const QStringList &greyed)
{
    QString out = encode(greyed);
    if (!ticked.isEmpty())
        out += u';' + encode(ticked);
    return out;
}

QList<Qt::CheckState> selectionStates(const QString &selection, const QStringList &entries)
{
    QList<Qt::CheckState> states(entries.size(), Qt::Unchecked);
    const std::optional<ParsedEntries> parsed = parse(selection);
    if (!parsed)
        return states;
    for (const auto &p : *parsed) {
        if (!entries.contains(p.first, Qt::CaseInsensitive))
            return states;
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (const auto *p = find(*parsed, entries.at(i)))
            states[i] = p->second;
    }
    return states;
}

} // namespace quorvo
