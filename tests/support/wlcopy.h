#pragma once

#include <QProcess>

namespace quorvo::test {

// Another program takes the clipboard of a Wayland session: wl-copy offers data (as type, or
// as text when type is empty) and this returns once it holds the selection (wl-copy then
// goes on serving it in the background until the next copy).
inline bool wlCopy(const QByteArray &data, const QString &type = {}, int timeoutMs = 60000)
{
    QProcess wlCopy;
    wlCopy.setStandardOutputFile(QProcess::nullDevice());
    wlCopy.setStandardErrorFile(QProcess::nullDevice());
    QStringList arguments;
    if (!type.isEmpty())
        arguments << "--type" << type;
    wlCopy.start("wl-copy", arguments);
    if (!wlCopy.waitForStarted(timeoutMs))
        return false;
    wlCopy.write(data);
    wlCopy.closeWriteChannel();
    return wlCopy.waitForFinished(timeoutMs) && wlCopy.exitCode() == 0;
}

} // namespace quorvo::test
