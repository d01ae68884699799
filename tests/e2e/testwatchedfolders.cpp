// The real program on a real X server watching a ticked folder: a file saved by cp, saved
// twice more the way editors do (a temporary file renamed over it) and renamed; what it kept
// is read back from its data folder and repository file.

#include "buildconfig.h"
#include "core/cipher.h"
#include "core/commatext.h"
#include "core/selectionstring.h"
#include "repository/appstate.h"
#include "repository/itemtable.h"
#include "repository/repositoryfile.h"

#include "waituntil.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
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

    // The captions and source folders of the stored items, from a copy of the repository.
    QStringList items()
    {
        QTemporaryDir copy;
        if (!QFile::copy(settingsFolder() + RepositoryFileName, copy.filePath(RepositoryFileName)))
            return {};
        AppState state;
        state.folders.setDataFolder(copy.path());
        ItemTable table;
        if (!LoadRepository(state, table, copy.path() + "/").ok)
            return {};
        QStringList out;
        for (const ItemRecord &r : table.rows())
            out.append(r.Caption + u'@' + r.CopiedFrom);
        out.sort();
        return out;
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
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        quorvo.setProcessEnvironment(env);
        quorvo.setProcessChannelMode(QProcess::ForwardedChannels);
        quorvo.start(QStringLiteral(QUORVO_EXECUTABLE), {});
        QVERIFY(quorvo.waitForStarted());
        const QString title = "^Quorvo " QUORVO_VERSION "$";
        QVERIFY(waitUntil([&] {
            QProcess p;
            p.start("xdotool", {"search", "--onlyvisible", "--name", title});
            return p.waitForFinished() && !p.readAllStandardOutput().trimmed().isEmpty();
        }));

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
};

QTEST_MAIN(TestWatchedFolders)
#include "testwatchedfolders.moc"
