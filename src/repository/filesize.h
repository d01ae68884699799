#pragma once

#include <QString>
#include <cstdint>

namespace quorvo {

// Size of a file in kilobytes, rounded to the nearest integer with halves to even (512 bytes
// give 0, 1536 give 2); -1 when the file's attributes cannot be read.
std::int64_t FileSizeKB(const QString &path);

// A byte count in kilobytes, rounded as FileSizeKB rounds a file's size.
std::int64_t BytesToKB(std::int64_t bytes);

// Sum of FileSizeKB over every file under path, in all subfolders (links to folders are not
// followed). When limit > 0 the sum stops as soon as it exceeds limit and is returned as far
// as it got.
std::int64_t FolderSizeKB(const QString &path, std::int64_t limit);

} // namespace quorvo
