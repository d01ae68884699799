#pragma once

#include <QPdfView>

class QPdfDocument;

namespace quorvo {

// The document viewer `ocOfficeViewer`: an office document, turned into PDF, shown page by
// page at the width of the view.
class PdfPreview final : public QPdfView
{
    Q_OBJECT

public:
    explicit PdfPreview(QWidget *parent = nullptr);

    // False when the file is no readable PDF.
    bool open(const QString &pdfPath);
    void closeDocument();
    bool hasDocument() const;
    QString fileName() const { return m_fileName; }

private:
    QPdfDocument *m_document = nullptr;
    QString m_fileName;
};

} // namespace quorvo
