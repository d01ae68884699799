#include "capture/imagecapture.h"

#include "capture/capturecontext.h"
#include "capture/captureview.h"
#include "capture/iteminserter.h"
#include "core/settingkeys.h"
#include "general/filewrite.h"
#include "repository/appstate.h"
#include "repository/contentfiles.h"
#include "repository/iconlist.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <zip.h>

namespace quorvo {

namespace {

// Size and bytes of the first entry of a "-File.zip", read without unpacking to disk.
struct ZipEntryReader
{
    explicit ZipEntryReader(const QString &path)
    {
        int error = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    }
    ~ZipEntryReader()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    ZipEntryReader(const ZipEntryReader &) = delete;
    ZipEntryReader &operator=(const ZipEntryReader &) = delete;

    bool ok() const { return m_zip && zip_get_num_entries(m_zip, 0) > 0; }
    qint64 size() const
    {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip, 0, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return -1;
        return static_cast<qint64>(st.size);
    }
    bool read(QByteArray &out) const
    {
        const qint64 n = size();
        if (n < 0)
            return false;
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(m_zip, 0, 0),
                                                                &zip_fclose);
        if (!file)
            return false;
        out.resize(n);
        return zip_fread(file.get(), out.data(), static_cast<zip_uint64_t>(n)) == n;
    }

private:
    zip_t *m_zip = nullptr;
};

QString imageName(int n)
{
    return QStringLiteral("image%1.png").arg(n);
}

// A name stays taken while its picture is stored in either form or a row names it (its
// file may be gone): a new picture must never take over what another item shows.
bool imageNameTaken(const AppState &state, const QString &name)
{
    if (storedFileExists(state, name))
        return true;
    const std::vector<ItemRecord> &rows = state.cdsClipboardData.rows();
    return std::any_of(rows.begin(), rows.end(),
                       [&](const ItemRecord &r) { return r.Caption == name; });
}

} // namespace

QByteArray EncodePng(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QRect DragRect(const QPoint &start, const QPoint &end)
{
    const int left = std::min(start.x(), end.x());
    const int top = std::min(start.y(), end.y());
    return QRect(left, top, std::max(start.x(), end.x()) - left,
                 std::max(start.y(), end.y()) - top);
}

QImage CutScreenRegion(const QImage &screen, const QRect &rect)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return {};
    return screen.copy(rect);
}

StoreImageResult StoreScreenRegion(CaptureContext &ctx, const QImage &screen, const QRect &rect)
{
    const QImage region = CutScreenRegion(screen, rect);
    if (region.isNull())
        return {};
    StoreImageResult stored = StoreImageItem(ctx, region);
    if (stored.result)
        ctx.view.RefreshFocusedItem();
    return stored;
}

OpResult FindImageDuplicate(CaptureContext &ctx, const QByteArray &png, bool &found)
{
    found = false;
    const AppState &state = ctx.state;
    const bool zipped = readSetting(*state.Settings, keys::ZipFolder);
    const QString suffix = QString::fromLatin1(FileZipSuffix);
    const QFileInfoList files =
        QDir(state.folders.DataFolder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &file : files) {
        QString storedName = file.fileName();
        QByteArray bytes;
        if (zipped) {
            if (!storedName.endsWith(suffix))
                continue;
            storedName.chop(suffix.size());
            if (!storedName.toLower().endsWith(QLatin1String(".png")))
                continue;
            const ZipEntryReader zip(file.filePath());
            if (!zip.ok() || zip.size() != png.size())
                continue;
            if (!zip.read(bytes))
                return OpResult::failure(QStringLiteral("Cannot read %1").arg(file.filePath()));
        } else {
            if (!storedName.toLower().endsWith(QLatin1String(".png")) || file.size() != png.size())
                continue;
            QFile f(file.filePath());
            if (!f.open(QIODevice::ReadOnly))
                return OpResult::failure(f.errorString() + QStringLiteral(": ") + file.filePath());
            bytes = f.readAll();
        }
        if (bytes != png)
            continue;
        const ItemTable &table = state.cdsClipboardData;
        for (int row = 0; row < table.size(); ++row) {
            if (table.at(row).Caption == storedName) {
                found = ctx.state.cdsClipboardData.setCurrentRow(row);
                return {};
            }
        }
        return {};
    }
    return {};
}

StoreImageResult StoreImageItem(CaptureContext &ctx, const QImage &bitmap,
                                const QByteArray &offeredPng)
{
    AppState &state = ctx.state;
    // Encoding a screenshot again takes several times as long as reading it from its owner,
    // and could only lose what the offered file holds (a colour profile, 16-bit channels).
    const QByteArray png = offeredPng.isEmpty() ? EncodePng(bitmap) : offeredPng;
    if (png.isEmpty())
        return {OpResult::failure(QStringLiteral("The picture cannot be encoded as PNG.")), false};
    bool duplicate = false;
    if (OpResult r = FindImageDuplicate(ctx, png, duplicate); !r || duplicate)
        return {r, duplicate};

    const bool zipped = readSetting(*state.Settings, keys::ZipFolder);
    int n = 1;
    while (imageNameTaken(state, imageName(n)))
        ++n;
    const QString name = imageName(n);
    const QString stored = contentPath(state, name);
    QString error;
    if (!writeFileAtomically(stored, png, &error))
        return {OpResult::failure(error), false};
    const std::int32_t kind = AddPictureIcon(state, bitmap);

    QString measured;
    if (zipped) {
        // The insertion measures the picture on an unzipped copy.
        measured = state.folders.TempFolder + name;
        QDir().mkpath(state.folders.TempFolder);
        if (!writeFileAtomically(measured, png, &error))
            return {OpResult::failure(error), false};
        if (OpResult r = ZipAndDeleteFile(stored); !r)
            return {r, false};
    }
    // The preview of the new item is the caller's to refresh: the capture does it once the
    // item is saved, decoding the picture again only then.
    const AddItemResult added = AddItem(ctx, name, kind, measured, false);
    if (added.outcome != AddItemOutcome::Added) {
        // No row names the file (an excluded program, a failed limit): it must not stay
        // behind as a stray picture.
        QFile::remove(zipped ? fileZipPath(state, name) : stored);
    }
    return {added.result, added.outcome == AddItemOutcome::Added};
}

} // namespace quorvo
