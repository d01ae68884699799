#pragma once

#include <QString>

namespace quorvo {

// Turns an office document into a PDF that the document viewer can show.
class DocumentConverter
{
public:
    virtual ~DocumentConverter() = default;
    // The path of the PDF written into outputFolder, or empty when there is none.
    virtual QString convertToPdf(const QString &document, const QString &outputFolder) = 0;
};

// LibreOffice in its headless mode ("soffice --headless --convert-to pdf"), when it is
// installed; without it every conversion fails.
class LibreOfficeConverter final : public DocumentConverter
{
public:
    static QString program(); // soffice or libreoffice on PATH; empty when not installed
    QString convertToPdf(const QString &document, const QString &outputFolder) override;
};

} // namespace quorvo
