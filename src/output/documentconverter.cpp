#include "output/documentconverter.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace quorvo {

namespace {
// A large spreadsheet takes a while; a conversion that never ends must not hold the
// preview for ever.
constexpr int ConversionTimeoutMs = 120000;
} // namespace

QString LibreOfficeConverter::program()
{
    for (const char *name : {"soffice", "libreoffice"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QString LibreOfficeConverter::convertToPdf(const QString &document, const QString &outputFolder)
{
    const QString soffice = program();
    if (soffice.isEmpty() || !QDir().mkpath(outputFolder))
        return {};
    const QString pdf =
        outputFolder + QFileInfo(document).completeBaseName() + QStringLiteral(".pdf");
    QFile::remove(pdf);
    QProcess process;
    // A profile of its own keeps the conversion apart from a LibreOffice the user has open.
    const QString profile =
        QUrl::fromLocalFile(outputFolder + QStringLiteral("lo-profile")).toString();
    process.start(soffice,
                  {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                   QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                   QStringLiteral("pdf"), QStringLiteral("--outdir"), outputFolder, document});
    if (!process.waitForFinished(ConversionTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return process.exitCode() == 0 && QFileInfo(pdf).isFile() ? pdf : QString();
}

} // namespace quorvo
