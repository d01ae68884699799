#pragma once

#include <QDir>
#include <QImage>
#include <cstdio>
#include <optional>

namespace quorvo::test {

// The folder a screenshot tool writes into, its one argument; none (with a usage line on
// standard error) when it was not given.
inline std::optional<QDir> screenshotFolder(int argc, char **argv, const char *tool)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", tool);
        return std::nullopt;
    }
    return QDir(QString::fromLocal8Bit(argv[1]));
}

// Writes the picture and says so on standard output.
inline bool saveScreenshot(const QImage &image, const QString &path)
{
    const bool ok = image.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

} // namespace quorvo::test
