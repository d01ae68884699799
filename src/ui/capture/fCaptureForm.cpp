#include "ui/capture/fCaptureForm.h"

#include "capture/imagecapture.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace quorvo {

namespace {
constexpr int DimAlpha = 96;
} // namespace

TfrmCaptureForm::TfrmCaptureForm(const QImage &abm, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool), bm(abm)
{
    setObjectName(QStringLiteral("frmCaptureForm"));
    setCursor(Qt::CrossCursor);
    // The frozen picture is the whole window: no background is erased under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
}

bool TfrmCaptureForm::Execute(QRect &aDragRect, const QImage &abm)
{
    TfrmCaptureForm form(abm);
    form.setModal(true);
    if (form.exec() != QDialog::Accepted)
        return false;
    aDragRect = form.dragRect();
    return true;
}

QPoint TfrmCaptureForm::toPicture(const QPointF &widgetPoint) const
{
    // The picture has the screen's device pixels; the window is laid out in logical ones.
    const double sx = width() > 0 ? double(bm.width()) / width() : 1.0;
    const double sy = height() > 0 ? double(bm.height()) / height() : 1.0;
    return QPoint(qRound(widgetPoint.x() * sx), qRound(widgetPoint.y() * sy));
}

QRect TfrmCaptureForm::dragRect() const
{
    return DragRect(FStartPoint, FEndPoint);
}

QRect TfrmCaptureForm::frameInWidget() const
{
    const QRect r = dragRect();
    const double sx = bm.width() > 0 ? double(width()) / bm.width() : 1.0;
    const double sy = bm.height() > 0 ? double(height()) / bm.height() : 1.0;
    return QRectF(r.left() * sx, r.top() * sy, r.width() * sx, r.height() * sy).toRect();
}

void TfrmCaptureForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(rect(), bm);
    // The screen is dimmed so that the overlay is plainly there; the region being dragged
    // shows at full brightness.
    QRegion dimmed(rect());
    if (FDragging)
        dimmed -= frameInWidget();
    painter.setClipRegion(dimmed);
    painter.fillRect(rect(), QColor(0, 0, 0, DimAlpha));
    painter.setClipping(false);
    if (!FDragging)
        return;
    // A dotted frame that inverts what lies under it, so it shows on any picture.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frameInWidget());
}

void TfrmCaptureForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    FStartPoint = FEndPoint = toPicture(event->position());
    FDragging = true;
    update();
}

void TfrmCaptureForm::mouseMoveEvent(QMouseEvent *event)
{
    if (!FDragging)
        return;
    FEndPoint = toPicture(event->position());
    update();
}

void TfrmCaptureForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (!FDragging)
        return;
    FEndPoint = toPicture(event->position());
    FDragging = false;
    update();
    if (result() == 0)
        accept();
}

} // namespace quorvo
