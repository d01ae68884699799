// The hot key held by KDE's real shortcut daemon (kglobalaccel5, started by the test on the
// session bus that dbus-run-session gives it, grabbing keys on the test's X server): the
// settings' key becomes the daemon's present shortcut, a press of it comes back as the hot
// key, a changed key moves the shortcut, a key given back is no longer present, and a key
// another program's shortcut holds is not taken.

#include "platform/dbus/kglobalaccelhotkey.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QGuiApplication>
#include <QKeySequence>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace quorvo;

namespace {

constexpr int StepMs = 20000;
const unsigned CtrlAlt = GlobalHotKey::ModControl | GlobalHotKey::ModAlt;
const QStringList OtherAction{"other", "held", "Other", "Held"};

QDBusMessage daemonCall(const QString &method, const QVariantList &arguments,
                        const QString &path = QStringLiteral("/kglobalaccel"),
                        const QString &interface = QStringLiteral("org.kde.KGlobalAccel"))
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.kglobalaccel"), path,
                                                       interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call);
}

QList<int> daemonKeys(int id)
{
    return QDBusReply<QList<int>>(
               daemonCall(QStringLiteral("shortcut"), {KGlobalAccelHotKey::actionId(id)}))
        .value();
}

int key(const char *sequence)
{
    return QKeySequence(QString::fromLatin1(sequence))[0].toCombined();
}

bool freeForOthers(int combined)
{
    return QDBusReply<bool>(daemonCall(QStringLiteral("isGlobalShortcutAvailable"),
                                       {combined, QStringLiteral("other")}))
        .value();
}

bool componentActive()
{
    return QDBusReply<bool>(daemonCall(QStringLiteral("isActive"), {},
                                       QStringLiteral("/component/quorvo"),
                                       QStringLiteral("org.kde.kglobalaccel.Component")))
        .value();
}

void xdotoolKey(const QString &keys)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {"key", keys});
    xdotool.waitForFinished(StepMs);
}

} // namespace

class TestKGlobalAccelHotKey : public QObject
{
    Q_OBJECT

    QProcess m_daemon;

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server (tests/e2e/with-x.sh)");
        if (QStandardPaths::findExecutable("kglobalaccel5").isEmpty())
            QSKIP("needs KDE's shortcut daemon, kglobalaccel5 (scripts/install-deps.sh)");
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        QVERIFY(!KGlobalAccelHotKey::available());
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_daemon.start(QStringLiteral("kglobalaccel5"), {});
        QTRY_VERIFY_WITH_TIMEOUT(KGlobalAccelHotKey::available(), StepMs);
    }

    void presentKeyPressedThroughTheDaemon()
    {
        KGlobalAccelHotKey hotKey;
        QSignalSpy pressed(&hotKey, &GlobalHotKey::hotKeyPressed);
        QVERIFY(hotKey.RegisterHotKey(1, CtrlAlt, 'Q'));
        QCOMPARE(daemonKeys(1), QList<int>{key("Ctrl+Alt+Q")});

        // The key itself, grabbed by the daemon on the X server.
        xdotoolKey(QStringLiteral("ctrl+alt+q"));
        QTRY_COMPARE_WITH_TIMEOUT(pressed.size(), 1, StepMs);
        QCOMPARE(pressed.takeFirst().at(0).toInt(), 1);
        // As the desktop's shortcut settings invoke it.
        const QDBusMessage invoked = daemonCall(
            QStringLiteral("invokeShortcut"), {KGlobalAccelHotKey::actionId(1).at(1)},
            QStringLiteral("/component/quorvo"), QStringLiteral("org.kde.kglobalaccel.Component"));
        QCOMPARE(invoked.type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(pressed.size(), 1, StepMs);
        hotKey.UnregisterHotKey(1);
    }

    // The settings dialog changes the key: the daemon's shortcut moves, the old key is free.
    void changedKeyMovesTheShortcut()
    {
        KGlobalAccelHotKey hotKey;
        QVERIFY(hotKey.RegisterHotKey(1, CtrlAlt, 'Q'));
        QVERIFY(componentActive());
        QVERIFY(!freeForOthers(key("Ctrl+Alt+Q")));
        QVERIFY(hotKey.RegisterHotKey(1, GlobalHotKey::ModShift, 120)); // Shift+F9
        QCOMPARE(daemonKeys(1), QList<int>{key("Shift+F9")});
        QVERIFY(freeForOthers(key("Ctrl+Alt+Q")));

        // Given back, the key stays the program's in the daemon's list, as a KDE program's does
        // when it ends, but nothing of the component is present and grabbed any more.
        hotKey.UnregisterHotKey(1);
        QTRY_VERIFY_WITH_TIMEOUT(!componentActive(), StepMs);
    }

    void keyOfAnotherProgramNotTaken()
    {
        QCOMPARE(daemonCall(QStringLiteral("doRegister"), {OtherAction}).type(),
                 QDBusMessage::ReplyMessage);
        daemonCall(QStringLiteral("setShortcut"),
                   {OtherAction, QVariant::fromValue(QList<int>{key("Ctrl+Alt+W")}), 6u});
        KGlobalAccelHotKey hotKey;
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("hot key not registered: another program holds"));
        QVERIFY(!hotKey.RegisterHotKey(1, CtrlAlt, 'W'));
    }

    void cleanupTestCase()
    {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
};

QTEST_MAIN(TestKGlobalAccelHotKey)
#include "testkglobalaccelhotkey.moc"
