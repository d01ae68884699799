#pragma once

#include <QByteArray>

namespace quorvo {

// An uninitialised buffer for a whole repository packet. Large buffers ask the kernel for
// huge pages: touching a few hundred megabytes in 4 KiB pages costs more than the work done
// in them on some machines (virtual machines above all).
QByteArray largeBuffer(qsizetype size);

} // namespace quorvo
