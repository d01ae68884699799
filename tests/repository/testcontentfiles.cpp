#include "core/settingkeys.h"
#include "filetree.h"
#include "repository/appstate.h"
#include "repository/contentfiles.h"
#include "repository/ziparchive.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

namespace {

int run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

class TestContentFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<AppState> m_state;

    QString data(const QString &name) const { return m_state->folders.DataFolder + name; }

private Q_SLOTS:
    void init()
    {
        QDir(m_dir.path()).removeRecursively();
        m_state = std::make_unique<AppState>();
        m_state->folders.setDataFolder(m_dir.filePath(QStringLiteral("data")));
        QVERIFY(QDir().mkpath(m_state->folders.SettingsFolder));
    }

    void zipFileRoundTrip()
    {
        const QByteArray bytes = randomBytes(300000, 1) + QByteArray(300000, 'a');
        writeFile(data(QStringLiteral("photo ü.png")), bytes);
        QVERIFY(ZipAndDeleteFile(data(QStringLiteral("photo ü.png"))).ok);
        const QString zip = data(QStringLiteral("photo ü.png-File.zip"));
        QVERIFY(!QFileInfo::exists(data(QStringLiteral("photo ü.png"))));
        QCOMPARE(run(QStringLiteral("unzip"), {QStringLiteral("-tq"), zip}), 0);
        QStringList names;
        QVERIFY(ZipArchive::entryNames(zip, names).ok);
        QCOMPARE(names, QStringList{QStringLiteral("photo ü.png")});
        QVERIFY(QFileInfo(zip).size() < bytes.size()); // deflated, not stored

        // Zipping again replaces the archive instead of adding to it.
        writeFile(data(QStringLiteral("photo ü.png")), "second");
        QVERIFY(ZipAndDeleteFile(data(QStringLiteral("photo ü.png"))).ok);
        const QString out = m_dir.filePath(QStringLiteral("out"));
        QVERIFY(ZipArchive::extractAll(zip, out).ok);
        QCOMPARE(tree(out), (QMap<QString, QByteArray>{{QStringLiteral("photo ü.png"), "second"}}));
    }

    void zipFolderRoundTrip()
    {
        const QString folder = data(QStringLiteral("Project"));
        writeFile(folder + QStringLiteral("/a.txt"), "top");
        writeFile(folder + QStringLiteral("/.hidden"), "hidden");
        writeFile(folder + QStringLiteral("/sub/b.bin"), randomBytes(200000, 2));
        writeFile(folder + QStringLiteral("/sub/deeper/c d ü.txt"), "deep");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/empty")));
        const QMap<QString, QByteArray> original = tree(folder);

        QVERIFY(ZipAndDeleteFolder(folder).ok);
        QVERIFY(!QFileInfo::exists(folder));
        const QString zip = data(QStringLiteral("Project-Folder.zip"));
        QCOMPARE(run(QStringLiteral("unzip"), {QStringLiteral("-tq"), zip}), 0);

        // Our reader and a common zip tool both give the same tree back.
        const QString ours = m_dir.filePath(QStringLiteral("ours"));
        QStringList written;
        QVERIFY(ZipArchive::extractAll(zip, ours, &written).ok);
        QCOMPARE(written.size(), 4);
        QCOMPARE(tree(ours), original);
        const QString theirs = m_dir.filePath(QStringLiteral("theirs"));
        QCOMPARE(
            run(QStringLiteral("unzip"), {QStringLiteral("-q"), zip, QStringLiteral("-d"), theirs}),
            0);
        QCOMPARE(tree(theirs), original);
    }

    void unpackingRefusesEscapingNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << QStringLiteral("../evil.txt");
        QTest::newRow("parent deeper") << QStringLiteral("sub/../../evil.txt");
        QTest::newRow("backslash parent") << QStringLiteral("sub\\..\\..\\evil.txt");
        QTest::newRow("absolute") << QStringLiteral("/tmp/evil.txt");
    }
    void unpackingRefusesEscapingNames()
    {
        QFETCH(QString, name);
        const QString source = m_dir.filePath(QStringLiteral("payload"));
        writeFile(source, "payload");
        const QString zip = m_dir.filePath(QStringLiteral("bad.zip"));
        QVERIFY(ZipArchive::create(zip, {{QStringLiteral("fine.txt"), source}, {name, source}}).ok);
        const QString target = m_dir.filePath(QStringLiteral("a/b/target"));
        const OpResult r = ZipArchive::extractAll(zip, target);
        QVERIFY(!r.ok);
        QVERIFY(r.message.contains(name));
        QVERIFY(!QFileInfo::exists(target)); // refused before anything was written
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("a/b/evil.txt"))));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("a/evil.txt"))));
    }

    void filesEqual_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("equal");
        const QByteArray big = randomBytes(200000, 3);
        QByteArray lastByte = big;
        lastByte[lastByte.size() - 1] = char(lastByte.back() ^ 1);
        QTest::newRow("same") << big << big << true;
        QTest::newRow("differ in the last byte") << big << lastByte << false;
        QTest::newRow("one longer") << big << big + 'x' << false;
        QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
    }
    void filesEqual()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, equal);
        writeFile(data(QStringLiteral("a")), a);
        writeFile(data(QStringLiteral("b")), b);
        QCOMPARE(FilesEqual(data(QStringLiteral("a")), data(QStringLiteral("b"))), equal);
        QString error;
        QCOMPARE(FilesEqual(data(QStringLiteral("a")), data(QStringLiteral("gone")), &error),
                 std::nullopt);
        QVERIFY(error.contains(QStringLiteral("gone")));
    }

    void deleteFolderContents_data()
    {
        QTest::addColumn<bool>("removeFolder");
        QTest::newRow("keep the folder") << false;
        QTest::newRow("remove the folder") << true;
    }
    void deleteFolderContents()
    {
        QFETCH(bool, removeFolder);
        const QString folder = data(QStringLiteral("tree"));
        writeFile(folder + QStringLiteral("/a"), "a");
        writeFile(folder + QStringLiteral("/x/.b"), "b");
        writeFile(folder + QStringLiteral("/x/y/z/c"), "c");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/x/empty")));
        QVERIFY(QFile::setPermissions(folder + QStringLiteral("/x/y"),
                                      QFile::ReadOwner | QFile::ExeOwner));
        // A link to a folder outside: the link goes, the folder it points to stays whole.
        const QString outside = m_dir.filePath(QStringLiteral("outside"));
        writeFile(outside + QStringLiteral("/keep"), "keep");
        QVERIFY(QFile::link(outside, folder + QStringLiteral("/x/link")));

        QVERIFY(DeleteFolderContents(folder, removeFolder));
        QCOMPARE(QFileInfo::exists(folder), !removeFolder);
        if (!removeFolder)
            QVERIFY(tree(folder).isEmpty());
        QVERIFY(QFileInfo::exists(outside + QStringLiteral("/keep")));
    }

    void patternsMatchNamesOnly()
    {
        const QString v = m_state->folders.VersionsFolder;
        writeFile(v + QStringLiteral("0;report [1].txt"), "0");
        writeFile(v + QStringLiteral("1;report [1].txt"), "1");
        writeFile(v + QStringLiteral("0;report [1].txt.bak"), "other");
        writeFile(v + QStringLiteral("sub/3;report [1].txt"), "3");
        QVERIFY(DeleteFilesByPattern(v, versionsPattern(QStringLiteral("report [1].txt"))));
        QCOMPARE(tree(v).keys(),
                 (QStringList{QStringLiteral("0;report [1].txt.bak"), QStringLiteral("sub")}));
        QCOMPARE(versionFileName(2, QStringLiteral("x.txt")), QStringLiteral("2;x.txt"));
    }

    // A version is a number, ";" and the caption exactly: the versions of "x;a.txt" are not
    // those of "a.txt", and numbers sort as numbers.
    void keptVersionsAreTheCaptionsOwn()
    {
        const QString v = m_state->folders.VersionsFolder;
        for (const char *name : {"10;a.txt", "2;a.txt", "1;x;a.txt", "v;a.txt", "1;a.txt.bak"})
            writeFile(v + QLatin1String(name), "x");
        QCOMPARE(KeptVersionFiles(v, QStringLiteral("a.txt")),
                 (QStringList{QStringLiteral("2;a.txt"), QStringLiteral("10;a.txt")}));
        QCOMPARE(KeptVersionFiles(v, QStringLiteral("x;a.txt")),
                 QStringList{QStringLiteral("1;x;a.txt")});
    }

    void deleteContentFiles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("zipFolder");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("remaining");

        const QStringList both{QStringLiteral("doc.txt"), QStringLiteral("doc.txt-File.zip")};
        // Captions are unique across both forms: a plain copy beside the archive (ZipFolder
        // changed since) is the same item's and goes with it.
        QTest::newRow("file, zipped") << int(ctFile) << "doc.txt" << true << both << QStringList{};
        QTest::newRow("file, zip missing")
            << int(ctFile) << "doc.txt" << true << QStringList{QStringLiteral("doc.txt")}
            << QStringList{};
        QTest::newRow("file, plain storage")
            << int(ctFile) << "doc.txt" << false << both << QStringList{};
        QTest::newRow("own picture")
            << 12 << "doc.txt" << false << QStringList{QStringLiteral("doc.txt")} << QStringList{};
        QTest::newRow("image") << int(ctImage) << "image3.png" << true
                               << QStringList{QStringLiteral("image3.png-File.zip")}
                               << QStringList{};
        QTest::newRow("rich text whose caption names a file")
            << int(ctRtf) << "doc.txt" << false << both << both;
        QTest::newRow("folder, zipped")
            << int(ctFolder) << "Album" << true
            << QStringList{QStringLiteral("Album/"), QStringLiteral("Album-Folder.zip")}
            << QStringList{};
        QTest::newRow("folder, plain") << int(ctFolder) << "Album" << false
                                       << QStringList{QStringLiteral("Album/")} << QStringList{};
        QTest::newRow("folder with an empty caption leaves the data folder")
            << int(ctFolder) << "" << false << QStringList{QStringLiteral("Album/")}
            << QStringList{QStringLiteral("Album")};
        QTest::newRow("folder named like the settings folder")
            << int(ctFolder) << "VelmoraSettings" << false << QStringList{} << QStringList{};
        QTest::newRow("caption climbing out")
            << int(ctFile) << "../outside.txt" << false << QStringList{} << QStringList{};
    }
    void deleteContentFiles()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(bool, zipFolder);
        QFETCH(QStringList, present);
        QFETCH(QStringList, remaining);
        m_state->Settings->WriteBool(QString::fromLatin1(keys::ZipFolder.section),
                                     QString::fromLatin1(keys::ZipFolder.name), zipFolder);
        for (const QString &name : present) {
            if (name.endsWith(u'/'))
                writeFile(data(name + QStringLiteral("inner/file")), "x");
            else
                writeFile(data(name), "x");
        }
        writeFile(m_dir.filePath(QStringLiteral("outside.txt")), "outside");
        writeFile(m_state->folders.VersionsFolder + QStringLiteral("0;doc.txt"), "version");

        QVERIFY(DeleteContentFiles(*m_state, kind, caption).ok);

        QStringList left =
            QDir(m_state->folders.DataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        left.removeAll(QStringLiteral("VelmoraSettings"));
        QCOMPARE(left, remaining);
        QVERIFY(QFileInfo::exists(m_state->folders.VersionsFolder + QStringLiteral("0;doc.txt")));
        QVERIFY(QFileInfo::exists(m_dir.filePath(QStringLiteral("outside.txt"))));
        QVERIFY(QFileInfo::exists(m_state->folders.SettingsFolder));
    }
};

QTEST_GUILESS_MAIN(TestContentFiles)
#include "testcontentfiles.moc"
