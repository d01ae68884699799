#include "ui/preview/picturepreview.h"

#include <QImageReader>
#include <QPainter>

namespace quorvo {

PicturePreview::PicturePreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imgClipboardItem"));
}

bool PicturePreview::load(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    setPicture(reader.read());
    return !m_picture.isNull();
}

void PicturePreview::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

QRect PicturePreview::placement(const QSize &picture, const QSize &area)
{
    QSize size = picture;
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area, Qt::KeepAspectRatio);
    return QRect(QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2),
                 size);
}

void PicturePreview::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(placement(m_picture.size(), size()), m_picture);
}

} // namespace quorvo
