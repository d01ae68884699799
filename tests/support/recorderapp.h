#pragma once

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

namespace quorvo::test {

// A desktop application, installed in the test's own XDG_DATA_HOME, that records what it
// is asked to open: each start appends "<name> <argument>" to a file. It is made the default
// application of the given MIME types (x-scheme-handler/… for addresses) in XDG_CONFIG_HOME,
// so the real xdg-open, xdg-mime and gio reach it as they would reach the user's programs.
// Needs the isolated XDG folders that tests/isolated.sh sets.
class RecorderApp
{
public:
    RecorderApp(const QString &name, const QStringList &mimeTypes) : m_name(name)
    {
        const QString apps = qEnvironmentVariable("XDG_DATA_HOME") + "/applications";
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        QVERIFY2(!apps.startsWith("/applications") && !config.isEmpty(),
                 "run through tests/isolated.sh");
        QDir().mkpath(apps);
        m_record = m_dir.filePath("record");
        const QString script = m_dir.filePath(name + ".sh");
        writeFile(script, "#!/bin/sh\nprintf '%s %s\\n' '" + name.toUtf8() + "' \"$1\" >> '" +
                              m_record.toUtf8() + "'\n");
        QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
        writeFile(apps + "/" + id(), "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() +
                                         "\nExec=" + script.toUtf8() + " %u\nMimeType=" +
                                         mimeTypes.join(';').toUtf8() + ";\n");
        QFile list(config + "/mimeapps.list");
        const bool fresh = !list.exists();
        QVERIFY(list.open(QIODevice::Append));
        if (fresh)
            list.write("[Default Applications]\n");
        for (const QString &type : mimeTypes)
            list.write((type + "=" + id() + "\n").toUtf8());
    }

    QString id() const { return "quorvo-test-" + m_name + ".desktop"; }
    // The arguments it was started with so far, in order.
    QStringList opened() const
    {
        QFile f(m_record);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList args;
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (!line.isEmpty())
                args.append(QString::fromUtf8(line.mid(m_name.toUtf8().size() + 1)));
        }
        return args;
    }

private:
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QString m_name;
    QTemporaryDir m_dir;
    QString m_record;
};

} // namespace quorvo::test
