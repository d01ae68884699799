#pragma once

#include <QDialog>
#include <QImage>

namespace quorvo {

// The frozen-screen overlay of "Add Image Item": a borderless window on top of all others
// over the primary screen, showing the picture taken of it, on which the user drags a
// rectangle; Escape cancels.
class TfrmCaptureForm final : public QDialog
{
    Q_OBJECT

public:
    // Shows the overlay over the frozen screen abm. True with the dragged rectangle in the
    // picture's pixels; false, leaving aDragRect unchanged, when the user pressed Escape.
    static bool Execute(QRect &aDragRect, const QImage &abm);

    explicit TfrmCaptureForm(const QImage &abm, QWidget *parent = nullptr);
    // The rectangle from FStartPoint to FEndPoint in the picture's pixels.
    QRect dragRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPoint toPicture(const QPointF &widgetPoint) const;
    QRect frameInWidget() const;

    QImage bm;
    QPoint FStartPoint;
    QPoint FEndPoint;
    bool FDragging = false;
};

} // namespace quorvo
