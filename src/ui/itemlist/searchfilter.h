#pragma once

#include "ui/itemlist/likepattern.h"

#include <QString>

namespace quorvo {

struct ItemRecord;

// The search of the main window: an item passes when its `Caption`, `ApplicationName` or
// `CopiedFrom` is LIKE "%" + text + "%". The content itself is not searched.
class SearchFilter final
{
public:
    // The text is used as typed; only the blank test looks past outer blanks.
    explicit SearchFilter(const QString &text);

    // A text of blanks only (characters up to code 32) searches for nothing: it clears.
    static bool isBlank(const QString &text);

    bool accepts(const ItemRecord &record) const;

private:
    LikePattern m_pattern;
};

} // namespace quorvo
