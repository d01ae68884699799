#pragma once

#include "core/cipher.h"
#include "repository/appstate.h"
#include "repository/itemtable.h"
#include "repository/journal.h"
#include "repository/repositoryfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <vector>

namespace quorvo::test {

// Settings for an unattended start (no wizard, no version check) with generalSettings
// ("Key=value" lines of the general section) in settingsFolder; false when not written.
inline bool seedSettings(const QString &settingsFolder, QStringList generalSettings)
{
    if (!QDir().mkpath(settingsFolder))
        return false;
    generalSettings.prepend("[General Settings]");
    generalSettings << "StartWizard=0"
                    << "CheckVersionStartup=0";
    return SaveStringsEnciphered(generalSettings, settingsFolder + "VelmoraSettings.stm");
}

inline QByteArray pngBytes(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A screenshot-like PNG: flat, with a band of noise a sixth of its height, so that it
// compresses as real screens do and still comes in many pieces.
inline QByteArray screenshotPng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(240, 240, 235));
    QRandomGenerator random{quint32(width)};
    for (int y = height / 3; y < height / 3 + height / 6; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xff000000u | random.bounded(0x1000000u);
    }
    return pngBytes(image);
}

// The items as the program stored them in settingsFolder, read from a copy of its files;
// empty when there are none yet. The journal (the changes since the file was last written
// whole) is copied before the file: a checkpoint in between gives a newer file and an older
// journal, whose records the file holds already.
inline std::vector<ItemRecord> storedItems(const QString &settingsFolder)
{
    QTemporaryDir copy;
    const bool journal =
        QFile::copy(settingsFolder + JournalFileName, copy.filePath(JournalFileName));
    const bool file =
        QFile::copy(settingsFolder + RepositoryFileName, copy.filePath(RepositoryFileName));
    if (!journal && !file)
        return {};
    AppState state;
    state.folders.setDataFolder(copy.path());
    ItemTable table;
    if (!LoadRepository(state, table, copy.path() + "/").ok)
        return {};
    return table.rows();
}

} // namespace quorvo::test
