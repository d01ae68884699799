#pragma once

#include "repository/opresult.h"

#include <QByteArray>
#include <QImage>
#include <QRect>

namespace quorvo {

struct CaptureContext;

struct StoreImageResult
{
    OpResult result;
    bool itemCurrent = false; // a new picture item, or the stored identical one, is current
};

// Keeps a picture as "image" + N + ".png" in DataFolder, zipped when ZipFolder is on, with a
// thumbnail as its picture; or makes the stored identical picture the current row. N is the
// smallest number that no stored file (in either form) and no row's caption has.
// offeredPng, when given, is the PNG file the picture was decoded from: it is kept as it
// came, byte for byte, rather than encoded again, and is what the duplicate check compares.
StoreImageResult StoreImageItem(CaptureContext &ctx, const QImage &bitmap,
                                const QByteArray &offeredPng = {});

// Whether a PNG content file in DataFolder (zipped or not, by ZipFolder) has exactly these
// bytes and a row is captioned with that file's name; that row becomes current. Sizes are
// compared before any content is read.
OpResult FindImageDuplicate(CaptureContext &ctx, const QByteArray &png, bool &found);

// The PNG encoding of a picture.
QByteArray EncodePng(const QImage &image);

// The rectangle dragged from start to end in any direction: from the smaller to the larger
// coordinates, so its width is the distance between the two x (0 for a click).
QRect DragRect(const QPoint &start, const QPoint &end);

// The part of a frozen screen picture inside the rectangle; a null image when the rectangle
// has no width or height.
QImage CutScreenRegion(const QImage &screen, const QRect &rect);

// The "Add Image Item" command after the overlay: keeps the dragged part of the frozen screen
// as a picture item. Nothing is stored for an empty rectangle.
StoreImageResult StoreScreenRegion(CaptureContext &ctx, const QImage &screen, const QRect &rect);

} // namespace quorvo
