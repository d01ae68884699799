#pragma once

// The desktop around the program under test, asked through the tools a user's scripts use
// (xdotool, xprop, xwininfo), and trayer as a real notification area.

#include "waituntil.h"

#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringList>
#include <algorithm>

namespace quorvo::test {

constexpr int DesktopStepTimeoutMs = 30000;

// Runs a tool to its end while this process's event loop goes on answering the X server
// (its windows may be what the tool waits for); its standard output, trimmed; empty on
// failure.
inline QString runTool(const QString &program, const QStringList &args,
                       const QByteArray &input = {})
{
    QProcess p;
    QSignalSpy finished(&p, &QProcess::finished);
    p.start(program, args);
    if (!input.isNull()) {
        p.write(input);
        p.closeWriteChannel();
    }
    if (!finished.wait(DesktopStepTimeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return p.exitCode() == 0 ? QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed()
                             : QString();
}

// The first visible window whose title is exactly title ("" when there is none).
inline QString windowNamed(const QString &title)
{
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
    return runTool("xdotool", {"search", "--onlyvisible", "--name", pattern})
        .section(QLatin1Char('\n'), 0, 0);
}

// The window the window manager has given the keyboard (_NET_ACTIVE_WINDOW), as a number.
inline quint64 activeWindow()
{
    const QString id = runTool("xdotool", {"getactivewindow"});
    return id.toULongLong();
}

// The window's _NET_WM_STATE atoms as xprop names them.
inline QString windowStates(const QString &id)
{
    return runTool("xprop", {"-id", id, "_NET_WM_STATE"});
}

// A notification area of Debian's packages: trayer, docked at the top left of the screen and
// as wide as its icons.
class Tray
{
public:
    Tray()
    {
        m_process.start("trayer", {"--edge", "top", "--align", "left", "--widthtype", "request",
                                   "--height", "32", "--SetDockType", "true", "--expand", "false"});
        waitUntil([this] { return !panel().isEmpty(); }, DesktopStepTimeoutMs);
    }
    ~Tray()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    Tray(const Tray &) = delete;
    Tray &operator=(const Tray &) = delete;

    QString panel() const
    {
        return runTool("xdotool", {"search", "--onlyvisible", "--class", "trayer"})
            .section(QLatin1Char('\n'), 0, 0);
    }
    // The middle of the first icon, once one is docked ("x y"); empty before.
    QStringList firstIcon() const
    {
        const QString geometry = runTool("xdotool", {"getwindowgeometry", "--shell", panel()});
        QHash<QString, int> g;
        for (const QString &line : geometry.split(QLatin1Char('\n')))
            g.insert(line.section('=', 0, 0), line.section('=', 1).toInt());
        if (g.value("WIDTH") <= 2 + 8)
            return {};
        const int height = g.value("HEIGHT");
        return {QString::number(g.value("X") + 2 + height / 2),
                QString::number(g.value("Y") + height / 2)};
    }

private:
    QProcess m_process;
};

// Whether a pop-up menu of the process is on the screen: an override-redirect window of the
// process wider than a tray icon.
inline bool menuShown(qint64 pid)
{
    const QStringList windows =
        runTool("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    static const QRegularExpression width("Width: +(\\d+)");
    return std::any_of(windows.begin(), windows.end(), [&](const QString &id) {
        const QString info = runTool("xwininfo", {"-id", id});
        return info.contains(QRegularExpression("Override Redirect State: +yes")) &&
               width.match(info).captured(1).toInt() > 64;
    });
}

} // namespace quorvo::test
