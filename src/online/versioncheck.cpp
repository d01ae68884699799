#include "online/versioncheck.h"

#include "buildconfig.h"
#include "online/selfupdate.h"
#include "online/signaturecheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <unistd.h>

namespace quorvo {

namespace {

// A version file holds a handful of digits; anything longer is not one.
constexpr qint64 VersionFileLimit = 4096;
constexpr qint64 ProgramLimit = qint64(512) * 1024 * 1024;
constexpr qint64 SignatureLimit = 64 * 1024;

QByteArray environmentOr(const char *name, const char *fallback)
{
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? QByteArray(fallback) : value;
}

UpdateCheck failed(UpdateOutcome outcome, int published, const QString &detail,
                   const QString &removeFile = {})
{
    if (!removeFile.isEmpty())
        QFile::remove(removeFile);
    return {outcome, published, detail};
}

} // namespace

UpdateSource UpdateSource::configured()
{
    UpdateSource source;
    source.site = QString::fromUtf8(environmentOr("QUORVO_VENDOR_SITE", QUORVO_VENDOR_SITE));
    if (!source.site.endsWith(QLatin1Char('/')))
        source.site += QLatin1Char('/');
    source.publicKeyDer = QByteArray::fromBase64(
        environmentOr("QUORVO_UPDATE_PUBLIC_KEY", QUORVO_UPDATE_PUBLIC_KEY).trimmed());
    return source;
}

QString UpdateSource::versionFileAddress() const
{
    return site + QStringLiteral("quorvo/version.txt");
}

QString UpdateSource::programAddress() const
{
    return site + QStringLiteral("32/quorvo");
}

QString UpdateSource::signatureAddress() const
{
    return programAddress() + QStringLiteral(".sig");
}

int ParseVersionText(const QByteArray &text)
{
    const QByteArray trimmed = text.trimmed();
    for (char c : trimmed) {
        if ((c < '0' || c > '9') && c != '-' && c != '+')
            return -1;
    }
    bool ok = false;
    const int n = trimmed.toInt(&ok, 10);
    return ok ? n : -1;
}

bool IsFolderWritable(const QString &folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

UpdateCheck CheckVersion(const QString &folder, bool checkOnly, const UpdateSource &source,
                         const UpdateProgress &progress, const std::atomic_bool *cancel)
{
    QByteArray text;
    const UpdateHttpResult version =
        UpdateHttpGet(source.versionFileAddress(), &text, VersionFileLimit);
    if (!version.answered && !version.tooLarge)
        return failed(UpdateOutcome::Unreachable, -1, version.error);
    const int published = ParseVersionText(text);
    if (published <= ProgramVersionNumber)
        return {UpdateOutcome::UpToDate, published, {}};
    if (checkOnly)
        return {UpdateOutcome::NewerFound, published, {}};
    if (!IsFolderWritable(folder))
        return {UpdateOutcome::NewerReadOnly, published, {}};

    const QDir dir(folder);
    const QString download = dir.filePath(QString::fromLatin1(NewVersionFileName));
    const UpdateHttpResult program =
        UpdateHttpGetToFile(source.programAddress(), download, ProgramLimit, progress, cancel);
    if (program.cancelled)
        return failed(UpdateOutcome::Cancelled, published, {}, download);
    if (!program.answered)
        return failed(UpdateOutcome::DownloadFailed, published, program.error, download);
    if (program.status < 200 || program.status > 299)
        return failed(UpdateOutcome::DownloadFailed, published,
                      QStringLiteral("the server answered %1").arg(program.status), download);
    QFile file(download);
    if (!file.open(QIODevice::ReadOnly))
        return failed(UpdateOutcome::FileError, published, file.errorString(), download);
    const QByteArray bytes = file.readAll();
    file.close();
    if (bytes.isEmpty())
        return failed(UpdateOutcome::DownloadFailed, published,
                      QStringLiteral("the download is empty"), download);

    QByteArray signature;
    const UpdateHttpResult signatureAnswer =
        UpdateHttpGet(source.signatureAddress(), &signature, SignatureLimit);
    if (!signatureAnswer.answered || signatureAnswer.status != 200)
        signature.clear();
    QString why;
    if (!VerifyDetachedSignature(bytes, signature, source.publicKeyDer, &why))
        return failed(UpdateOutcome::Refused, published, why, download);

    const auto executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::ExeOther;
    const QString updater = dir.filePath(QString::fromLatin1(UpdaterFileName));
    QFile::remove(updater);
    if (!QFile::setPermissions(download, executable) || !QFile::copy(download, updater) ||
        QFileInfo(updater).size() != bytes.size())
        return failed(UpdateOutcome::FileError, published,
                      QStringLiteral("the updater copy could not be made"), updater);
    if (!QProcess::startDetached(updater, {}, folder))
        return failed(UpdateOutcome::FileError, published,
                      QStringLiteral("the updater could not be started"));
    return {UpdateOutcome::UpdaterStarted, published, {}};
}

} // namespace quorvo
