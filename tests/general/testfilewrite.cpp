#include "general/filewrite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace quorvo;

namespace {

unsigned modeOf(const QString &path)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 01000; // no such entry: no mode a test expects
    return st.st_mode & 07777;
}

bool makeFile(const QString &path, mode_t mode)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1 &&
           ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace

class TestFileWrite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Copies of the user's files bring their own bits: what others could use is taken off,
    // what the owner had stays, and a link inside (and what it points to) is left alone.
    void keepToOwnerClosesATree_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("folder") << "tree" << 0755 << 0700;
        QTest::newRow("file") << "tree/a.txt" << 0644 << 0600;
        QTest::newRow("sub-folder writable by all") << "tree/sub" << 0777 << 0700;
        QTest::newRow("program") << "tree/sub/run" << 0755 << 0700;
        QTest::newRow("read-only file") << "tree/sub/ro" << 0444 << 0400;
        QTest::newRow("already private") << "tree/sub/own" << 0600 << 0600;
        QTest::newRow("outside, pointed to by a link") << "outside" << 0644 << 0644;
    }
    void keepToOwnerClosesATree()
    {
        QFETCH(QString, entry);
        QFETCH(int, before);
        QFETCH(int, after);
        QTemporaryDir dir;
        const QString tree = dir.filePath("tree");
        QVERIFY(QDir().mkpath(tree + "/sub"));
        QVERIFY(makeFile(dir.filePath("outside"), 0644));
        for (const char *file : {"tree/a.txt", "tree/sub/run", "tree/sub/ro", "tree/sub/own"})
            QVERIFY(makeFile(dir.filePath(file), 0600));
        QVERIFY(QFile::link(dir.filePath("outside"), tree + "/sub/link"));
        const QString path = dir.filePath(entry);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(before)) == 0);

        QVERIFY(keepToOwner(tree));
        QCOMPARE(QString::number(modeOf(path), 8), QString::number(after, 8));
        // Folders stay open to their owner, so the program can still clean them up.
        QCOMPARE(modeOf(tree + "/sub") & 0700, 0700u);
    }

    // Started under the common umask 022: what the program makes is its user's alone, and a
    // file the user names still gets what their own umask leaves, however often it is asked.
    void newFilesArePrivate()
    {
        const mode_t before = ::umask(022);
        keepNewFilesPrivate();
        keepNewFilesPrivate();
        QTemporaryDir dir;
        QVERIFY(QDir().mkdir(dir.filePath("folder")));
        QFile file(dir.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(writeFileAtomically(dir.filePath("whole"), "data"));
        const unsigned user = newUserFileMode();
        ::umask(before);

        QCOMPARE(QString::number(modeOf(dir.filePath("folder")), 8), "700");
        QCOMPARE(QString::number(modeOf(dir.filePath("file")), 8), "600");
        QCOMPARE(QString::number(modeOf(dir.filePath("whole")), 8), "600");
        QCOMPARE(QString::number(user, 8), "644");
    }
};

QTEST_GUILESS_MAIN(TestFileWrite)
#include "testfilewrite.moc"
