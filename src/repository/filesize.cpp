#include "repository/filesize.h"

#include <QDirIterator>
#include <QFileInfo>

namespace quorvo {

std::int64_t FileSizeKB(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return -1;
    return BytesToKB(fi.size());
}

std::int64_t BytesToKB(std::int64_t bytes)
{
    const std::int64_t kb = bytes / 1024;
    const std::int64_t rest = bytes % 1024;
    if (rest > 512 || (rest == 512 && kb % 2 == 1))
        return kb + 1;
    return kb;
}

std::int64_t FolderSizeKB(const QString &path, std::int64_t limit)
{
    std::int64_t sum = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        sum += FileSizeKB(it.next());
        if (limit > 0 && sum > limit)
            break;
    }
    return sum;
}

} // namespace quorvo
