// The real program on a real X server: started in an empty data folder, closed the way a
// user closes it through the window manager, its enciphered settings file read back.

#include "core/cipher.h"
#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "core/settingsstore.h"
#include "filetree.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace quorvo;

namespace {

constexpr int StepTimeoutMs = 30000;

// Runs a helper program to its end; its standard output, trimmed. Empty on failure.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(StepTimeoutMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return p.exitCode() == 0 ? QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed()
                             : QString();
}

// The first X window whose whole title is `title`, waiting for it to appear; 0 when it does
// not within the step time.
qulonglong waitForWindow(const QString &title)
{
    const QDeadlineTimer deadline(StepTimeoutMs);
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
    while (!deadline.hasExpired()) {
        const QString found = run("xdotool", {"search", "--onlyvisible", "--name", pattern});
        if (!found.isEmpty())
            return found.section(QLatin1Char('\n'), 0, 0).toULongLong();
        QThread::msleep(200);
    }
    return 0;
}

// Waits until no visible window has that title any more.
bool waitForWindowGone(const QString &title)
{
    const QDeadlineTimer deadline(StepTimeoutMs);
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
    while (!deadline.hasExpired()) {
        if (run("xdotool", {"search", "--onlyvisible", "--name", pattern}).isEmpty())
            return true;
        QThread::msleep(200);
    }
    return false;
}

// What a user's window manager does when the close button is pressed.
void closeThroughWindowManager(qulonglong window)
{
    QProcess::execute("wmctrl", {"-i", "-c", QString::number(window)});
}

// The program under test in its own data home (and, when given, the runtime folder of a
// session of its own, where it is found by later starts); killed if the test ends while it
// runs.
class Quorvo
{
public:
    explicit Quorvo(const QString &dataHome, const QString &runtimeFolder = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", dataHome);
        if (!runtimeFolder.isEmpty()) {
            QDir().mkpath(runtimeFolder);
            QFile::setPermissions(runtimeFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner);
            env.insert("XDG_RUNTIME_DIR", runtimeFolder);
        }
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        m_process.start(QStringLiteral(QUORVO_EXECUTABLE), {});
        m_process.waitForStarted(StepTimeoutMs);
    }
    ~Quorvo()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    Quorvo(const Quorvo &) = delete;
    Quorvo &operator=(const Quorvo &) = delete;

    // True when the program ended by itself with exit code 0.
    bool endsCleanly() { return endsWith(0); }
    // True when the program ended by itself with that exit code.
    bool endsWith(int code)
    {
        return m_process.waitForFinished(StepTimeoutMs) &&
               m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == code;
    }
    qint64 processId() const { return m_process.processId(); }
    // What the program wrote to its standard error so far.
    QString errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

private:
    QProcess m_process;
};

const QString MainTitle = QStringLiteral("Quorvo 2.1.5");

} // namespace

class TestStartClose : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    QString settingsFolder() const { return m_home.filePath("quorvo/VelmoraSettings/"); }

    SettingsStore savedSettings()
    {
        SettingsStore store;
        const QString path = settingsFolder() + "VelmoraSettings.stm";
        if (!QFileInfo::exists(path))
            qWarning("no settings file at %s", qPrintable(path));
        LoadSettings(path, store);
        return store;
    }

    void seed(const QList<std::pair<IntKey, int>> &values)
    {
        QVERIFY(QDir().mkpath(settingsFolder()));
        SettingsStore store;
        for (const auto &[key, value] : values)
            writeSetting(store, key, value);
        QVERIFY(SaveStringsEnciphered(store.lines(), settingsFolder() + "VelmoraSettings.stm"));
    }

private Q_SLOTS:
    void init() { QVERIFY(m_home.isValid()); }
    void cleanup() { QDir(m_home.filePath("quorvo")).removeRecursively(); }

    void firstRunStoresTheCentredWindow()
    {
        Quorvo quorvo(m_home.path());
        const qulonglong window = waitForWindow(MainTitle);
        QVERIFY2(window, "the main window did not appear");
        for (const char *sub : {"Temp", "Versions", "unziptoclip"})
            QVERIFY2(QFileInfo(settingsFolder() + sub).isDir(), sub);

        closeThroughWindowManager(window);
        QVERIFY(quorvo.endsCleanly());

        // Xvfb's screen is 1600 x 1000: the default 1000 x 720 window is centred on it.
        const SettingsStore saved = savedSettings();
        QCOMPARE(readSetting(saved, keys::Width), 1000);
        QCOMPARE(readSetting(saved, keys::Height), 720);
        QCOMPARE(readSetting(saved, keys::Left, -1), 300);
        QCOMPARE(readSetting(saved, keys::Top, -1), 140);
        QCOMPARE(saved.ReadString("Application Position", "Maximized", "absent"), "0");
    }

    void storedPlaceIsRestoredAndKept()
    {
        seed({{keys::Left, 120}, {keys::Top, 80}, {keys::Width, 900}, {keys::Height, 600}});
        Quorvo quorvo(m_home.path());
        const qulonglong window = waitForWindow(MainTitle);
        QVERIFY2(window, "the main window did not appear");
        const QString geometry = run("xdotool", {"getwindowgeometry", QString::number(window)});
        QVERIFY2(geometry.contains("Geometry: 900x600"), qPrintable(geometry));

        closeThroughWindowManager(window);
        QVERIFY(quorvo.endsCleanly());

        const SettingsStore saved = savedSettings();
        QCOMPARE(readSetting(saved, keys::Left, -1), 120);
        QCOMPARE(readSetting(saved, keys::Top, -1), 80);
        QCOMPARE(readSetting(saved, keys::Width), 900);
        QCOMPARE(readSetting(saved, keys::Height), 600);
    }

    // The programs of two sessions whose working folder is one shared folder: the second
    // says that the folder is in use and ends without writing there, and the first goes on.
    void secondProgramOverASharedWorkingFolderEnds()
    {
        const QString shared = m_home.filePath("shared/");
        QVERIFY(QDir().mkpath(shared + "VelmoraSettings"));
        for (const char *session : {"one", "two"}) {
            const QString folder = m_home.filePath(session) + "/quorvo/VelmoraSettings/";
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(SaveStringsEnciphered({"[General Settings]", "StartWizard=0",
                                           "CheckVersionStartup=0",
                                           "CurrentWorkingFolder=" + shared},
                                          folder + "VelmoraSettings.stm"));
        }
        Quorvo first(m_home.filePath("one"), m_home.filePath("one-runtime"));
        const qulonglong window = waitForWindow(MainTitle);
        QVERIFY2(window, "the first program's window did not appear");
        QVERIFY(QFileInfo::exists(shared + "VelmoraSettings/ClipboardContainer.journal"));
        const QMap<QString, QByteArray> before = test::tree(shared);

        Quorvo second(m_home.filePath("two"), m_home.filePath("two-runtime"));
        const qulonglong box = waitForWindow("Quorvo");
        QVERIFY2(box, "the second program told nothing");
        QCOMPARE(run("xdotool", {"getwindowpid", QString::number(box)}),
                 QString::number(second.processId()));
        QProcess::execute("xdotool", {"windowactivate", "--sync", QString::number(box), "key",
                                      "Return"});
        QVERIFY(second.endsWith(1));
        const QString errors = second.errors();
        QVERIFY2(errors.contains(QStringLiteral("process %1 on").arg(first.processId())),
                 qPrintable(errors));
        QCOMPARE(test::tree(shared), before);

        closeThroughWindowManager(window);
        QVERIFY(first.endsCleanly());
    }

    void confirmedExitAsksAndNoKeepsItRunning()
    {
        QVERIFY(QDir().mkpath(settingsFolder()));
        QVERIFY(SaveStringsEnciphered({"[General Settings]", "ConfirmExit=1"},
                                      settingsFolder() + "VelmoraSettings.stm"));
        Quorvo quorvo(m_home.path());
        const qulonglong window = waitForWindow(MainTitle);
        QVERIFY2(window, "the main window did not appear");

        closeThroughWindowManager(window);
        QVERIFY2(waitForWindow("Quorvo"), "no question was asked");
        QProcess::execute("xdotool", {"key", "Escape"}); // No
        QVERIFY(waitForWindowGone("Quorvo"));

        // Still running: a second close asks again.
        closeThroughWindowManager(window);
        QVERIFY2(waitForWindow("Quorvo"), "the program did not keep running after No");
        QProcess::execute("xdotool", {"key", "Return"}); // Yes, the default answer
        QVERIFY(quorvo.endsCleanly());
        QCOMPARE(savedSettings().ReadString("Application Position", "Width", "absent"), "1000");
    }
};

QTEST_GUILESS_MAIN(TestStartClose)
#include "teststartclose.moc"
