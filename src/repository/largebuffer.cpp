#include "repository/largebuffer.h"

#include <cstdint>
#include <sys/mman.h>

namespace quorvo {

QByteArray largeBuffer(qsizetype size)
{
    QByteArray buffer(size, Qt::Uninitialized);
    constexpr std::uintptr_t HugePage = 2u << 20;
    if (size >= qsizetype(4 * HugePage)) {
        const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
        const std::uintptr_t first = (begin + HugePage - 1) & ~(HugePage - 1);
        const std::uintptr_t last = (begin + std::uintptr_t(size)) & ~(HugePage - 1);
        if (last > first) // only a hint; without huge pages the buffer works the same
            madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
    }
    return buffer;
}

} // namespace quorvo
