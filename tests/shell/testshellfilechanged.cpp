#include "../capture/capturefixture.h"
#include "core/commatext.h"
#include "core/selectionstring.h"
#include "shell/shellfilechanged.h"
#include "shellfixture.h"

#include <QtTest>
#include <cstdio>

using namespace quorvo;
using namespace quorvo::test;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestShellFileChanged : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filter_data()
    {
        QTest::addColumn<QStringList>("ticked"); // folders under the fixture, "/" at the end
        QTest::addColumn<QString>("extensions"); // a selection string; empty: the built-in list
        QTest::addColumn<QString>("file");       // made under the fixture ("DATA/": DataFolder)
        QTest::addColumn<QString>("given");      // the path handed over, when not the file's
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("watched");
        const QStringList any;
        const QString builtIn;
        QTest::newRow("built-in list, any folder") << any << builtIn << "w/a.txt"
                                                   << "" << true << true;
        QTest::newRow("extension not listed") << any << builtIn << "w/a.tmp"
                                              << "" << true << false;
        QTest::newRow("extension in capitals") << any << builtIn << "w/A.TXT"
                                               << "" << true << true;
        QTest::newRow(".htm matches .html") << any << selectionString({".html"}) << "w/a.htm"
                                            << "" << true << true;
        QTest::newRow(".c matches .cpp") << any << selectionString({".cpp"}) << "w/a.c"
                                         << "" << true << true;
        QTest::newRow(".cpp does not match .c") << any << selectionString({".c"}) << "w/a.cpp"
                                                << "" << true << false;
        QTest::newRow("no dot passes any list") << any << selectionString({".txt"}) << "w/README"
                                                << "" << true << true;
        QTest::newRow("ticked folder") << QStringList{"w/"} << builtIn << "w/a.txt"
                                       << "" << true << true;
        QTest::newRow("sub-folder of a ticked folder")
            << QStringList{"w/"} << builtIn << "w/sub/a.txt"
            << "" << true << false;
        QTest::newRow("folder ticked in other letter case")
            << QStringList{"W/"} << builtIn << "w/a.txt"
            << "" << true << false;
        QTest::newRow("recycle bin") << any << builtIn << "w/ReCycle.Bin/a.txt"
                                     << "" << true << false;
        QTest::newRow("home trash") << any << builtIn << "w/.local/share/Trash/files/a.txt"
                                    << "" << true << false;
        QTest::newRow("trash of another disk") << any << builtIn << "w/.Trash-1000/files/a.txt"
                                               << "" << true << false;
        QTest::newRow("data folder itself") << any << builtIn << "DATA/a.txt"
                                            << "" << true << false;
        QTest::newRow("sub-folder of the data folder") << any << builtIn << "DATA/own/a.txt"
                                                       << "" << true << false;
        QTest::newRow("folder item unpacked for its preview")
            << any << builtIn << "DATA/VelmoraSettings/Temp/project/src/a.txt"
            << "" << true << false;
        QTest::newRow("folder item unpacked for the clipboard")
            << any << builtIn << "DATA/VelmoraSettings/unziptoclip/project/a.txt"
            << "" << true << false;
        QTest::newRow("versions folder") << any << builtIn << "DATA/VelmoraSettings/Versions/a.txt"
                                         << "" << true << false;
        QTest::newRow("a folder") << any << builtIn << "w/d.txt/x.txt"
                                  << "w/d.txt" << true << false;
        QTest::newRow("vanished file") << any << builtIn << "w/a.txt"
                                       << "w/gone.txt" << true << false;
        QTest::newRow("blank path") << any << builtIn << "w/a.txt"
                                    << " \t" << true << false;
        QTest::newRow("capture switched off") << any << builtIn << "w/a.txt"
                                              << "" << false << false;
    }

    void filter()
    {
        QFETCH(QStringList, ticked);
        QFETCH(QString, extensions);
        QFETCH(QString, file);
        QFETCH(QString, given);
        QFETCH(bool, active);
        QFETCH(bool, watched);
        CaptureFixture f;
        const QString base = f.dir.path() + u'/';
        const auto place = [&](const QString &rel) {
            return rel.startsWith("DATA/") ? f.state.folders.DataFolder + rel.mid(5) : base + rel;
        };
        QStringList folders;
        for (const QString &t : ticked)
            folders.append(base + t);
        writeSetting(*f.state.Settings, keys::ShellAsSource, true);
        writeSetting(*f.state.Settings, keys::SelectedFolders,
                     folders.isEmpty() ? QString() : selectionString(folders));
        writeSetting(*f.state.Settings, keys::SelectedExtensions, extensions);
        QVERIFY(writeFile(place(file)));
        const QString path = given.isEmpty()             ? place(file)
                             : given.trimmed().isEmpty() ? given
                                                         : place(given);
        QCOMPARE(ShellFileWatched(f.state, active, path), watched);
        // Shell watching switched off refuses what would be watched.
        writeSetting(*f.state.Settings, keys::ShellAsSource, false);
        QVERIFY(!ShellFileWatched(f.state, active, path));
    }

    void tickedFoldersAreTheScope()
    {
        CaptureFixture f;
        writeSetting(*f.state.Settings, keys::FoldersList, listToCommaText({"/w/", "/x/", "/y/"}));
        writeSetting(*f.state.Settings, keys::SelectedFolders, selectionString({"/w/", "/y/"}));
        QCOMPARE(TickedFolders(*f.state.Settings), (QStringList{"/w/", "/y/"}));
        writeSetting(*f.state.Settings, keys::SelectedFolders, QString());
        QVERIFY(TickedFolders(*f.state.Settings).isEmpty());
    }

    // A file saved by cp, saved twice more the way editors do (a temporary file renamed over
    // it), then renamed: one item with its versions, and one for the new name; the list's
    // focus stays where the user had it.
    void savedFileBecomesItemAndVersions()
    {
        CaptureFixture f;
        const QString w = f.dir.filePath("w") + u'/';
        const QString side = f.dir.filePath("side") + u'/';
        QVERIFY(QDir().mkpath(w) && QDir().mkpath(side));
        SettingsStore &s = *f.state.Settings;
        writeSetting(s, keys::ShellAsSource, true);
        writeSetting(s, keys::FileVersionsToKeep, 3);
        writeSetting(s, keys::FoldersList, listToCommaText({w}));
        writeSetting(s, keys::SelectedFolders, selectionString({w}));
        TSHChangeNotify cn;
        AssignShellHandlers(cn, f.ctx);
        EventRecorder rec(f.dir.path() + u'/');
        rec.attach(cn);
        // The markers go to a watched folder that is not ticked.
        cn.Folders = TickedFolders(s) << side;
        QVERIFY(cn.Execute());

        QVERIFY(writeFile(w + "report.txt", "v1"));
        QVERIFY(rec.settle(side));
        for (const QByteArray content : {"v2", "v3"}) {
            QVERIFY(writeFile(w + ".report.txt.swp", content));
            QVERIFY(std::rename(qPrintable(w + ".report.txt.swp"), qPrintable(w + "report.txt")) ==
                    0);
            QVERIFY(rec.settle(side));
        }
        QVERIFY(std::rename(qPrintable(w + "report.txt"), qPrintable(w + "final.txt")) == 0);
        QVERIFY(rec.settle(side));

        QCOMPARE(f.table().size(), 2);
        QCOMPARE(readAll(f.dataFile("report.txt")), QByteArray("v3"));
        QCOMPARE(readAll(f.versionFile("0;report.txt")), QByteArray("v2"));
        QCOMPARE(readAll(f.versionFile("1;report.txt")), QByteArray("v1"));
        QCOMPARE(readAll(f.dataFile("final.txt")), QByteArray("v3"));
        QVERIFY(!QFileInfo::exists(f.dataFile(".report.txt.swp")));
        QVERIFY(f.view.quickListRefreshes > 0);
        QVERIFY(f.state.UpdateHKMenu);
        // Files are saved while the user works in the list: the focus stays where it was.
        QCOMPARE(f.view.focusMoves, 0);

        // With the switch off nothing more is kept, though the notifier still runs.
        f.view.active = false;
        QVERIFY(writeFile(w + "late.txt", "x"));
        QVERIFY(rec.settle(side));
        QCOMPARE(f.table().size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestShellFileChanged)
#include "testshellfilechanged.moc"
