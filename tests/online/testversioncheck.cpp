// The version check and the update against a vendor site of the test's own on loopback, with
// signing keys made for the run; the updater is a small program built from the same library.
#include "core/folders.h"
#include "filetree.h"
#include "online/selfupdate.h"
#include "online/updatemanifest.h"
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
    QHash<QString, test::SigningKey> m_keys; // by key name

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString site(const QString &name = {}) const { return path(QStringLiteral("site/") + name); }

    void useKey(const QByteArray &publicKey) { qputenv("QUORVO_UPDATE_PUBLIC_KEY", publicKey); }

    // Publishes `program` as the new version 216, its manifest signed with `key` (or not).
    bool publish(const QByteArray &program, const QString &key = {})
    {
        return m_server.publish("216\n", program, 216, key.isEmpty() ? nullptr : &m_keys[key]);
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
        for (const char *name : {"ed25519", "rsa", "stranger"}) {
            const QString key = QString::fromLatin1(name);
            QVERIFY(
                m_keys[key].make(path(key + QStringLiteral(".pem")),
                                 key == QLatin1String("rsa") ? key : QStringLiteral("ed25519")));
        }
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
        QTest::addColumn<int>("status");      // the answer's HTTP status
        QTest::addColumn<UpdateOutcome>("outcome");
        QTest::addColumn<int>("published");
        using O = UpdateOutcome;
        QTest::newRow("newer") << QByteArray("216") << 200 << O::NewerFound << 216;
        QTest::newRow("newer with blanks")
            << QByteArray(" \t216\r\n\n") << 200 << O::NewerFound << 216;
        QTest::newRow("equal") << QByteArray("215") << 200 << O::UpToDate << 215;
        QTest::newRow("older") << QByteArray("214\n") << 200 << O::UpToDate << 214;
        QTest::newRow("dotted") << QByteArray("2.1.6") << 200 << O::UpToDate << -1;
        QTest::newRow("negative") << QByteArray("-216") << 200 << O::UpToDate << -216;
        QTest::newRow("blank") << QByteArray(" \n") << 200 << O::UpToDate << -1;
        QTest::newRow("html") << QByteArray("<html><body>216</body></html>") << 200 << O::UpToDate
                              << -1;
        QTest::newRow("overflow") << QByteArray("99999999999999999999") << 200 << O::UpToDate << -1;
        QTest::newRow("huge") << QByteArray(2 * 1024 * 1024, '9') << 200 << O::UpToDate << -1;
        // The number on an error page is no version: a site that answers 404 or 503 with
        // a page of digits offers nothing.
        QTest::newRow("number on an error page") << QByteArray("999") << 404 << O::UpToDate << -1;
        QTest::newRow("number on a server error") << QByteArray("999") << 503 << O::UpToDate << -1;
        QTest::newRow("error page") << QByteArray() << 404 << O::UpToDate << -1;
    }

    void versionTexts()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, status);
        QFETCH(UpdateOutcome, outcome);
        QFETCH(int, published);
        const QString file = site(QStringLiteral("quorvo/version.txt"));
        QFile::remove(file);
        QFile::remove(file + QStringLiteral(".status"));
        if (!text.isEmpty())
            test::writeFile(file, text);
        if (!text.isEmpty() && status != 200)
            test::writeFile(file + QStringLiteral(".status"), QByteArray::number(status));
        QTemporaryDir folder;
        const UpdateCheck check =
            CheckVersion(programFolder(folder), true, UpdateSource::configured());
        QCOMPARE(check.outcome, outcome);
        QCOMPARE(check.published, published);
        QVERIFY(!QFileInfo::exists(folder.filePath(QString::fromLatin1(NewVersionFileName))));
    }

    // The manifest is read strictly: one program, one plain version, one whole SHA-256.
    void manifestTexts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("version");       // -1: refused
        QTest::addColumn<QByteArray>("sha256"); // hexadecimal, when taken
        const QByteArray hash = QByteArray(32, 'a') + QByteArray(32, 'F');
        const QByteArray head = "program=quorvo\nversion=216\nsha256=";
        QTest::newRow("as the vendor writes it")
            << test::UpdateTestServer::Manifest(216, "x") << 216
            << QCryptographicHash::hash("x", QCryptographicHash::Sha256).toHex();
        QTest::newRow("blank lines, CR LF, other keys")
            << "\r\nprogram=quorvo\r\nsigned=2026-12-17\r\nversion=217\r\n\r\nsha256=" + hash +
                   "\r\n"
            << 217 << hash.toLower();
        QTest::newRow("another program")
            << "program=other\nversion=216\nsha256=" + hash << -1 << QByteArray();
        QTest::newRow("no program") << "version=216\nsha256=" + hash << -1 << QByteArray();
        QTest::newRow("version twice")
            << "program=quorvo\nversion=214\nversion=216\nsha256=" + hash << -1 << QByteArray();
        QTest::newRow("version with a sign")
            << "program=quorvo\nversion=+216\nsha256=" + hash << -1 << QByteArray();
        QTest::newRow("version beyond an int")
            << "program=quorvo\nversion=9999999999\nsha256=" + hash << -1 << QByteArray();
        QTest::newRow("hash cut short") << head + hash.left(63) << -1 << QByteArray();
        QTest::newRow("hash not hexadecimal") << head + QByteArray(64, 'g') << -1 << QByteArray();
        QTest::newRow("no hash") << QByteArray("program=quorvo\nversion=216\n") << -1
                                 << QByteArray();
        QTest::newRow("line without a key") << head + hash + "\n=x" << -1 << QByteArray();
    }

    void manifestTexts()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, version);
        QFETCH(QByteArray, sha256);
        QString why;
        const std::optional<UpdateManifest> manifest = ParseUpdateManifest(text, &why);
        QCOMPARE(manifest ? manifest->version : -1, version);
        QCOMPARE(manifest ? manifest->sha256.toHex() : QByteArray(), sha256);
        QCOMPARE(why.isEmpty(), bool(manifest));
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
            QVERIFY(test::openssl(
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                 QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                 QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-nodes"),
                 QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                 QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                 QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), key,
                 QStringLiteral("-out"), cert}));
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
        QVERIFY(publish(program, kind));
        useKey(m_keys[kind].publicKey());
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

    // Whatever is wrong with the download or its manifest, nothing is kept and nothing is
    // replaced. A compromised site may offer an older release signed as it was, with a version
    // file of its own (999): the signed version decides.
    void refusedDownloads_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<UpdateOutcome>("outcome");
        using O = UpdateOutcome;
        QTest::newRow("unsigned") << "unsigned" << O::Refused;
        QTest::newRow("signed by a stranger") << "stranger" << O::Refused;
        QTest::newRow("program altered after signing") << "altered" << O::Refused;
        QTest::newRow("manifest altered after signing") << "manifest" << O::Refused;
        QTest::newRow("no key configured") << "nokey" << O::Refused;
        QTest::newRow("older release, signed manifest") << "older" << O::Refused;
        QTest::newRow("older release, signed program") << "older program" << O::DownloadFailed;
        QTest::newRow("cut off") << "cut" << O::DownloadFailed;
        QTest::newRow("not on the site") << "missing" << O::DownloadFailed;
        QTest::newRow("empty") << "empty" << O::DownloadFailed;
    }

    void refusedDownloads()
    {
        QFETCH(QString, fault);
        QFETCH(UpdateOutcome, outcome);
        const QString published =
            m_server.file(QString::fromLatin1(test::UpdateTestServer::ProgramFile));
        const QString manifest =
            m_server.file(QString::fromLatin1(test::UpdateTestServer::ManifestFile));
        const QByteArray program = fault == QLatin1String("empty") ? QByteArray() : updaterHost();
        const QString signer = fault == QLatin1String("unsigned")   ? QString()
                               : fault == QLatin1String("stranger") ? QStringLiteral("stranger")
                                                                    : QStringLiteral("ed25519");
        QVERIFY(publish(program, signer));
        useKey(m_keys[QStringLiteral("ed25519")].publicKey());
        if (fault == QLatin1String("older"))
            QVERIFY(m_server.publish("999\n", program, 214, &m_keys[QStringLiteral("ed25519")]));
        if (fault == QLatin1String("older program")) {
            // As releases were signed before they came with a manifest: the program's bytes.
            QVERIFY(m_server.publish("999\n", program, 214, nullptr));
            QVERIFY(QFile::remove(manifest));
            QVERIFY(m_keys[QStringLiteral("ed25519")].sign(published));
        }
        for (const QString &changed : {fault == QLatin1String("altered") ? published : QString(),
                                       fault == QLatin1String("manifest") ? manifest : QString()}) {
            QFile f(changed);
            QVERIFY(changed.isEmpty() || (f.open(QIODevice::Append) && f.write("\n") == 1));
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
        QVERIFY(publish(QByteArray(8 * 1024 * 1024, 'q'), QStringLiteral("ed25519")));
        useKey(m_keys[QStringLiteral("ed25519")].publicKey());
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
