#include "platform/xdg/xdgdesktopopener.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace quorvo {

namespace {

// xdg-mime reads a few small files; a stuck query must not hang the window.
constexpr int QueryTimeoutMs = 5000;

bool startDetached(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

} // namespace

bool XdgDesktopOpener::openPath(const QString &path)
{
    // An absolute path cannot be mistaken for an option or an address by xdg-open.
    return startDetached(QStringLiteral("xdg-open"), {QFileInfo(path).absoluteFilePath()});
}

bool XdgDesktopOpener::openAddress(const QString &address)
{
    // A leading "-" would read as an option.
    if (address.startsWith(QLatin1Char('-')))
        return false;
    return startDetached(QStringLiteral("xdg-open"), {address});
}

QString XdgDesktopOpener::defaultApplication(const QString &mimeType)
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!query.waitForFinished(QueryTimeoutMs)) {
        query.kill();
        query.waitForFinished();
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(query.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

bool XdgDesktopOpener::openAsPlainText(const QString &path)
{
    const QString id = defaultApplication(QStringLiteral("text/plain"));
    const QString entry =
        id.isEmpty() ? QString() : QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    if (entry.isEmpty())
        return openPath(path);
    return startDetached(QStringLiteral("gio"),
                         {QStringLiteral("launch"), entry, QFileInfo(path).absoluteFilePath()});
}

bool XdgDesktopOpener::hasOpenCommand(const QString &extension)
{
    if (extension.isEmpty())
        return false;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + extension,
                                                           QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return false;
    return !defaultApplication(type.name()).isEmpty();
}

} // namespace quorvo
