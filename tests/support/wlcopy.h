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
    // Given no type, wl-copy asks xdg-mime what its input is, a shell script that takes
    // longer than the whole copy: text is said to be text.
    const QStringList arguments{"--type", type.isEmpty() ? "text/plain;charset=utf-8" : type};
    wlCopy.start("wl-copy", arguments);
    if (!wlCopy.waitForStarted(timeoutMs))
        return false;
    wlCopy.write(data);
    wlCopy.closeWriteChannel();
    return wlCopy.waitForFinished(timeoutMs) && wlCopy.exitCode() == 0;
}

} // namespace quorvo::test
