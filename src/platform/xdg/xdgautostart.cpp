#include "platform/xdg/xdgautostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

namespace quorvo {

namespace {

const QString ExecPrefix = QStringLiteral("Exec=");

QString configHome()
{
    const QString env = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!env.isEmpty() && QDir::isAbsolutePath(env))
        return env;
    return QDir::homePath() + QStringLiteral("/.config");
}

QString dataHome()
{
    const QString env = qEnvironmentVariable("XDG_DATA_HOME");
    if (!env.isEmpty() && QDir::isAbsolutePath(env))
        return env;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QByteArray desktopEntry(const QString &programPath, bool startup)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Quorvo\n"
                                  "Comment=Clipboard history\n"
                                  "Icon=org.quorvo.Quorvo\n"
                                  "Categories=Utility;\n");
    text += ExecPrefix + DesktopExecArgument(programPath) + QLatin1Char('\n');
    text += QStringLiteral("Path=") + QFileInfo(programPath).absolutePath() + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    if (startup)
        text += QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

bool writeEntry(const QString &path, const QByteArray &contents, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() ||
        !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QString execLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.startsWith(ExecPrefix))
            return text.mid(ExecPrefix.size());
    }
    return {};
}

} // namespace

QString DesktopExecArgument(const QString &programPath)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString arg = programPath;
    arg.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (std::none_of(arg.begin(), arg.end(), [](QChar c) { return reserved.contains(c); }))
        return arg;
    QString quoted;
    for (const QChar c : std::as_const(arg)) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // The value itself is a string whose backslashes are escaped once more.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString AutostartEntryPath()
{
    return configHome() + QStringLiteral("/autostart/quorvo.desktop");
}

AutostartResult SetStartWithWindows(bool enable, bool queryOnly, const QString &programPath)
{
    const QString path = AutostartEntryPath();
    if (queryOnly)
        return {execLine(path) == DesktopExecArgument(programPath), {}};
    if (enable) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder))
            return {false, QStringLiteral("Cannot create the folder ") + folder};
        QString error;
        if (!writeEntry(path, desktopEntry(programPath, true), &error))
            return {false, error};
        return {true, {}};
    }
    QFile entry(path);
    if (!entry.exists() || entry.size() == 0)
        return {false, {}};
    if (!entry.remove())
        return {false, entry.errorString()};
    return {true, {}};
}

QString MenuEntryPath()
{
    return dataHome() + QStringLiteral("/applications/org.quorvo.Quorvo.desktop");
}

bool CreateMenuEntry(const QString &programPath)
{
    const QString path = MenuEntryPath();
    QString error;
    return QDir().mkpath(QFileInfo(path).absolutePath()) &&
           writeEntry(path, desktopEntry(programPath, false), &error);
}

QString DesktopFolder()
{
    QProcess tool;
    tool.start(QStringLiteral("xdg-user-dir"), {QStringLiteral("DESKTOP")});
    if (tool.waitForFinished(5000) && tool.exitStatus() == QProcess::NormalExit &&
        tool.exitCode() == 0) {
        const QString folder = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
        if (!folder.isEmpty())
            return folder;
    }
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

bool CreateDesktopShortcut(const QString &programPath)
{
    const QString folder = DesktopFolder();
    if (folder.isEmpty())
        return false;
    const QString path =
        QDir(folder).filePath(QFileInfo(programPath).fileName() + QStringLiteral(".desktop"));
    if (QFileInfo::exists(path))
        return false;
    QString error;
    if (!QDir().mkpath(folder) || !writeEntry(path, desktopEntry(programPath, false), &error))
        return false;
    // File managers start only launchers that are marked executable.
    return QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner |
                                           QFileDevice::ExeUser);
}

} // namespace quorvo
