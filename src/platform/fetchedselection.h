#pragma once

#include "platform/clipboardcontent.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace quorvo {

// The formats of one clipboard change as fetched: MIME type and bytes (empty bytes for a
// picture format that was only noted).
using SelectionFormats = QList<std::pair<QString, QByteArray>>;

// One clipboard change as fetched ahead of its handling: all of its wanted formats whole,
// or none of them and why (a copy is never kept in part).
struct FetchedSelection
{
    SelectionFormats formats;
    std::optional<UnreadCopy> unread;
    // The program in front when the change came, where the display server tells no owner.
    QString program;

    bool operator==(const FetchedSelection &other) const
    {
        return formats == other.formats && unread.has_value() == other.unread.has_value();
    }
};

} // namespace quorvo
