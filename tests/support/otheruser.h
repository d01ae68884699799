#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <pwd.h>
#include <unistd.h>

namespace quorvo::test {

// Another local user of this computer, for the tests where one is the attacker: "nobody",
// entered through setpriv with no supplementary groups. Only the superuser can switch users
// (the CI runs the tests as root); elsewhere unavailable() says why the test cannot run.
class OtherUser
{
public:
    static QString unavailable()
    {
        if (::geteuid() != 0)
            return QStringLiteral("acting as another local user needs the superuser");
        if (!account())
            return QStringLiteral("this system has no user \"nobody\"");
        if (::getuid() == account()->pw_uid)
            return QStringLiteral("the test already runs as \"nobody\"");
        return {};
    }

    // Runs program as that user from "/" with nothing of the test's environment but PATH;
    // its standard output, or nothing when it did not end well within timeoutMs.
    static QByteArray run(const QString &program, const QStringList &arguments,
                          int timeoutMs = 30000)
    {
        const passwd *user = account();
        if (!user)
            return {};
        QProcess process;
        process.setWorkingDirectory(QStringLiteral("/"));
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral("setpriv"),
                      QStringList{QStringLiteral("--reuid=%1").arg(user->pw_uid),
                                  QStringLiteral("--regid=%1").arg(user->pw_gid),
                                  QStringLiteral("--clear-groups"), QStringLiteral("--"), program} +
                          arguments);
        if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            process.kill();
            process.waitForFinished(3000);
            return {};
        }
        return process.readAllStandardOutput();
    }

private:
    static const passwd *account() { return ::getpwnam("nobody"); }
};

} // namespace quorvo::test
