// The real program on a real X server and a session bus of the test's own, on which the
// test itself is the desktop's notification service.

#include "buildconfig.h"
#include "core/cipher.h"
#include "repository/appstate.h"
#include "repository/repositoryfile.h"
#include "waituntil.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvo;

namespace {

constexpr int StepTimeoutMs = 30000;

struct Received
{
    QString appName;
    QString summary;
    QString body;
    QDateTime at;
};

// What a notification daemon offers on the bus, reduced to recording what it was sent.
class NotificationServer final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QList<Received> received;

public Q_SLOTS:
    uint Notify(const QString &appName, uint, const QString &, const QString &summary,
                const QString &body, const QStringList &, const QVariantMap &, int)
    {
        received.append({appName, summary, body, QDateTime::currentDateTime()});
        return uint(received.size());
    }
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
};

ItemRecord item(const QString &caption, const QDateTime &reminder, int withReminder)
{
    ItemRecord r;
    r.Caption = caption;
    r.TheContent = caption;
    r.LastUsed = dateTimeToDays(QDateTime::currentDateTime().addSecs(-3600));
    r.ReminderDate = dateTimeToDays(reminder);
    r.WithReminder = withReminder;
    return r;
}

} // namespace

class TestReminders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reminderOneSecondAheadNotifiesWithTheCaption()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server (run under tests/e2e/with-x.sh)");
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            QSKIP("needs a session bus of its own (run under dbus-run-session)");
        NotificationServer server;
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));

        QTemporaryDir home;
        AppState writer;
        writer.folders.setDataFolder(home.filePath("quorvo"));
        QVERIFY(QDir().mkpath(writer.folders.SettingsFolder));
        QVERIFY(
            SaveStringsEnciphered({"[General Settings]", "StartWizard=0", "CheckVersionStartup=0"},
                                  writer.folders.SettingsFolder + "VelmoraSettings.stm"));
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime due = now.addSecs(1);
        ItemTable table;
        table.Append(item(QStringLiteral("Call the dentist"), due, 4));
        table.Append(item(QStringLiteral("Later today"), now.addSecs(3600), 4));
        table.Append(item(QStringLiteral("Cancelled"), now.addSecs(-60), 0));
        QVERIFY(SaveRepository(writer, table));

        QProcess quorvo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", home.path());
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        quorvo.setProcessEnvironment(env);
        quorvo.setProcessChannelMode(QProcess::ForwardedChannels);
        quorvo.start(QStringLiteral(QUORVO_EXECUTABLE), {});
        QVERIFY(quorvo.waitForStarted());

        QVERIFY(test::waitUntil([&] { return !server.received.isEmpty(); }, StepTimeoutMs));
        const Received first = server.received.front();
        QCOMPARE(first.body, QStringLiteral("Call the dentist"));
        QCOMPARE(first.summary, QStringLiteral("Reminder"));
        QCOMPARE(first.appName, QStringLiteral("Quorvo"));
        QVERIFY2(first.at >= due, qPrintable(first.at.toString(Qt::ISODateWithMs)));
        // The program's own window lists it as well.
        QVERIFY(test::waitUntil(
            [] {
                QProcess p;
                p.start("xdotool", {"search", "--onlyvisible", "--name", "^Reminders$"});
                return p.waitForFinished() && !p.readAllStandardOutput().trimmed().isEmpty();
            },
            StepTimeoutMs));
        // Neither the later reminder nor the cancelled one comes.
        QTest::qWait(1000);
        QCOMPARE(server.received.size(), 1);
        quorvo.kill();
        quorvo.waitForFinished();
    }
};

QTEST_MAIN(TestReminders)
#include "testreminders_x11.moc"
