#include "ui/preview/previewarea.h"

namespace quorvo {

PreviewArea::PreviewArea(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlPreview"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setMinimumSize(120, 120);
}

} // namespace quorvo
