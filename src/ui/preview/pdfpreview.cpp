#include "ui/preview/pdfpreview.h"

#include <QPdfDocument>

namespace quorvo {

PdfPreview::PdfPreview(QWidget *parent) : QPdfView(parent), m_document(new QPdfDocument(this))
{
    setObjectName(QStringLiteral("ocOfficeViewer"));
    setAccessibleName(QStringLiteral("Document preview"));
    setPageMode(QPdfView::PageMode::MultiPage);
    setZoomMode(QPdfView::ZoomMode::FitToWidth);
    setContextMenuPolicy(Qt::NoContextMenu);
}

bool PdfPreview::open(const QString &pdfPath)
{
    closeDocument();
    if (m_document->load(pdfPath) != QPdfDocument::Error::None) {
        m_document->close();
        return false;
    }
    m_fileName = pdfPath;
    setDocument(m_document);
    return true;
}

void PdfPreview::closeDocument()
{
    setDocument(nullptr);
    m_document->close();
    m_fileName.clear();
}

bool PdfPreview::hasDocument() const
{
    return m_document->status() == QPdfDocument::Status::Ready;
}

} // namespace quorvo
