#include "ui/itemlist/searchfilter.h"

#include "repository/itemrecord.h"
#include "ui/itemlist/itemcolumn.h"

#include <algorithm>

namespace quorvo {

SearchFilter::SearchFilter(const QString &text)
    : m_pattern(QString(QLatin1Char('%') + text + QLatin1Char('%')))
{}

bool SearchFilter::isBlank(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 32; });
}

bool SearchFilter::searchesContent(std::int32_t contentType)
{
    return contentType == ctText || contentType == ctLink;
}

bool SearchFilter::searchesColumn(int column)
{
    return column == colCaption || column == colApplicationName || column == colCopiedFrom;
}

bool SearchFilter::accepts(const ItemRecord &record) const
{
    return m_pattern.matches(record.Caption) || m_pattern.matches(record.ApplicationName) ||
           m_pattern.matches(record.CopiedFrom) ||
           (searchesContent(record.ContentType) && m_pattern.matches(record.TheContent));
}

} // namespace quorvo
