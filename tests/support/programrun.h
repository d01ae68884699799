#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace quorvo::test {

struct ProgramRun
{
    int code = -1; // -1 when it did not end in time
    QByteArray out;
};

// Runs a helper program (xdotool, swaymsg, wl-copy …) to its end, with input on its standard
// input when given.
inline ProgramRun runProgram(const QString &program, const QStringList &args,
                             const QByteArray &input = {}, int timeoutMs = 30000)
{
    QProcess p;
    p.start(program, args);
    if (!input.isNull()) {
        p.write(input);
        p.closeWriteChannel();
    }
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitCode(), p.readAllStandardOutput()};
}

} // namespace quorvo::test
