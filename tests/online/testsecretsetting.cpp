// Secrets in a real Secret Service (gnome-keyring on the test's own session bus) and in the
// settings file when no keyring runs.
#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "online/secretsetting.h"
#include "online/secretstore.h"
#include "waituntil.h"

#include <QProcess>
#include <QtTest>

using namespace quorvo;
using Place = SecretSetting::Place;

class TestSecretSetting : public QObject
{
    Q_OBJECT

private:
    QProcess m_keyring;

    static bool fileHolds(const SettingsStore &settings, const QString &text)
    {
        return settings.lines().join(u'\n').contains(text);
    }

private slots:
    // Runs first, while nothing on the bus answers for secrets.
    void withoutKeyringTheFileKeepsIt()
    {
        SecretStore keyring;
        QVERIFY(!keyring.available());
        SettingsStore settings;
        SecretSetting pass(settings, keyring, keys::Pass);
        QCOMPARE(pass.place(), Place::SettingsFile);
        QCOMPARE(pass.write(QStringLiteral("plain pw")), Place::SettingsFile);
        QVERIFY(fileHolds(settings, QStringLiteral("Pass=plain pw")));
        QCOMPARE(pass.read(), QStringLiteral("plain pw"));
    }

    void keyringKeepsIt()
    {
        // The daemon takes the login keyring's password on its input and unlocks it.
        m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                        {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                         QStringLiteral("--components=secrets")});
        QVERIFY(m_keyring.waitForStarted());
        m_keyring.write("keyring test password");
        m_keyring.closeWriteChannel();
        QVERIFY(test::waitUntil([] { return SecretStore().available(); }, 10000));

        SecretStore keyring;
        SettingsStore settings;
        // A password that an earlier run left in the file moves into the keyring on reading.
        settings.WriteString(QStringLiteral("Email"), QStringLiteral("Pass"), QStringLiteral("old pw"));
        SecretSetting pass(settings, keyring, keys::Pass);
        QCOMPARE(pass.place(), Place::Keyring);
        QCOMPARE(pass.read(), QStringLiteral("old pw"));
        QVERIFY(!fileHolds(settings, QStringLiteral("Pass")));
        QCOMPARE(SecretStore().lookup(QStringLiteral("Email/Pass")), QStringLiteral("old pw"));

        const QString secret = QStringLiteral("new pässwörd; with=signs");
        QCOMPARE(pass.write(secret), Place::Keyring);
        QVERIFY(!fileHolds(settings, QStringLiteral("Pass")));
        // Another connection, as the next start of the program, finds it.
        SecretStore later;
        SettingsStore emptyFile;
        QCOMPARE(SecretSetting(emptyFile, later, keys::Pass).read(), secret);
        // A token beside it stays apart.
        QCOMPARE(SecretSetting(emptyFile, later, keys::AccessToken).read(), QString());

        QCOMPARE(pass.write(QString()), Place::Keyring);
        QCOMPARE(later.lookup(QStringLiteral("Email/Pass")), std::nullopt);
    }

    void cleanupTestCase()
    {
        m_keyring.terminate();
        m_keyring.waitForFinished(3000);
    }
};

QTEST_GUILESS_MAIN(TestSecretSetting)
#include "testsecretsetting.moc"
