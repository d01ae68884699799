#pragma once

#include "ui/itemlist/likepattern.h"

#include <QString>
#include <cstdint>

namespace quorvo {

struct ItemRecord;

// The search of the main window: an item passes when its `Caption`, `ApplicationName` or
// `CopiedFrom` is LIKE "%" + text + "%", or, for a text or a link, its whole text is. The
// content of HTML and rich-text items is markup, and of files a path: not searched, so that
// a word like "font" does not find every formatted item.
class SearchFilter final
{
public:
    // The text is used as typed; only the blank test looks past outer blanks.
    explicit SearchFilter(const QString &text);

    // A text of blanks only (characters up to code 32) searches for nothing: it clears.
    static bool isBlank(const QString &text);

    bool accepts(const ItemRecord &record) const;
    static bool searchesContent(std::int32_t contentType);
    // The item views' columns whose text the search looks at.
    static bool searchesColumn(int column);

private:
    LikePattern m_pattern;
};

} // namespace quorvo
