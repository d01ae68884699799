// The version check and the update against a vendor site of the test's own on loopback, with
// signing keys made for the run; the updater is a small program built from the same library.
#include "core/folders.h"
#include "filetree.h"
#include "online/selfupdate.h"
#include "online/versioncheck.h"
#include "updatetestserver.h"
#include "waituntil.h"

#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

using namespace quorvo;

Q_DECLARE_METATYPE(quorvo::UpdateOutcome)

namespace {

const QByteArray OldProgram = "#!/bin/sh\nexit 0\n";

} // namespace

class TestVersionCheck : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    test::UpdateTestServer m_server;
    QHash<QString, QByteArray> m_keys; // public halves by key name

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString site(const QString &name = {}) const { return path(QStringLiteral("site/") + name); }

    bool openssl(const QStringList &args, QByteArray *out = nullptr)
    {
        QProcess p;
        p.start(QStringLiteral("openssl"), args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            qWarning() << "openssl" << args << p.readAllStandardError();
            return false;
        }
        if (out)
            *out = p.readAllStandardOutput();
        return true;
    }

    // A key pair of the kind "ed25519" or "rsa" under `name`; the public half as the
    // program takes it (base64 DER).
    QByteArray makeKey(const QString &name, const QString &kind)
    {
        const QString key = path(name + QStringLiteral(".pem"));
        QStringList gen{QStringLiteral("genpkey"), QStringLiteral("-algorithm"), kind,
                        QStringLiteral("-out"), key};
        if (kind == QLatin1String("rsa"))
            gen << QStringLiteral("-pkeyopt") << QStringLiteral("rsa_keygen_bits:2048");
        QByteArray der;
        if (!openssl(gen) ||
            !openssl({QStringLiteral("pkey"), QStringLiteral("-in"), key, QStringLiteral("-pubout"),
                      QStringLiteral("-outform"), QStringLiteral("DER")},
                     &der))
            return {};
        return der.toBase64();
    }

    bool sign(const QString &keyName, const QString &kind, const QString &file)
    {
        const QString key = path(keyName + QStringLiteral(".pem"));
        const QString sig = file + QStringLiteral(".sig");
        if (kind == QLatin1String("ed25519"))
            return openssl({QStringLiteral("pkeyutl"), QStringLiteral("-sign"),
                            QStringLiteral("-inkey"), key, QStringLiteral("-rawin"),
                            QStringLiteral("-in"), file, QStringLiteral("-out"), sig});
        return openssl({QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-sign"),
                        key, QStringLiteral("-sigopt"), QStringLiteral("rsa_padding_mode:pss"),
                        QStringLiteral("-sigopt"), QStringLiteral("rsa_pss_saltlen:-1"),
                        QStringLiteral("-out"), sig, file});
    }

    void useKey(const QByteArray &publicKey) { qputenv("QUORVO_UPDATE_PUBLIC_KEY", publicKey); }

    // Publishes `program` as the new version 216, with its signature, a wrong one or none.
    void publish(const QByteArray &program)
    {
        test::writeFile(site(QStringLiteral("quorvo/version.txt")), "216\n");
        test::writeFile(site(QStringLiteral("32/quorvo")), program);
        for (const char *extra : {"32/quorvo.sig", "32/quorvo.cut"})
            QFile::remove(site(QString::fromLatin1(extra)));
    }

    // A program folder holding the old program.
    QString programFolder(QTemporaryDir &dir)
    {
        const QString old = dir.filePath(QString::fromLatin1(ProgramFileName));
        [&] { test::writeFile(old, OldProgram); }();
        QFile::setPermissions(old, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
        return dir.path();
    }

    static QByteArray updaterHost()
    {
        return test::readAll(QStringLiteral(QUORVO_TEST_UPDATERHOST));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QDir().mkpath(site());
        QVERIFY(m_server.start(site()));
        qputenv("QUORVO_VENDOR_SITE", m_server.site().toUtf8());
        for (const char *kind : {"ed25519", "rsa"})
            m_keys.insert(QString::fromLatin1(kind),
                          makeKey(QString::fromLatin1(kind), QString::fromLatin1(kind)));
        m_keys.insert(QStringLiteral("stranger"),
                      makeKey(QStringLiteral("stranger"), QStringLiteral("ed25519")));
        for (const QByteArray &key : std::as_const(m_keys))
            QVERIFY(!key.isEmpty());
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://www.example.org/quorvo/version.txt" << true;
        QTest::newRow("http outside") << "http://www.example.org/quorvo/version.txt" << false;
        QTest::newRow("http loopback") << "http://127.0.0.1:8080/quorvo" << true;
        QTest::newRow("http localhost") << "http://localhost/quorvo" << true;
        QTest::newRow("http ipv6 loopback") << "http://[::1]:81/quorvo" << true;
        QTest::newRow("http look-alike") << "http://127.0.0.1.example.org/quorvo" << false;
        QTest::newRow("file") << "file:///usr/bin/quorvo" << false;
        QTest::newRow("ftp") << "ftp://www.example.org/quorvo" << false;
    }

    void addresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(IsAllowedUpdateAddress(url), allowed);
    }

    void versionTexts_data()
    {
        QTest::addColumn<QByteArray>("text"); // empty: no version file at all (404 page)
        QTest::addColumn<UpdateOutcome>("outcome");
        QTest::addColumn<int>("published");
        using O = UpdateOutcome;
        QTest::newRow("newer") << QByteArray("216") << O::NewerFound << 216;
        QTest::newRow("newer with blanks") << QByteArray(" \t216\r\n\n") << O::NewerFound << 216;
        QTest::newRow("equal") << QByteArray("215") << O::UpToDate << 215;
        QTest::newRow("older") << QByteArray("214\n") << O::UpToDate << 214;
        QTest::newRow("dotted") << QByteArray("2.1.6") << O::UpToDate << -1;
        QTest::newRow("negative") << QByteArray("-216") << O::UpToDate << -216;
        QTest::newRow("blank") << QByteArray(" \n") << O::UpToDate << -1;
        QTest::newRow("html") << QByteArray("<html><body>216</body></html>") << O::UpToDate << -1;
        QTest::newRow("overflow") << QByteArray("99999999999999999999") << O::UpToDate << -1;
        QTest::newRow("huge") << QByteArray(2 * 1024 * 1024, '9') << O::UpToDate << -1;
        QTest::newRow("error page") << QByteArray() << O::UpToDate << -1;
    }

    void versionTexts()
    {
        QFETCH(QByteArray, text);
        QFETCH(UpdateOutcome, outcome);
        QFETCH(int, published);
        const QString file = site(QStringLiteral("quorvo/version.txt"));
        QFile::remove(file);
        if (!text.isEmpty())
            test::writeFile(file, text);
        QTemporaryDir folder;
        const UpdateCheck check =
            CheckVersion(programFolder(folder), true, UpdateSource::configured());
        QCOMPARE(check.outcome, outcome);
        QCOMPARE(check.published, published);
        QVERIFY(!QFileInfo::exists(folder.filePath(QString::fromLatin1(NewVersionFileName))));
    }

    void unreachableSite()
    {
        UpdateSource source = UpdateSource::configured();
        // Nobody listens on port 1; plain HTTP from outside is refused before connecting.
        source.site = QStringLiteral("http://127.0.0.1:1/");
        QTemporaryDir folder;
        QCOMPARE(CheckVersion(programFolder(folder), false, source).outcome,
                 UpdateOutcome::Unreachable);
        source.site = QStringLiteral("http://www.example.org/");
        QCOMPARE(CheckVersion(programFolder(folder), false, source).outcome,
                 UpdateOutcome::Unreachable);
    }

    // Certificates are checked, and a redirect may lead to HTTPS only: the certificate made
    // for this run is trusted by nobody, and the redirect goes to plain HTTP.
    void untrustedPeersRefused_data()
    {
        QTest::addColumn<QString>("peer");
        QTest::newRow("self-signed certificate") << "tls";
        QTest::newRow("redirect to plain http") << "redirect";
    }

    void untrustedPeersRefused()
    {
        QFETCH(QString, peer);
        test::writeFile(site(QStringLiteral("quorvo/version.txt")), "216");
        UpdateSource source = UpdateSource::configured();
        test::UpdateTestServer tlsServer;
        if (peer == QLatin1String("tls")) {
            const QString cert = path(QStringLiteral("cert.pem"));
            const QString key = path(QStringLiteral("key.pem"));
            QVERIFY(
                openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                         QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                         QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-nodes"),
                         QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                         QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                         QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
                         key, QStringLiteral("-out"), cert}));
            QVERIFY(tlsServer.start(site(), cert, key));
            source.site = tlsServer.site();
        } else {
            source.site += QStringLiteral("moved/");
            test::writeFile(
                site(QStringLiteral("moved/quorvo/version.txt.redirect")),
                source.versionFileAddress().replace(QLatin1String("moved/"), QString()).toUtf8());
        }
        QTemporaryDir folder;
        const UpdateCheck check = CheckVersion(programFolder(folder), true, source);
        QCOMPARE(check.outcome, UpdateOutcome::Unreachable);
        QVERIFY(!check.detail.isEmpty());
        // The same site over the trusted path is found.
        QCOMPARE(CheckVersion(programFolder(folder), true, UpdateSource::configured()).outcome,
                 UpdateOutcome::NewerFound);
    }

    // A signed download is put in place by the updater, which then starts it.
    void signedUpdateReplacesProgram_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("ed25519") << "ed25519";
        QTest::newRow("rsa-pss") << "rsa";
    }

    void signedUpdateReplacesProgram()
    {
        QFETCH(QString, kind);
        const QByteArray program = updaterHost();
        QVERIFY(!program.isEmpty());
        publish(program);
        QVERIFY(sign(kind, kind, site(QStringLiteral("32/quorvo"))));
        useKey(m_keys.value(kind));
        QTemporaryDir dir;
        const QString folder = programFolder(dir);
        qint64 lastReceived = 0;
        const UpdateCheck check =
            CheckVersion(folder, false, UpdateSource::configured(),
                         [&lastReceived](qint64 received, qint64) { lastReceived = received; });
        QCOMPARE(check.outcome, UpdateOutcome::UpdaterStarted);
        QCOMPARE(lastReceived, program.size());
        const QString started = dir.filePath(QStringLiteral("started"));
        QVERIFY(test::waitUntil([&] { return QFileInfo::exists(started); }, 20000));
        QCOMPARE(test::readAll(dir.filePath(QString::fromLatin1(ProgramFileName))), program);
        QVERIFY(!QFileInfo::exists(dir.filePath(QString::fromLatin1(NewVersionFileName))));
    }

    // Whatever is wrong with the download, it is deleted and nothing is replaced.
    void refusedDownloads_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<UpdateOutcome>("outcome");
        using O = UpdateOutcome;
        QTest::newRow("unsigned") << "unsigned" << O::Refused;
        QTest::newRow("signed by a stranger") << "stranger" << O::Refused;
        QTest::newRow("altered after signing") << "altered" << O::Refused;
        QTest::newRow("no key configured") << "nokey" << O::Refused;
        QTest::newRow("cut off") << "cut" << O::DownloadFailed;
        QTest::newRow("not on the site") << "missing" << O::DownloadFailed;
        QTest::newRow("empty") << "empty" << O::DownloadFailed;
    }

    void refusedDownloads()
    {
        QFETCH(QString, fault);
        QFETCH(UpdateOutcome, outcome);
        const QString published = site(QStringLiteral("32/quorvo"));
        publish(fault == QLatin1String("empty") ? QByteArray() : updaterHost());
        useKey(m_keys.value(QStringLiteral("ed25519")));
        if (fault == QLatin1String("stranger"))
            QVERIFY(sign(QStringLiteral("stranger"), QStringLiteral("ed25519"), published));
        else if (fault != QLatin1String("unsigned") && fault != QLatin1String("empty"))
            QVERIFY(sign(QStringLiteral("ed25519"), QStringLiteral("ed25519"), published));
        if (fault == QLatin1String("altered")) {
            QFile f(published);
            QVERIFY(f.open(QIODevice::Append));
            f.write("x");
        }
        if (fault == QLatin1String("nokey"))
            qputenv("QUORVO_UPDATE_PUBLIC_KEY", "");
        if (fault == QLatin1String("cut"))
            test::writeFile(published + QStringLiteral(".cut"), {});
        if (fault == QLatin1String("missing"))
            QFile::remove(published);

        QTemporaryDir dir;
        const QString folder = programFolder(dir);
        const UpdateCheck check = CheckVersion(folder, false, UpdateSource::configured());
        QCOMPARE(check.outcome, outcome);
        QVERIFY(!check.detail.isEmpty());
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 QStringList{QString::fromLatin1(ProgramFileName)});
        QCOMPARE(test::readAll(dir.filePath(QString::fromLatin1(ProgramFileName))), OldProgram);
    }

    void cancelledDownloadLeavesNothing()
    {
        publish(QByteArray(8 * 1024 * 1024, 'q'));
        std::atomic_bool cancel = false;
        QTemporaryDir dir;
        const QString folder = programFolder(dir);
        const UpdateCheck check = CheckVersion(
            folder, false, UpdateSource::configured(),
            [&cancel](qint64 received, qint64) {
                if (received > 0)
                    cancel = true;
            },
            &cancel);
        QCOMPARE(check.outcome, UpdateOutcome::Cancelled);
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 QStringList{QString::fromLatin1(ProgramFileName)});
    }

    // A program folder the user cannot write (a system-wide installation): the new version
    // is told about, nothing is fetched.
    void readOnlyInstallationOnlyTells()
    {
        if (::geteuid() == 0)
            QSKIP("the superuser can write every folder");
        publish(updaterHost());
        QTemporaryDir dir;
        const QString folder = programFolder(dir);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const UpdateCheck check = CheckVersion(folder, false, UpdateSource::configured());
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        QCOMPARE(check.outcome, UpdateOutcome::NewerReadOnly);
        QCOMPARE(check.published, 216);
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 QStringList{QString::fromLatin1(ProgramFileName)});
    }

    // The updater waits for the old program (holding its instance lock) to end: four tries,
    // then it gives up and leaves the old program in place; an end within the tries lets the
    // replacement through.
    void updaterWaitsForOldProgram_data()
    {
        QTest::addColumn<int>("holdMs"); // how long the old program keeps running
        QTest::addColumn<bool>("replaced");
        QTest::newRow("ends after a second") << 1000 << true;
        QTest::newRow("never ends") << -1 << false;
    }

    void updaterWaitsForOldProgram()
    {
        QFETCH(int, holdMs);
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const QString folder = programFolder(dir);
        const QByteArray program = updaterHost();
        test::writeFile(dir.filePath(QString::fromLatin1(NewVersionFileName)), program);
        const QString updater = dir.filePath(QString::fromLatin1(UpdaterFileName));
        QVERIFY(QFile::copy(QStringLiteral(QUORVO_TEST_UPDATERHOST), updater));
        QFile::setPermissions(dir.filePath(QString::fromLatin1(NewVersionFileName)),
                              QFile::permissions(updater));
        const QString settings = Folders::startup(folder).SettingsFolder;
        QVERIFY(QDir().mkpath(settings));
        QLockFile running(settings + QStringLiteral("quorvo.lock"));
        QVERIFY(running.tryLock(0));
        if (holdMs >= 0)
            QTimer::singleShot(holdMs, [&running] { running.unlock(); });

        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(updater, {});
        QVERIFY(test::waitUntil([&run] { return run.state() == QProcess::NotRunning; }, 30000));
        QCOMPARE(run.exitCode(), replaced ? 0 : 3);
        QCOMPARE(test::readAll(dir.filePath(QString::fromLatin1(ProgramFileName))),
                 replaced ? program : OldProgram);
        if (replaced)
            QVERIFY(test::waitUntil(
                [&] { return QFileInfo::exists(dir.filePath(QStringLiteral("started"))); }, 20000));
    }
};

QTEST_GUILESS_MAIN(TestVersionCheck)
#include "testversioncheck.moc"
