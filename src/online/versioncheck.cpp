#include "online/versioncheck.h"

#include "buildconfig.h"
#include "online/selfupdate.h"
#include "online/updatemanifest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <unistd.h>

namespace quorvo {

namespace {

// A version file holds a handful of digits; anything longer is not one.
constexpr qint64 VersionFileLimit = 4096;
constexpr qint64 ManifestLimit = 4096;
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

bool isSuccess(const UpdateHttpResult &answer)
{
    return answer.answered && answer.status >= 200 && answer.status <= 299;
}

// The release's manifest, read only once its signature is found valid.
std::optional<UpdateManifest> signedManifest(const UpdateSource &source, UpdateCheck *failure)
{
    QByteArray text;
    const UpdateHttpResult answer = UpdateHttpGet(source.manifestAddress(), &text, ManifestLimit);
    if (!isSuccess(answer)) {
        failure->outcome = UpdateOutcome::DownloadFailed;
        failure->detail =
            answer.answered
                ? QStringLiteral("the server answered %1 for the manifest").arg(answer.status)
                : answer.error;
        return std::nullopt;
    }
    QByteArray signature;
    if (!isSuccess(UpdateHttpGet(source.manifestSignatureAddress(), &signature, SignatureLimit)))
        signature.clear();
    failure->outcome = UpdateOutcome::Refused;
    return ReadSignedManifest(text, signature, source.publicKeyDer, &failure->detail);
}

// The SHA-256 of the file's bytes, empty when it cannot be read.
QByteArray fileSha256(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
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

QString UpdateSource::manifestAddress() const
{
    return programAddress() + QStringLiteral(".manifest");
}

QString UpdateSource::manifestSignatureAddress() const
{
    return manifestAddress() + QStringLiteral(".sig");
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
    // An error page offers no version, whatever it holds.
    const int published = isSuccess(version) ? ParseVersionText(text) : -1;
    if (published <= ProgramVersionNumber)
        return {UpdateOutcome::UpToDate, published, {}};
    if (checkOnly)
        return {UpdateOutcome::NewerFound, published, {}};
    if (!IsFolderWritable(folder))
        return {UpdateOutcome::NewerReadOnly, published, {}};

    // From here on only what the vendor signed counts, and it is checked before the program
    // is fetched: a site that offers an older release (signed as it was) under a version file
    // of its own gets no further than this.
    UpdateCheck refusal;
    const std::optional<UpdateManifest> manifest = signedManifest(source, &refusal);
    if (!manifest)
        return failed(refusal.outcome, published, refusal.detail);
    if (manifest->version <= ProgramVersionNumber)
        return failed(UpdateOutcome::Refused, manifest->version,
                      QStringLiteral("the signed version %1 is not newer than this one (%2)")
                          .arg(manifest->version)
                          .arg(ProgramVersionNumber));

    const int offered = manifest->version;
    const QDir dir(folder);
    const QString download = dir.filePath(QString::fromLatin1(NewVersionFileName));
    const UpdateHttpResult program =
        UpdateHttpGetToFile(source.programAddress(), download, ProgramLimit, progress, cancel);
    if (program.cancelled)
        return failed(UpdateOutcome::Cancelled, offered, {}, download);
    if (!program.answered)
        return failed(UpdateOutcome::DownloadFailed, offered, program.error, download);
    if (!isSuccess(program))
        return failed(UpdateOutcome::DownloadFailed, offered,
                      QStringLiteral("the server answered %1").arg(program.status), download);
    const qint64 size = QFileInfo(download).size();
    if (size <= 0)
        return failed(UpdateOutcome::DownloadFailed, offered,
                      QStringLiteral("the download is empty"), download);
    const QByteArray hash = fileSha256(download);
    if (hash.isEmpty())
        return failed(UpdateOutcome::FileError, offered,
                      QStringLiteral("the download cannot be read"), download);
    if (hash != manifest->sha256)
        return failed(UpdateOutcome::Refused, offered,
                      QStringLiteral("the download is not the program its signed manifest "
                                     "describes"),
                      download);

    const auto executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::ExeOther;
    const QString updater = dir.filePath(QString::fromLatin1(UpdaterFileName));
    QFile::remove(updater);
    if (!QFile::setPermissions(download, executable) || !QFile::copy(download, updater) ||
        QFileInfo(updater).size() != size)
        return failed(UpdateOutcome::FileError, offered,
                      QStringLiteral("the updater copy could not be made"), updater);
    if (!QProcess::startDetached(updater, {}, folder))
        return failed(UpdateOutcome::FileError, offered,
                      QStringLiteral("the updater could not be started"));
    return {UpdateOutcome::UpdaterStarted, offered, {}};
}

} // namespace quorvo
