#pragma once

#include <QProcess>

namespace quorvo::test {

// Another program takes the clipboard: xclip offers data (as type, or as text when type is
// empty) and this returns once it owns the selection (its foreground part ends then).
inline bool xclipCopy(const QByteArray &data, const QString &type = {}, int timeoutMs = 60000)
{
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.setStandardErrorFile(QProcess::nullDevice());
    QStringList arguments{"-selection", "clipboard", "-i"};
    if (!type.isEmpty())
        arguments << "-t" << type;
    xclip.start("xclip", arguments);
    if (!xclip.waitForStarted(timeoutMs))
        return false;
    xclip.write(data);
    xclip.closeWriteChannel();
    return xclip.waitForFinished(timeoutMs) && xclip.exitCode() == 0;
}

} // namespace quorvo::test
