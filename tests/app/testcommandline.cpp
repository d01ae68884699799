#include "app/commandline.h"
#include "app/instancechannel.h"
#include "core/cipher.h"
#include "filetree.h"
#include "packetwriter.h"
#include "repository/itemtable.h"
#include "repository/repositoryfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quorvo;
using quorvo::test::readAll;
using quorvo::test::tree;
using quorvo::test::writeFile;

// The command line of `quorvo` as scripts use it, and the socket its starts talk over.
class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input"); // standard input for "--add -"
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("outcome"); // the kind and its value, or the error's start
        const QByteArray none;
        QTest::newRow("start") << QStringList{} << none << 0 << "start";
        QTest::newRow("list") << QStringList{"--list", "--limit", "5", "--json"} << none << 0
                              << "list 5 json";
        QTest::newRow("search") << QStringList{"--search", "budget"} << none << 0
                                << "search budget";
        QTest::newRow("copy") << QStringList{"--copy", "42"} << none << 0 << "copy 42";
        QTest::newRow("add") << QStringList{"--add", " text "} << none << 0 << "add  text ";
        QTest::newRow("add from standard input")
            << QStringList{"--add", "-"} << QByteArray("piped \xc3\xa4") << 0 << "add piped ä";
        QTest::newRow("quit") << QStringList{"--quit"} << none << 0 << "quit";
        QTest::newRow("menu") << QStringList{"--menu"} << none << 0 << "menu";
        QTest::newRow("menu and show") << QStringList{"--menu", "--show"} << none << ExitUsage
                                       << "Give one command at a time.";
        QTest::newRow("unknown option")
            << QStringList{"--bogus"} << none << ExitUsage << "Unknown option 'bogus'.";
        QTest::newRow("stray argument")
            << QStringList{"list"} << none << ExitUsage << "Unexpected argument 'list'.";
        QTest::newRow("two commands") << QStringList{"--show", "--quit"} << none << ExitUsage
                                      << "Give one command at a time.";
        QTest::newRow("a command twice") << QStringList{"--copy", "1", "--copy", "2"} << none
                                         << ExitUsage << "Give one command at a time.";
        QTest::newRow("limit alone")
            << QStringList{"--limit", "3"} << none << ExitUsage << "--limit and --json go with";
        QTest::newRow("limit not a number") << QStringList{"--list", "--limit", "x"} << none
                                            << ExitUsage << "--limit needs a whole number";
        QTest::newRow("negative limit") << QStringList{"--list", "--limit", "-1"} << none
                                        << ExitUsage << "--limit needs a whole number";
        QTest::newRow("copy without ID")
            << QStringList{"--copy"} << none << ExitUsage << "Missing value after '--copy'.";
        QTest::newRow("ID not a number")
            << QStringList{"--copy", "4x"} << none << ExitUsage << "--copy needs the ID";
        QTest::newRow("ID zero") << QStringList{"--copy", "0"} << none << ExitUsage
                                 << "--copy needs the ID";
        QTest::newRow("ID past the field")
            << QStringList{"--copy", "2147483648"} << none << ExitUsage << "--copy needs the ID";
        QTest::newRow("empty search")
            << QStringList{"--search", " "} << none << ExitUsage << "--search needs a word.";
        QTest::newRow("blank text")
            << QStringList{"--add", " \t "} << none << ExitUsage << "There is no text to add.";
        QTest::newRow("invalid UTF-8") << QStringList{"--add", "-"} << QByteArray("ok \xff\xfe")
                                       << ExitUsage << "The text to add is not valid UTF-8.";
        QTest::newRow("50 MB on standard input")
            << QStringList{"--add", "-"} << QByteArray(50 << 20, 'a') << ExitUsage
            << "The text to add is larger than 16 MiB.";
    }

    void parse()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, code);
        QFETCH(QString, outcome);
        qsizetype asked = -1;
        const CliParse p = parseCommandLine(QStringList{"quorvo"} + args, [&](qsizetype limit) {
            asked = limit;
            return input.left(limit);
        });
        QCOMPARE(p.error.code, code);
        if (code != 0) {
            QVERIFY2(p.error.err.startsWith(outcome), qPrintable(p.error.err));
            QVERIFY(p.error.out.isEmpty());
            return;
        }
        const CliRequest &r = p.request;
        QString got = r.toJson().value("command").toString();
        if (r.kind == CliRequest::Kind::List)
            got += QStringLiteral(" %1%2").arg(r.limit).arg(r.json ? " json" : "");
        if (r.kind == CliRequest::Kind::Search)
            got += u' ' + r.word;
        if (r.kind == CliRequest::Kind::Copy)
            got += u' ' + QString::number(r.id);
        if (r.kind == CliRequest::Kind::Add)
            got += u' ' + r.text;
        QCOMPARE(got, outcome);
        // Standard input is read only for "-", never more than the limit allows to see.
        QCOMPARE(asked >= 0, args.contains("-"));
        QVERIFY(asked <= MaxAddBytes + 1);
    }

    // A pipe gives what it holds at each read: "--add -" reads on to the input's end, or to
    // one byte past the largest text, so that a larger one is refused rather than cut.
    void standardInputReadToItsEndOrPastTheLimit_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("a line") << qsizetype(12);
        QTest::newRow("a megabyte and a bit") << qsizetype((1 << 20) + 7);
        QTest::newRow("17 MiB") << qsizetype(17 << 20);
    }
    void standardInputReadToItsEndOrPastTheLimit()
    {
        QFETCH(qsizetype, size);
        FILE *pipe = ::popen(qPrintable(QStringLiteral("head -c %1 /dev/zero").arg(size)), "r");
        QVERIFY(pipe);
        const QByteArray read = readInputAtMost(pipe, MaxAddBytes + 1);
        ::pclose(pipe);
        QCOMPARE(read.size(), std::min(size, MaxAddBytes + 1));
    }

    void requestsCheckedAgainWhenReceived_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("copy") << QByteArray(R"({"command":"copy","id":7})") << true;
        QTest::newRow("menu") << QByteArray(R"({"command":"menu"})") << true;
        QTest::newRow("unknown command") << QByteArray(R"({"command":"format-disk"})") << false;
        QTest::newRow("copy without ID") << QByteArray(R"({"command":"copy"})") << false;
        QTest::newRow("blank text") << QByteArray(R"({"command":"add","text":"  "})") << false;
        QTest::newRow("bad limit") << QByteArray(R"({"command":"list","limit":-5})") << false;
    }

    void requestsCheckedAgainWhenReceived()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, accepted);
        CliRequest r;
        QString error;
        QCOMPARE(CliRequest::fromJson(QJsonDocument::fromJson(json).object(), r, &error), accepted);
        QCOMPARE(error.isEmpty(), accepted);
    }

    void listingsKeepEveryCaptionWhole()
    {
        ItemTable table;
        table.setAfterPostEnabled(false);
        const QString hostile = QStringLiteral("line\nbreak\ttab\x01\x1f\"quote\\ \u00e4");
        for (const auto &[caption, used] :
             {std::pair{QStringLiteral("older budget"), 10.0}, std::pair{hostile, 20.0},
              std::pair{QStringLiteral("newest budget"), 30.0}}) {
            ItemRecord r;
            r.Caption = r.TheContent = caption;
            r.LastUsed = used;
            table.Append(r);
        }
        CliRequest list;
        list.kind = CliRequest::Kind::List;
        list.json = true;
        const QJsonArray items =
            QJsonDocument::fromJson(listItems(table, list).out.toUtf8()).array();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0].toObject().value("caption").toString(), "newest budget");
        QCOMPARE(items[1].toObject().value("caption").toString(), hostile);
        QCOMPARE(items[1].toObject().value("id").toInt(), 2);

        list.json = false;
        const QStringList lines = listItems(table, list).out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[1], QStringLiteral("2\tline break tab  \"quote\\ \u00e4"));

        CliRequest search;
        search.kind = CliRequest::Kind::Search;
        search.word = "budget";
        search.limit = 1;
        QCOMPARE(listItems(table, search).out, QStringLiteral("3\tnewest budget\n"));
    }

    void socketOnlyInAFolderOfTheUsersOwn()
    {
        QTemporaryDir dir;
        const QByteArray runtime = QFile::encodeName(dir.filePath("runtime"));
        QVERIFY(::mkdir(runtime.constData(), 0700) == 0);
        qputenv("XDG_RUNTIME_DIR", runtime);
        QString error;
        const QString path = instanceSocketPath(&error);
        QCOMPARE(path, dir.filePath("runtime/quorvo/instance"));
        struct stat st = {};
        QVERIFY(::stat(QFile::encodeName(dir.filePath("runtime/quorvo")).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 0777, 0700u);
        InstanceServer server;
        server.handler = [](const CliRequest &) { return CliReply{}; };
        QVERIFY2(server.listen(path, &error), qPrintable(error));

        // A folder others may enter is neither listened in nor asked through.
        QVERIFY(::chmod(QFile::encodeName(dir.filePath("runtime/quorvo")).constData(), 0755) == 0);
        QVERIFY(instanceSocketPath(&error).isEmpty());
        QVERIFY2(error.contains("others may enter it"), qPrintable(error));
        error.clear();
        QVERIFY(!askRunningInstance(path, CliRequest{}, &error));
        QVERIFY2(error.contains("others may enter it"), qPrintable(error));
        QVERIFY(::chmod(QFile::encodeName(dir.filePath("runtime/quorvo")).constData(), 0700) == 0);

        // A socket or folder of another user is never asked; only root can make one here.
        if (::getuid() != 0)
            QSKIP("giving a file to another user needs root");
        const QByteArray socketName = QFile::encodeName(path);
        const QByteArray folderName = QFile::encodeName(dir.filePath("runtime/quorvo"));
        QVERIFY(::chown(socketName.constData(), 1000, 1000) == 0);
        error.clear();
        QVERIFY(!askRunningInstance(path, CliRequest{}, &error));
        QVERIFY2(error.contains("is not a socket of this user"), qPrintable(error));
        QVERIFY(::chown(socketName.constData(), 0, 0) == 0);
        QVERIFY(::chown(folderName.constData(), 1000, 1000) == 0);
        QVERIFY(instanceSocketPath(&error).isEmpty());
        QVERIFY2(error.contains("belongs to another user"), qPrintable(error));
        QVERIFY(::chown(folderName.constData(), 0, 0) == 0);
    }

    // The asking process gives up while its request runs events (a message box was open): the
    // program lets the socket go and lives on, writing nowhere.
    void askerThatGivesUpMeanwhileLeavesTheProgramRunning()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("instance");
        InstanceServer server;
        QString error;
        QVERIFY2(server.listen(path, &error), qPrintable(error));
        QLocalSocket asker;
        int handled = 0;
        bool socketGone = false;
        server.handler = [&](const CliRequest &) {
            ++handled;
            const QPointer<QLocalSocket> answering = server.findChild<QLocalSocket *>();
            asker.abort();
            // The events a modal box runs, until the program has dropped the socket.
            QEventLoop events;
            QTimer poll;
            connect(&poll, &QTimer::timeout, &events, [&] {
                if (!answering)
                    events.quit();
            });
            QTimer::singleShot(20000, &events, &QEventLoop::quit);
            poll.start(10);
            events.exec();
            socketGone = !answering;
            return CliReply{0, QStringLiteral("too late\n"), {}};
        };
        asker.connectToServer(path);
        QVERIFY(asker.waitForConnected(5000));
        const QByteArray body = QJsonDocument(CliRequest{}.toJson()).toJson();
        QByteArray frame(4, Qt::Uninitialized);
        qToBigEndian<quint32>(quint32(body.size()), frame.data());
        asker.write(frame + body);
        QTRY_COMPARE_WITH_TIMEOUT(handled, 1, 30000);
        QVERIFY(socketGone);

        // The next start is answered as ever.
        server.handler = [](const CliRequest &) { return CliReply{0, QStringLiteral("ok\n"), {}}; };
        QLocalSocket next;
        next.connectToServer(path);
        QVERIFY(next.waitForConnected(5000));
        next.write(frame + body);
        QByteArray answer;
        QTRY_VERIFY_WITH_TIMEOUT(
            (answer += next.readAll()).endsWith(R"({"code":0,"err":"","out":"ok\n"})"), 30000);
    }

    // Quorvo not running: --list reads the saved list, one of an older layout migrated in
    // memory only. Nothing is written, in the data folder or anywhere else, also not where
    // another user of the machine has put a folder and links first.
    void storedListIsOnlyRead()
    {
        QTemporaryDir dir;
        const QString home = dir.filePath("xdg/quorvo/");
        const QString shared = dir.filePath("tmp"); // what /tmp is to every user
        const QString victim = dir.filePath("victim.txt");
        QVERIFY(QDir().mkpath(shared));
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0711) == 0);
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
        writeFile(victim, "the user's own file");
        const QList<test::Field> older{
            {"ID", 2}, {"Caption", 7, 255}, {"TheContent", 8}, {"LastUsed", 5}};
        writeFile(home + "VelmoraSettings/" + RepositoryFileName,
                  encrypted(test::packet(older, 13,
                                         {{12, "older layout", "first content", 46000.5},
                                          {7, "kept since long", "second content", 46100.5}})));
        if (::getuid() == 0) {
            // Another user, first: a reader's folder with links to the victim's file.
            QProcess attacker;
            attacker.start("setpriv", {"--reuid=4242", "--regid=4242", "--clear-groups", "sh", "-c",
                                       R"(d="$1/quorvo-reader-none/VelmoraSettings" && )"
                                       R"(mkdir -p "$d" && for f in $3; do ln -s "$2" "$d/$f"; )"
                                       "done",
                                       "sh", shared, victim,
                                       "ClipboardContainer.journal ClipboardContainer.stm"});
            QVERIFY(attacker.waitForFinished(30000));
            QCOMPARE(attacker.exitCode(), 0);
        }
        const auto sharedBefore = tree(shared);
        const auto homeBefore = tree(home);
        const QByteArray oldXdg = qgetenv("XDG_DATA_HOME"), oldTmp = qgetenv("TMPDIR");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("xdg")));
        qputenv("TMPDIR", QFile::encodeName(shared));

        CliRequest list;
        list.kind = CliRequest::Kind::List;
        const CliReply reply = listStoredItems(list, dir.filePath("app"));

        qputenv("XDG_DATA_HOME", oldXdg);
        qputenv("TMPDIR", oldTmp);
        QCOMPARE(reply.code, 0);
        QCOMPARE(reply.out, QStringLiteral("2\tkept since long\n1\tolder layout\n"));
        QCOMPARE(readAll(victim), QByteArray("the user's own file"));
        QCOMPARE(tree(shared), sharedBefore);
        QCOMPARE(tree(home), homeBefore);
    }

    void staleSocketIsReplacedAndALiveOneKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("instance");
        // What a program killed while listening leaves: a socket file nobody answers.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(path).constData(),
                     sizeof address.sun_path - 1);
        QVERIFY(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
        ::close(fd);
        InstanceServer first;
        QString error;
        QVERIFY2(first.listen(path, &error), qPrintable(error));
        struct stat st = {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 077, 0u);
        // The first one answers, so a second stays away.
        InstanceServer second;
        QVERIFY(!second.listen(path, &error));
        QVERIFY2(error.contains("another Quorvo answers"), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "testcommandline.moc"
