// The real program in a real headless sway session (tests/e2e/with-sway.sh), its window on
// another workspace so that it never has the focus, as when the user works in another
// program: copies made with wl-copy (and testcaptureoffer for offers of several types) are
// kept, a burst of copies is kept whole, copy back is pasted with wl-paste, and the program
// in front is named, and the hot-key menu, asked for by `quorvo --menu` or by the desktop's
// shortcut daemon, pastes a pick into the program in front. What it kept is read back from
// its repository file.

#include "buildconfig.h"
#include "offerprocess.h"
#include "platform/wayland/waylandsession.h"
#include "programrun.h"
#include "quorvodata.h"
#include "repository/itemrecord.h"
#include "runningquorvo.h"
#include "waituntil.h"

#include <QBuffer>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>
#include <functional>
#include <memory>

using namespace quorvo;

namespace {

constexpr int StepTimeoutMs = 30000;

using Formats = QList<std::pair<QString, QByteArray>>;

test::ProgramRun run(const QString &program, const QStringList &args, const QByteArray &input = {})
{
    return test::runProgram(program, args, input);
}

bool waitUntil(const std::function<bool()> &done)
{
    return test::waitUntil(done, StepTimeoutMs);
}

// The windows of sway's tree, depth first.
void collectWindows(const QJsonObject &node, QList<QJsonObject> &windows)
{
    if (node.contains("pid") && node.value("type").toString() != u"workspace")
        windows.append(node);
    for (const char *children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue &child : node.value(QLatin1String(children)).toArray())
            collectWindows(child.toObject(), windows);
    }
}

QList<QJsonObject> swayWindows()
{
    QList<QJsonObject> windows;
    collectWindows(QJsonDocument::fromJson(run("swaymsg", {"-r", "-t", "get_tree"}).out).object(),
                   windows);
    return windows;
}

std::optional<QJsonObject> windowOf(qint64 pid, const QString &name = {})
{
    for (const QJsonObject &w : swayWindows()) {
        if (w.value("pid").toInteger() == pid && (name.isEmpty() || w.value("name") == name))
            return w;
    }
    return std::nullopt;
}

bool hasFocus(qint64 pid)
{
    const QList<QJsonObject> windows = swayWindows();
    return std::any_of(windows.begin(), windows.end(), [pid](const QJsonObject &w) {
        return w.value("pid").toInteger() == pid && w.value("focused").toBool();
    });
}

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// KDE's shortcut daemon on the test's own session bus (tests/e2e/CMakeLists.txt runs the
// test under dbus-run-session). It has no key grabber without X11 or KWin; its presses are
// asked for through its D-Bus interface. Null where it is not installed.
std::unique_ptr<QProcess> startShortcutDaemon()
{
    if (QStandardPaths::findExecutable("kglobalaccel5").isEmpty() ||
        !QDBusConnection::sessionBus().isConnected())
        return nullptr;
    auto daemon = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    daemon->setProcessEnvironment(env);
    daemon->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    daemon->start("kglobalaccel5", {});
    const bool up = test::waitUntil(
        [] {
            return QDBusConnection::sessionBus().interface()->isServiceRegistered(
                "org.kde.kglobalaccel");
        },
        StepTimeoutMs);
    return up ? std::move(daemon) : nullptr;
}

QImage testPicture()
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(qRgb(30, 160, 90));
    return picture;
}

// Another program copies: wl-copy for one type, testcaptureoffer for several at once (it
// runs until the next copy takes the clipboard).
class Copy
{
public:
    explicit Copy(const Formats &formats)
    {
        if (formats.size() == 1) {
            m_ok = run("wl-copy", {"--type", formats[0].first}, formats[0].second).code == 0;
            return;
        }
        m_offer = std::make_unique<test::OfferProcess>(QStringLiteral(QUORVO_OFFER_HELPER), formats,
                                                       StepTimeoutMs);
        m_ok = m_offer->ready();
    }
    bool ok() const { return m_ok; }

private:
    std::unique_ptr<test::OfferProcess> m_offer;
    bool m_ok = false;
};

} // namespace

class TestWayland : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QTemporaryDir m_files;
    std::unique_ptr<QProcess> m_shortcutDaemon;
    std::unique_ptr<test::RunningQuorvo> m_quorvo;

    QString settingsFolder() const { return m_home.filePath("quorvo/VelmoraSettings/"); }

    std::vector<ItemRecord> items() { return test::storedItems(settingsFolder()); }
    std::optional<ItemRecord> itemMatching(const QRegularExpression &content, int kind = -1)
    {
        for (const ItemRecord &r : items()) {
            // A picture kept with a picture of its own has a kind past the fixed ones.
            const bool sameKind = kind < 0 || r.ContentType == kind ||
                                  (kind == ctImage && r.ContentType >= FirstOwnPicture);
            if (content.match(r.TheContent).hasMatch() && sameKind)
                return r;
        }
        return std::nullopt;
    }
    static QRegularExpression exactly(const QString &content)
    {
        return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(content) + '$');
    }

    test::ProgramRun quorvo(const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", m_home.path());
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUORVO_EXECUTABLE), args);
        if (!p.waitForFinished(StepTimeoutMs)) {
            p.kill();
            p.waitForFinished();
            return {};
        }
        return {p.exitCode(), p.readAllStandardOutput()};
    }

    QString testFile() const { return m_files.filePath("notes for wayland.txt"); }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QGuiApplication::platformName().startsWith(u"wayland"))
            QSKIP("needs a Wayland session (run under tests/e2e/with-sway.sh)");
        QVERIFY(m_home.isValid() && m_files.isValid());
        QFile notes(testFile());
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("the notes");
        notes.close();
        // HTML kept with its text beside it; a picture copied back as a picture, unasked.
        // The hot key goes to the desktop's shortcut daemon where one runs.
        QVERIFY(test::seedSettings(settingsFolder(),
                                   {"HTMLStore=2", "GraphicsStore=1", "HotKey=CTRL+ALT+Q"}));
        m_shortcutDaemon = startShortcutDaemon();
        // Its log is read by the tests that look for what it says of a skipped copy.
        m_quorvo = std::make_unique<test::RunningQuorvo>(m_home.path(), true);
        QVERIFY2(waitUntil([&] { return windowOf(m_quorvo->pid()).has_value(); }),
                 "the main window did not appear");
        // The user works elsewhere: an empty workspace has the focus from now on.
        QCOMPARE(run("swaymsg", {"workspace", "2"}).code, 0);
        QVERIFY(waitUntil([&] {
            const auto window = windowOf(m_quorvo->pid());
            return window && !window->value("focused").toBool();
        }));
    }

    void eachKindKeptWithoutTheFocus_data()
    {
        QTest::addColumn<Formats>("offer");
        QTest::addColumn<QString>("content"); // a pattern of the item's stored content
        QTest::addColumn<int>("kind");
        QTest::newRow("text") << Formats{{"text/plain;charset=utf-8", "words from elsewhere"}}
                              << "^words from elsewhere\r\n$" << int(ctText);
        const Formats browser{{"text/html", "<meta charset='utf-8'><p>Tom &amp; Jerry</p>"},
                              {"text/plain", "Tom & Jerry"}};
        QTest::newRow("HTML") << browser << "Tom &amp; Jerry" << int(ctHtml);
        QTest::newRow("the plain text beside HTML")
            << browser << "^Tom & Jerry\r\n$" << int(ctText);
        QTest::newRow("PNG picture") << Formats{{"image/png", test::pngBytes(testPicture())}}
                                     << "^image\\d+\\.png$" << int(ctImage);
        QTest::newRow("file list")
            << Formats{{"text/uri-list", QUrl::fromLocalFile(testFile()).toEncoded() + "\r\n"}}
            << "notes for wayland\\.txt$" << int(ctFile);
    }
    void eachKindKeptWithoutTheFocus()
    {
        QFETCH(Formats, offer);
        QFETCH(QString, content);
        QFETCH(int, kind);
        const Copy copy(offer);
        QVERIFY(copy.ok());
        QVERIFY2(
            waitUntil([&] { return itemMatching(QRegularExpression(content), kind).has_value(); }),
            qPrintable(content));
    }

    // A password manager's copy, marked secret, is read and left out; the next copy is kept.
    void passwordManagerSecretLeftOut()
    {
        const QByteArray secret = "pw-Wl42-harbour";
        const Copy manager(
            Formats{{"text/plain;charset=utf-8", secret}, {"x-kde-passwordManagerHint", "secret"}});
        QVERIFY(manager.ok());
        QVERIFY(
            waitUntil([&] { return m_quorvo->errors().contains("marks as secret was skipped"); }));
        const Copy after(Formats{{"text/plain;charset=utf-8", "after the secret"}});
        QVERIFY(after.ok());
        QVERIFY(waitUntil([&] {
            return itemMatching(QRegularExpression("^after the secret\r\n$"), ctText).has_value();
        }));
        QVERIFY(!itemMatching(QRegularExpression(QString::fromLatin1(secret)), ctText));
        QVERIFY(!m_quorvo->errors().contains(secret));
    }

    // Twenty copies a second, each gone as soon as the next comes: every one is kept.
    void burstOfCopiesKeptWhole()
    {
        constexpr int Copies = 200;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < Copies; ++i) {
            QVERIFY(run("wl-copy", {QStringLiteral("burst copy %1").arg(i)}).code == 0);
            while (clock.elapsed() < (i + 1) * 50)
                QTest::qWait(5);
        }
        QVERIFY(waitUntil([&] {
            int kept = 0;
            for (const ItemRecord &r : items())
                kept += r.TheContent.startsWith(u"burst copy ") ? 1 : 0;
            return kept == Copies;
        }));
        for (int i = 0; i < Copies; i += 37)
            QVERIFY(itemMatching(exactly(QStringLiteral("burst copy %1\r\n").arg(i))));
    }

    // `quorvo --copy` puts each kind back; another program pastes it; the program knows the
    // change as its own copy back and keeps no new item for it.
    void copyBackPastedElsewhere_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("type");     // pasted as
        QTest::addColumn<QByteArray>("paste"); // what is pasted; empty: the test picture
        QTest::newRow("text") << "^words from elsewhere\r\n$" << int(ctText)
                              << "text/plain;charset=utf-8" << QByteArray("words from elsewhere");
        QTest::newRow("HTML") << "Tom &amp; Jerry" << int(ctHtml) << "text/html"
                              << QByteArray("<p>Tom &amp; Jerry</p>");
        QTest::newRow("PNG picture")
            << "^image\\d+\\.png$" << int(ctImage) << "image/png" << QByteArray();
        QTest::newRow("file list") << "notes for wayland\\.txt$" << int(ctFile) << "text/uri-list"
                                   << QByteArray("/notes%20for%20wayland.txt");
    }
    void copyBackPastedElsewhere()
    {
        QFETCH(QString, content);
        QFETCH(int, kind);
        QFETCH(QString, type);
        QFETCH(QByteArray, paste);
        const auto item = itemMatching(QRegularExpression(content), kind);
        QVERIFY2(item, "the item of eachKindKeptWithoutTheFocus is missing");
        const size_t before = items().size();

        QCOMPARE(quorvo({"--copy", QString::number(item->ID)}).code, 0);

        test::ProgramRun pasted;
        QVERIFY(waitUntil([&] {
            pasted = run("wl-paste", {"--no-newline", "--type", type});
            return pasted.code == 0 && (paste.isEmpty() ? !QImage::fromData(pasted.out).isNull()
                                                        : pasted.out.contains(paste));
        }));
        if (paste.isEmpty())
            QCOMPARE(QImage::fromData(pasted.out).convertToFormat(QImage::Format_RGB32),
                     testPicture());
        // Changes are handled in order: once the next copy is kept, the copy back was handled.
        const QString marker = QStringLiteral("after copying back %1").arg(item->ID);
        QVERIFY(Copy({{"text/plain", marker.toUtf8()}}).ok());
        QVERIFY(waitUntil([&] { return itemMatching(exactly(marker + "\r\n")).has_value(); }));
        QCOMPARE(items().size(), before + 1);
    }

    // The program in front when a copy comes is its source: its app id is stored.
    void frontProgramNamed()
    {
        QProcess front;
        front.start(QStringLiteral(QUORVO_PASTE_RECEIVER), {m_files.filePath("received.txt")});
        QVERIFY(front.waitForStarted());
        QString appId;
        QVERIFY(waitUntil([&] {
            const auto window = windowOf(front.processId());
            appId = window ? window->value("app_id").toString() : QString();
            return window && window->value("focused").toBool() && !appId.isEmpty();
        }));
        QVERIFY(run("wl-copy", {"copied in the front program"}).code == 0);
        std::optional<ItemRecord> item;
        QVERIFY(waitUntil([&] {
            return (item = itemMatching(exactly("copied in the front program\r\n"))).has_value();
        }));
        QCOMPARE(item->ApplicationName, appId);
        front.kill();
        front.waitForFinished();
    }

    // Ctrl+V through the compositor's virtual keyboard reaches the program in front, as the
    // hot-key menu sends it after a pick: the text it pastes is the one on the clipboard.
    void virtualKeyboardPastesIntoTheFrontProgram()
    {
        // The keyboard is made first, as the program makes it at its start: the receiver
        // then finds it on the seat when it starts.
        const std::shared_ptr<WaylandSession> session = WaylandSession::shared();
        QVERIFY(session);
        if (!session->canSendKeys())
            QSKIP("the compositor offers no virtual keyboard");
        const QString received = m_files.filePath("pasted.txt");
        QProcess front;
        front.start(QStringLiteral(QUORVO_PASTE_RECEIVER), {received});
        QVERIFY(front.waitForStarted());
        QVERIFY(waitUntil([&] {
            const auto window = windowOf(front.processId());
            return window && window->value("focused").toBool();
        }));
        QVERIFY(session->setSelection(
            {{"text/plain;charset=utf-8", "pasted by keys"}, {"text/plain", "pasted by keys"}}));
        QVERIFY(
            waitUntil([&] { return run("wl-paste", {"--no-newline"}).out == "pasted by keys"; }));

        QVERIFY(session->sendPaste());

        QVERIFY(waitUntil([&] {
            QFile file(received);
            return file.open(QIODevice::ReadOnly) && file.readAll() == "pasted by keys";
        }));
        front.kill();
        front.waitForFinished();
    }

    // The hot-key menu asked for while another program has the focus opens in front (over a
    // window of its own: the main window is on another workspace), keys pick its newest
    // entry, the focus goes back and the pick is pasted into that program. Twice: the
    // second menu comes after the program has had keys of its own.
    void menuPickPastedIntoTheFrontProgram_data()
    {
        QTest::addColumn<QString>("askedBy");
        QTest::newRow("quorvo --menu") << "--menu";
        QTest::newRow("quorvo --menu again") << "--menu";
        QTest::newRow("the desktop's shortcut") << "kglobalaccel";
    }
    void menuPickPastedIntoTheFrontProgram()
    {
        QFETCH(QString, askedBy);
        if (askedBy == u"kglobalaccel" && !m_shortcutDaemon)
            QSKIP("KDE's shortcut daemon (kglobalaccel5) is not installed");
        const QString text =
            QStringLiteral("picked through %1 at %2")
                .arg(askedBy, QString::number(QDateTime::currentMSecsSinceEpoch()));
        QVERIFY(run("wl-copy", {text}).code == 0);
        QVERIFY(waitUntil([&] { return itemMatching(exactly(text + "\r\n")).has_value(); }));
        const QString received = m_files.filePath("picked.txt");
        QFile::remove(received);
        QProcess front;
        front.start(QStringLiteral(QUORVO_PASTE_RECEIVER), {received});
        QVERIFY(front.waitForStarted());
        QVERIFY(waitUntil([&] { return hasFocus(front.processId()); }));

        if (askedBy == u"kglobalaccel") {
            QDBusMessage invoke =
                QDBusMessage::createMethodCall("org.kde.kglobalaccel", "/component/quorvo",
                                               "org.kde.kglobalaccel.Component", "invokeShortcut");
            invoke << QStringLiteral("hot-key-menu-1");
            const QDBusMessage reply = QDBusConnection::sessionBus().call(invoke);
            QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        } else {
            QCOMPARE(quorvo({askedBy}).code, 0);
        }
        // The menu is open once its window is named for it; keys sent from then on reach it.
        const qint64 pid = m_quorvo->pid();
        QVERIFY2(waitUntil([&] { return windowOf(pid, "Quorvo hot-key menu") && hasFocus(pid); }),
                 "the menu did not open in front");
        // "Last Used", into it, its first entry: the newest item.
        QCOMPARE(run("wtype", {"-k", "Down", "-k", "Right", "-k", "Return"}).code, 0);

        QVERIFY2(waitUntil([&] { return fileText(received).trimmed() == text; }),
                 qPrintable(fileText(received)));
        QVERIFY(hasFocus(front.processId()));
        QVERIFY(!windowOf(pid)->value("focused").toBool());
        front.kill();
        front.waitForFinished();
    }

    void cleanupTestCase()
    {
        m_quorvo.reset();
        if (m_shortcutDaemon) {
            m_shortcutDaemon->kill();
            m_shortcutDaemon->waitForFinished();
        }
    }
};

QTEST_MAIN(TestWayland)
#include "testwayland.moc"
