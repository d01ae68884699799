#include "platform/wayland/waylandglobalhotkey.h"

#include <QLoggingCategory>

namespace quorvo {

namespace {

Q_LOGGING_CATEGORY(lcHotKey, "quorvo.platform.wayland")

} // namespace

bool WaylandGlobalHotKey::RegisterHotKey(int, unsigned, unsigned)
{
    qCInfo(lcHotKey) << "a Wayland session takes no hot key from a program: bind "
                        "\"quorvo --menu\" to a key in the compositor's settings";
    return false;
}

} // namespace quorvo
