// The real program on a real X server watching a ticked folder: a file saved by cp, saved
// twice more the way editors do (a temporary file renamed over it) and renamed; what it kept
// is read back from its data folder and repository file. Then the whole home tree watched
// while a zipped folder item is unpacked below it for its preview and its copy.

#include "buildconfig.h"
#include "core/cipher.h"
#include "core/commatext.h"
#include "core/selectionstring.h"
#include "repository/appstate.h"
#include "repository/itemtable.h"
#include "repository/journal.h"
#include "repository/repositoryfile.h"

#include "waituntil.h"
#include "xclipcopy.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <cstdio>
#include <functional>

using namespace quorvo;

namespace {

constexpr int StepTimeoutMs = 30000;

bool waitUntil(const std::function<bool()> &done)
{
    return test::waitUntil(done, StepTimeoutMs);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

} // namespace

class TestWatchedFolders : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    QString dataFolder() const { return m_home.filePath("quorvo/"); }
    QString settingsFolder() const { return dataFolder() + "VelmoraSettings/"; }

    // The stored items, from a copy of the repository of settingsFolder (its table and the
    // journal of the changes since).
    static std::vector<ItemRecord> records(const QString &settingsFolder)
    {
        QTemporaryDir copy;
        for (const char *name : {RepositoryFileName, JournalFileName})
            QFile::copy(settingsFolder + name, copy.filePath(name));
        AppState state;
        state.folders.setDataFolder(copy.path());
        ItemTable table;
        if (!LoadRepository(state, table, copy.path() + "/").ok)
            return {};
        return {table.rows().begin(), table.rows().end()};
    }
    // Their captions and source folders.
    static QStringList items(const QString &settingsFolder)
    {
        QStringList out;
        for (const ItemRecord &r : records(settingsFolder))
            out.append(r.Caption + u'@' + r.CopiedFrom);
        out.sort();
        return out;
    }
    QStringList items() { return items(settingsFolder()); }

    // The program on env, once its main window shows.
    static bool start(QProcess &quorvo, QProcessEnvironment env)
    {
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        quorvo.setProcessEnvironment(env);
        quorvo.setProcessChannelMode(QProcess::ForwardedChannels);
        quorvo.start(QStringLiteral(QUORVO_EXECUTABLE), {});
        if (!quorvo.waitForStarted())
            return false;
        const QString title = "^Quorvo " QUORVO_VERSION "$";
        return waitUntil([&] {
            QProcess p;
            p.start("xdotool", {"search", "--onlyvisible", "--name", title});
            return p.waitForFinished() && !p.readAllStandardOutput().trimmed().isEmpty();
        });
    }

private Q_SLOTS:
    void savedRewrittenAndRenamedFile()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server (run under tests/e2e/with-x.sh)");
        const QString watched = m_home.filePath("work/");
        QVERIFY(QDir().mkpath(watched) && QDir().mkpath(settingsFolder()));
        QVERIFY(SaveStringsEnciphered(
            {"[General Settings]", "StartWizard=0", "CheckVersionStartup=0", "ShellAsSource=1",
             "FileVersionsToKeep=3", "FoldersList=" + listToCommaText({watched}),
             "SelectedFolders=" + selectionString({watched}),
             "ExtensionsList=" + listToCommaText({".txt", ".md"}),
             "SelectedExtensions=" + selectionString({".txt"})},
            settingsFolder() + "VelmoraSettings.stm"));

        QProcess quorvo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", m_home.path());
        QVERIFY(start(quorvo, env));

        QTemporaryDir elsewhere;
        QVERIFY(writeAll(elsewhere.filePath("report.txt"), "v1"));
        QVERIFY(writeAll(elsewhere.filePath("notes.md"), "not ticked"));
        QCOMPARE(QProcess::execute("cp", {elsewhere.filePath("report.txt"),
                                          elsewhere.filePath("notes.md"), watched}),
                 0);
        const QString stored = dataFolder() + "report.txt";
        QVERIFY(waitUntil([&] { return readAll(stored) == "v1"; }));
        for (const QByteArray content : {"v2", "v3"}) {
            QVERIFY(writeAll(watched + ".report.txt.swp", content));
            QVERIFY(std::rename(qPrintable(watched + ".report.txt.swp"),
                                qPrintable(watched + "report.txt")) == 0);
            QVERIFY(waitUntil([&] { return readAll(stored) == content; }));
        }
        QVERIFY(std::rename(qPrintable(watched + "report.txt"),
                            qPrintable(watched + "final.txt")) == 0);
        QVERIFY(waitUntil([&] { return items().size() == 2; }));

        QCOMPARE(items(), (QStringList{"final.txt@" + watched, "report.txt@" + watched}));
        QCOMPARE(readAll(dataFolder() + "VelmoraSettings/Versions/0;report.txt"), "v2");
        QCOMPARE(readAll(dataFolder() + "VelmoraSettings/Versions/1;report.txt"), "v1");
        QCOMPARE(QDir(dataFolder() + "VelmoraSettings/Versions/").entryList(QDir::Files).size(), 2);
        QCOMPARE(readAll(dataFolder() + "final.txt"), "v3");
        QVERIFY(!QFileInfo::exists(dataFolder() + "notes.md"));
        quorvo.kill();
        quorvo.waitForFinished();
    }

    // Nothing is set to watch, so the whole home tree is, with the program's data folder in
    // it. Showing a zipped folder item unpacks it into the temporary folder and copying it
    // into the clipboard folder, both below the data folder: none of those files becomes an
    // item of its own, whose preview would unpack again.
    void ownFoldersAreNeverSources()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server (run under tests/e2e/with-x.sh)");
        QTemporaryDir home;
        const QString data = home.filePath(".local/share/quorvo/");
        QVERIFY(QDir().mkpath(data + "VelmoraSettings") && QDir().mkpath(home.filePath("work")));
        QVERIFY(SaveStringsEnciphered({"[General Settings]", "StartWizard=0",
                                       "CheckVersionStartup=0", "ShellAsSource=1", "ZipFolder=1"},
                                      data + "VelmoraSettings/VelmoraSettings.stm"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
        env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
        QVERIFY(QDir().mkpath(home.filePath("runtime")));
        QVERIFY(QFile::setPermissions(home.filePath("runtime"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcess quorvo;
        QVERIFY(start(quorvo, env));

        // The first item brings the FAQ link with it, whose preview would empty the
        // temporary folder again: it comes before the folder.
        const QString settings = data + "VelmoraSettings/";
        const auto captions = [&] {
            QStringList out;
            for (const ItemRecord &r : records(settings))
                out.append(r.Caption);
            out.sort();
            return out;
        };
        QVERIFY(test::xclipCopy("first words"));
        QVERIFY(waitUntil([&] { return captions().size() == 2; }));

        QTemporaryDir elsewhere;
        const QString project = elsewhere.filePath("project");
        QVERIFY(QDir().mkpath(project + "/src"));
        QVERIFY(writeAll(project + "/readme.txt", "read me"));
        QVERIFY(writeAll(project + "/src/notes.txt", "notes"));
        QVERIFY(
            test::xclipCopy(QUrl::fromLocalFile(project).toEncoded() + "\r\n", "text/uri-list"));
        QVERIFY(waitUntil([&] { return captions().contains("project"); }));
        // The preview of the captured folder has unpacked it.
        QVERIFY(
            waitUntil([&] { return QFileInfo::exists(settings + "Temp/project/src/notes.txt"); }));
        std::int32_t folderId = 0;
        for (const ItemRecord &r : records(settings))
            folderId = r.Caption == "project" ? r.ID : folderId;
        QProcess copy;
        copy.setProcessEnvironment(env);
        copy.start(QStringLiteral(QUORVO_EXECUTABLE), {"--copy", QString::number(folderId)});
        QVERIFY(copy.waitForFinished(StepTimeoutMs));
        QCOMPARE(copy.exitCode(), 0);
        QVERIFY(QFileInfo::exists(settings + "unziptoclip/project/src/notes.txt"));

        // A file saved afterwards is kept: every change before it has been looked at.
        QVERIFY(writeAll(home.filePath("work/after.txt"), "after"));
        QVERIFY(waitUntil([&] { return captions().contains("after.txt"); }));
        QCOMPARE(captions(), (QStringList{"after.txt", "first words",
                                          QUORVO_VENDOR_SITE "quorvo/faq.html", "project"}));
        QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                      QDir::Name),
                 (QStringList{"VelmoraSettings", "after.txt-File.zip", "project-Folder.zip"}));
        QCOMPARE(quorvo.state(), QProcess::Running);
        quorvo.kill();
        quorvo.waitForFinished();
    }
};

QTEST_MAIN(TestWatchedFolders)
#include "testwatchedfolders.moc"
