#include "platform/xdg/xdgautostart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvo;

class TestXdgAutostart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void execArgument_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/opt/quorvo/quorvo"
                               << "/opt/quorvo/quorvo";
        QTest::newRow("blank") << "/home/a b/quorvo"
                               << "\"/home/a b/quorvo\"";
        QTest::newRow("percent") << "/opt/100%/quorvo"
                                 << "/opt/100%%/quorvo";
        // Inside quotes " ` $ \ take a backslash, and the value's backslashes double.
        QTest::newRow("dollar") << "/opt/$x/quorvo"
                                << "\"/opt/\\\\$x/quorvo\"";
    }
    void execArgument()
    {
        QFETCH(QString, path);
        QFETCH(QString, exec);
        QCOMPARE(DesktopExecArgument(path), exec);
    }

    // The launcher lands on the folder xdg-user-dir names, once.
    void desktopShortcut()
    {
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
        QDir().mkpath(home.filePath(".config"));
        QFile dirs(home.filePath(".config/user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
        dirs.close();

        QCOMPARE(DesktopFolder(), home.filePath("Schreibtisch"));
        QVERIFY(CreateDesktopShortcut("/opt/quorvo/quorvo"));
        QVERIFY(!CreateDesktopShortcut("/opt/quorvo/quorvo"));
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);

        QFile shortcut(home.filePath("Schreibtisch/quorvo.desktop"));
        QVERIFY(shortcut.open(QIODevice::ReadOnly));
        const QByteArray text = shortcut.readAll();
        QVERIFY(text.contains("\nType=Application\n"));
        QVERIFY(text.contains("\nExec=/opt/quorvo/quorvo\n"));
        QVERIFY(text.contains("\nPath=/opt/quorvo\n"));
        QVERIFY(shortcut.permissions() & QFileDevice::ExeOwner);
    }

    // The menu entry stands in for the installed one and always starts this program.
    void menuEntry()
    {
        QTemporaryDir data;
        const QByteArray oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        QVERIFY(CreateMenuEntry("/usr/bin/quorvo"));
        QVERIFY(CreateMenuEntry("/opt/my quorvo/quorvo"));
        const QString path = MenuEntryPath();
        qputenv("XDG_DATA_HOME", oldData);

        QCOMPARE(path, data.filePath("applications/org.quorvo.Quorvo.desktop"));
        QFile entry(path);
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QByteArray text = entry.readAll();
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("\nExec=\"/opt/my quorvo/quorvo\"\n"));
        QVERIFY(text.contains("\nCategories=Utility;\n"));
    }

    void startupEntryQueryFollowsTheProgram()
    {
        QTemporaryDir config;
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        QVERIFY(!SetStartWithWindows(false, true, "/opt/quorvo/quorvo").ok);
        QVERIFY(SetStartWithWindows(true, false, "/opt/quorvo/quorvo").ok);
        QCOMPARE(AutostartEntryPath(), config.filePath("autostart/quorvo.desktop"));
        QVERIFY(SetStartWithWindows(false, true, "/opt/quorvo/quorvo").ok);
        // An entry of another copy of the program is not this program's.
        QVERIFY(!SetStartWithWindows(false, true, "/usr/bin/quorvo").ok);
        QVERIFY(SetStartWithWindows(false, false, "/opt/quorvo/quorvo").ok);
        const AutostartResult again = SetStartWithWindows(false, false, "/opt/quorvo/quorvo");
        QVERIFY(!again.ok);
        QVERIFY(again.error.isEmpty());
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
};

QTEST_GUILESS_MAIN(TestXdgAutostart)
#include "testxdgautostart.moc"
