#include "shell/tshchangenotify.h"
#include "shellfixture.h"

#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvo;
using namespace quorvo::test;

// A watched tree t/ (t/a with old.txt, t/b/sub) beside an unwatched folder o/ (in.txt).
class TestTSHChangeNotify : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString at(const QString &rel) const { return m_dir.filePath(rel); }

    // Runs one step of a table row: "write P", "append P", "mv P Q", "mkdir P", "rm P",
    // "ln P Q" (a symbolic link P to the folder Q), "hardlink P Q".
    bool run(const QString &step)
    {
        const QStringList w = step.split(u' ');
        const QString &op = w[0];
        if (op == "write")
            return writeFile(at(w[1]));
        if (op == "append") {
            QFile f(at(w[1]));
            return f.open(QIODevice::Append) && f.write("more") == 4;
        }
        if (op == "mv")
            return ::rename(QFile::encodeName(at(w[1])), QFile::encodeName(at(w[2]))) == 0;
        if (op == "mkdir")
            return QDir().mkpath(at(w[1]));
        if (op == "rm")
            return QDir(at(w[1])).removeRecursively();
        if (op == "ln")
            return QFile::link(at(w[2]), at(w[1]));
        if (op == "hardlink")
            return ::link(QFile::encodeName(at(w[2])), QFile::encodeName(at(w[1]))) == 0;
        return false;
    }

private Q_SLOTS:
    void init()
    {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(at("t/b/sub"));
        QDir().mkpath(at("o"));
        QVERIFY(writeFile(at("t/a/old.txt")));
        QVERIFY(writeFile(at("o/in.txt")));
    }

    void fileOperations_data()
    {
        QTest::addColumn<QStringList>("before"); // done before watching starts
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("create") << QStringList{} << QStringList{"write t/a/new.txt"}
                                << QStringList{"create:t/a/new.txt"};
        QTest::newRow("a second link is complete as it appears")
            << QStringList{} << QStringList{"hardlink t/a/h.txt o/in.txt"}
            << QStringList{"create:t/a/h.txt"};
        QTest::newRow("write and close") << QStringList{} << QStringList{"append t/a/old.txt"}
                                         << QStringList{"update:t/a/old.txt"};
        QTest::newRow("rename within a folder")
            << QStringList{} << QStringList{"mv t/a/old.txt t/a/new.txt"}
            << QStringList{"rename:t/a/old.txt>t/a/new.txt"};
        QTest::newRow("rename across folders")
            << QStringList{} << QStringList{"mv t/a/old.txt t/b/sub/old.txt"}
            << QStringList{"rename:t/a/old.txt>t/b/sub/old.txt"};
        QTest::newRow("move out of scope")
            << QStringList{} << QStringList{"mv t/a/old.txt o/old.txt"} << QStringList{};
        QTest::newRow("move into scope") << QStringList{} << QStringList{"mv o/in.txt t/a/in.txt"}
                                         << QStringList{"create:t/a/in.txt"};
        QTest::newRow("renamed folder keeps its watches")
            << QStringList{} << QStringList{"mv t/b t/c", "append t/c/sub/x.txt"}
            << QStringList{"create:t/c/sub/x.txt"};
        QTest::newRow("folder moved out is no longer watched")
            << QStringList{} << QStringList{"mv t/b o/b", "write o/b/sub/y.txt"} << QStringList{};
        QTest::newRow("folder moved in is watched")
            << QStringList{"write o/n/y.txt"} << QStringList{"mv o/n t/n", "write t/n/z.txt"}
            << QStringList{"create:t/n/y.txt", "create:t/n/z.txt"};
        QTest::newRow("deleted watched folder, the rest goes on")
            << QStringList{} << QStringList{"rm t/b", "write t/a/z.txt"}
            << QStringList{"create:t/a/z.txt"};
        QTest::newRow("link to a folder is not followed")
            << QStringList{"ln t/a/link o"} << QStringList{"write o/s.txt", "write t/a/link/s2.txt"}
            << QStringList{};
        QTest::newRow("name with a newline")
            << QStringList{} << QStringList{"write t/a/line\nbreak.txt"}
            << QStringList{"create:t/a/line\nbreak.txt"};
    }

    void fileOperations()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        for (const QString &step : before)
            QVERIFY2(run(step), qPrintable(step));
        TSHChangeNotify cn;
        EventRecorder rec(m_dir.path() + u'/');
        rec.attach(cn);
        cn.HardDriveOnly = false;
        cn.Folders = {at("t")};
        QVERIFY(cn.Execute());
        for (const QString &step : steps)
            QVERIFY2(run(step), qPrintable(step));
        QVERIFY(rec.settle(at("t/a")));
        // Files found by reading a folder come in the folder's order.
        rec.events.sort();
        QCOMPARE(rec.events, expected);
    }

    void newFolderWithFilesWrittenAtOnce()
    {
        TSHChangeNotify cn;
        EventRecorder rec(m_dir.path() + u'/');
        rec.attach(cn);
        cn.Folders = {at("t")};
        QVERIFY(cn.Execute());
        const int watchedBefore = cn.tree().watchedFolders();
        // All written before the notifier had a chance to watch the new folders.
        QVERIFY(writeFile(at("t/n/1.txt")));
        QVERIFY(writeFile(at("t/n/deep/er/2.txt")));
        QVERIFY(rec.settle(at("t/a")));
        QVERIFY2(rec.events.contains("create:t/n/1.txt"), qPrintable(rec.events.join(u'|')));
        QVERIFY2(rec.events.contains("create:t/n/deep/er/2.txt"),
                 qPrintable(rec.events.join(u'|')));
        QCOMPARE(cn.tree().watchedFolders(), watchedBefore + 3);
        rec.events.clear();
        QVERIFY(writeFile(at("t/n/deep/er/3.txt")));
        QVERIFY(rec.settle(at("t/a")));
        QCOMPARE(rec.events, (QStringList{"create:t/n/deep/er/3.txt"}));
    }

    void deletedFolderDropsItsWatches()
    {
        TSHChangeNotify cn;
        EventRecorder rec(m_dir.path() + u'/');
        rec.attach(cn);
        cn.Folders = {at("t")};
        QVERIFY(cn.Execute());
        QCOMPARE(cn.tree().watchedFolders(), 4); // t, t/a, t/b, t/b/sub
        QVERIFY(run("rm t/b"));
        QVERIFY(rec.settle(at("t/a")));
        QCOMPARE(cn.tree().watchedFolders(), 2);
        QVERIFY(cn.registered());
    }

    void nameThatIsNotUtf8()
    {
        TSHChangeNotify cn;
        EventRecorder rec(m_dir.path() + u'/');
        rec.attach(cn);
        cn.Folders = {at("t")};
        QVERIFY(cn.Execute());
        const QByteArray raw = QFile::encodeName(at("t/a/")) + "bad\xff\xfe-\xc3(.txt";
        const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        QVERIFY(rec.settle(at("t/a")));
        QCOMPARE(rec.events.size(), 1);
        const QString created = rec.events[0].mid(int(std::strlen("create:")));
        QCOMPARE(EncodePath(m_dir.path() + u'/' + created), raw);
        QCOMPARE(::unlink(EncodePath(m_dir.path() + u'/' + created).constData()), 0);
    }

    void unreadableFolderIsSkipped()
    {
        if (::geteuid() == 0)
            QSKIP("permissions do not hold for root: run through limited-user.sh");
        QVERIFY(QDir().mkpath(at("t/locked/inner")));
        QVERIFY(::chmod(QFile::encodeName(at("t/locked")).constData(), 0) == 0);
        TSHChangeNotify cn;
        EventRecorder rec(m_dir.path() + u'/');
        rec.attach(cn);
        cn.Folders = {at("t")};
        QVERIFY(cn.Execute());
        ::chmod(QFile::encodeName(at("t/locked")).constData(), 0700);
        QCOMPARE(cn.tree().watchedFolders(), 4);
        QVERIFY(writeFile(at("t/b/ok.txt")));
        QVERIFY(rec.settle(at("t/a")));
        QCOMPARE(rec.events, (QStringList{"create:t/b/ok.txt"}));
    }

    void watchLimitIsToldOnceAndTheRestGoesOn()
    {
        const int limit = qEnvironmentVariableIntValue("QUORVO_TEST_WATCH_LIMIT");
        if (limit <= 0)
            QSKIP("needs a watch limit of its own: run through limited-user.sh");
        const int folders = limit + 50;
        for (int i = 0; i < folders; ++i)
            QVERIFY(QDir().mkpath(at(QStringLiteral("t/many/%1").arg(i))));
        TSHChangeNotify cn;
        EventRecorder rec(m_dir.path() + u'/');
        rec.attach(cn);
        QList<int> told;
        cn.OnWatchLimit = [&](int unwatched) { told.append(unwatched); };
        cn.Folders = {at("t")};
        QVERIFY(cn.Execute());
        const int total = folders + 5; // t, t/a, t/b, t/b/sub, t/many
        QCOMPARE(told.size(), 1);
        QCOMPARE(told[0], cn.tree().unwatchedFolders());
        QVERIFY(told[0] >= 50);
        QCOMPARE(cn.tree().watchedFolders() + cn.tree().unwatchedFolders(), total);
        // Still over the limit: new folders are not watched, and nobody is told again.
        QVERIFY(writeFile(at("t/a/new/later.txt")));
        QVERIFY(writeFile(at("t/a/fine.txt")));
        QVERIFY(rec.settle(at("t/a")));
        QVERIFY2(rec.events.contains("create:t/a/fine.txt"), qPrintable(rec.events.join(u'|')));
        QCOMPARE(told.size(), 1);
        QVERIFY(cn.registered());
    }

    void queueOverflowRebuildsTheWatches()
    {
        QFile limit("/proc/sys/fs/inotify/max_queued_events");
        QVERIFY(limit.open(QIODevice::ReadOnly));
        const int queued = limit.readAll().trimmed().toInt();
        if (queued <= 0 || queued > 100000)
            QSKIP("the event queue is too long to fill here");
        TSHChangeNotify cn;
        EventRecorder rec(m_dir.path() + u'/');
        rec.attach(cn);
        cn.Folders = {at("t")};
        QVERIFY(cn.Execute());
        const int watched = cn.tree().watchedFolders();
        // Two notices a file, written while no event is read.
        for (int i = 0; i < queued / 2 + 10; ++i)
            QVERIFY(writeFile(at(QStringLiteral("t/b/f%1").arg(i))));
        QVERIFY(QTest::qWaitFor([&] { return cn.tree().overflows() == 1; }, 60000));
        QCOMPARE(cn.tree().watchedFolders(), watched);
        rec.events.clear();
        QVERIFY(writeFile(at("t/b/sub/after.txt")));
        QVERIFY(rec.settle(at("t/a")));
        QCOMPARE(rec.events, (QStringList{"create:t/b/sub/after.txt"}));
    }

    void duplicateTest_data()
    {
        QTest::addColumn<QStringList>("notices"); // "<id>|<path1>|<path2>"
        QTest::addColumn<int>("handled");
        QTest::newRow("a run of one notice") << QStringList{"2|/x/a.txt|", "2|/x/a.txt|"} << 1;
        QTest::newRow("paths differing in ASCII case")
            << QStringList{"2|/x/a.txt|", "2|/X/A.TXT|"} << 1;
        QTest::newRow("non-ASCII case counts")
            << QStringList{"2|/x/\u00e4.txt|", "2|/x/\u00c4.txt|"} << 2;
        QTest::newRow("A B A") << QStringList{"2|/x/a|", "2|/x/b|", "2|/x/a|"} << 3;
        QTest::newRow("create then update") << QStringList{"2|/x/a|", "8192|/x/a|"} << 2;
        QTest::newRow("same rename twice") << QStringList{"1|/x/a|/x/b", "1|/x/a|/x/b"} << 1;
        QTest::newRow("rename to another name") << QStringList{"1|/x/a|/x/b", "1|/x/a|/x/c"} << 2;
    }

    void duplicateTest()
    {
        QFETCH(QStringList, notices);
        QFETCH(int, handled);
        TSHChangeNotify cn;
        int calls = 0;
        cn.OnCreate = [&](TSHChangeNotify &, quint32, const QString &) { ++calls; };
        cn.OnUpdateItem = cn.OnCreate;
        cn.OnRenameItem = [&](TSHChangeNotify &, quint32, const QString &, const QString &) {
            ++calls;
        };
        for (const QString &n : notices) {
            const QStringList p = n.split(u'|');
            cn.Notify(p[0].toUInt(), p[1], p[2]);
        }
        QCOMPARE(calls, handled);
    }

    void textCase_data()
    {
        QTest::addColumn<int>("textCase");
        QTest::addColumn<QString>("expected");
        QTest::newRow("as is") << int(TTextCase::tcAsIs) << QString("/Home/Ä/Report.TXT");
        QTest::newRow("upper") << int(TTextCase::tcUppercase) << QString("/HOME/Ä/REPORT.TXT");
        QTest::newRow("lower") << int(TTextCase::tcLowercase) << QString("/home/Ä/report.txt");
    }

    void textCase()
    {
        QFETCH(int, textCase);
        QFETCH(QString, expected);
        TSHChangeNotify cn;
        cn.TextCase = TTextCase(textCase);
        QStringList got;
        cn.OnRenameItem = [&](TSHChangeNotify &, quint32, const QString &a, const QString &b) {
            got << a << b;
        };
        cn.Notify(SHCNE_RENAMEITEM, "/Home/Ä/Report.TXT", "/Home/Ä/Report.TXT");
        // The duplicate test sees the paths as delivered, whatever the case applied.
        cn.Notify(SHCNE_RENAMEITEM, "/home/ä/report.txt", "/home/ä/report.txt");
        QCOMPARE(got, (QStringList{expected, expected,
                                   ApplyTextCase("/home/ä/report.txt", TTextCase(textCase)),
                                   ApplyTextCase("/home/ä/report.txt", TTextCase(textCase))}));
    }

    void handlersDecideWhatIsWatched()
    {
        TSHChangeNotify cn;
        cn.Folders = {at("t")};
        QCOMPARE(cn.EventMask(), 0u);
        QVERIFY(cn.Execute());
        QVERIFY(!cn.registered());
        EventRecorder rec(m_dir.path() + u'/');
        rec.attach(cn);
        QCOMPARE(cn.EventMask(), 0x2003u);
        QVERIFY(cn.Execute());
        QVERIFY(cn.registered());
        cn.Stop();
        QVERIFY(!cn.registered());
    }

    void endSessionQuery()
    {
        TSHChangeNotify cn;
        EventRecorder rec(m_dir.path() + u'/');
        rec.attach(cn);
        cn.Folders = {at("t")};
        bool allow = false;
        cn.OnEndSessionQuery = [&](TSHChangeNotify &, bool &canEnd) { canEnd = allow; };
        QVERIFY(cn.Execute());
        QVERIFY(!cn.EndSessionQuery());
        QVERIFY(cn.registered());
        allow = true;
        QVERIFY(cn.EndSessionQuery());
        QVERIFY(!cn.registered());
    }

    void lossless_names_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::newRow("utf-8") << QByteArray("/t/\xc3\xa4\xe2\x82\xac\xf0\x9f\x98\x80.txt");
        QTest::newRow("stray bytes") << QByteArray("/t/\xff\xfe\x80.txt");
        QTest::newRow("cut sequence at the end") << QByteArray("/t/a\xe2\x82");
        QTest::newRow("encoded surrogate") << QByteArray("/t/\xed\xa0\x80");
        QTest::newRow("overlong slash") << QByteArray("/t/\xc0\xaf");
    }

    void lossless_names()
    {
        QFETCH(QByteArray, raw);
        QCOMPARE(EncodePath(DecodePath(raw)), raw);
    }
};

QTEST_GUILESS_MAIN(TestTSHChangeNotify)
#include "testtshchangenotify.moc"
