#include "output/htmldocument.h"
#include "output/saveitem.h"
#include "outputfixture.h"
#include "repository/contentfiles.h"

#include <QDirIterator>
#include <QSettings>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvo;
using namespace quorvo::test;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray utf16le(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

// Relative path → bytes ("/" at the end for a folder) of everything below root.
QMap<QString, QByteArray> tree(const QString &root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString name = QDir(root).relativeFilePath(info.filePath());
        entries.insert(info.isDir() ? name + "/" : name,
                       info.isDir() ? QByteArray() : readAll(info.filePath()));
    }
    return entries;
}

// The permission bits of a file (links followed).
int modeOf(const QString &path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// What a symbolic link holds, as written.
QString linkText(const QString &path)
{
    char buffer[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(buffer, n));
}

// Sets the process's umask for as long as it lives.
struct Umask
{
    mode_t old;
    explicit Umask(mode_t mask) : old(::umask(mask)) {}
    ~Umask() { ::umask(old); }
};

} // namespace

// "Save Item As...": the proposals of each kind and the files written for them.
class TestSaveItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void proposals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::newRow("text") << int(ctText) << "some words"
                              << "some words.txt"
                              << "txt";
        QTest::newRow("text, slashes and a tab") << int(ctText) << "a/b\tc: notes"
                                                 << "a b c: notes.txt"
                                                 << "txt";
        QTest::newRow("text, a leading dot would hide it") << int(ctText) << "..hidden"
                                                           << "hidden.txt"
                                                           << "txt";
        QTest::newRow("text, nothing usable") << int(ctText) << " / "
                                              << "Clipboard.txt"
                                              << "txt";
        QTest::newRow("text, cut to 60")
            << int(ctText) << QString(70, u'w') << QString(60, u'w') + ".txt"
            << "txt";
        QTest::newRow("html") << int(ctHtml) << "page"
                              << "page.html"
                              << "html";
        QTest::newRow("rich text") << int(ctRtf) << "styled"
                                   << "styled.rtf"
                                   << "rtf";
        QTest::newRow("url, three labels and a path")
            << int(ctLink) << "https://www.example.com/docs/a.html"
            << "example.com"
            << "";
        QTest::newRow("url without a path") << int(ctLink) << "https://www.example.com"
                                            << ""
                                            << "";
        QTest::newRow("url without any dot") << int(ctLink) << "http://localhost:8080/x"
                                             << "localhost"
                                             << "";
        QTest::newRow("e-mail with a name") << int(ctLink) << "Ann Smith <ann@example.org>"
                                            << "ann@example.org"
                                            << "";
        QTest::newRow("bare e-mail") << int(ctLink) << "ann@example.org"
                                     << "ann@example.org"
                                     << "";
        QTest::newRow("file") << int(ctFile) << "photo.jpeg"
                              << "photo.jpeg"
                              << "jpeg";
        QTest::newRow("long extension cut") << int(ctImage) << "report.markdown"
                                            << "report.markdown"
                                            << "markd";
        QTest::newRow("own picture, no extension") << 9 << "Makefile"
                                                   << "Makefile"
                                                   << "";
    }
    void proposals()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QFETCH(QString, extension);
        const SaveProposal p = ProposeSaveName(item(kind, caption));
        QVERIFY(!p.folder);
        QCOMPARE(p.name, name);
        QCOMPARE(p.extension, extension);
        QVERIFY(ProposeSaveName(item(ctFolder, "photos")).folder);
    }

    void textKindsAreWritten()
    {
        OutputFixture f;
        const QString out = f.dir.filePath("out");
        // Text: UTF-8 without a mark and LF line ends by default; the second type is UTF-16LE
        // with its mark, every line ended by CR LF, whatever the stored breaks.
        const ItemRecord text = item(ctText, "Grüße", "Grüße\r\nzweite 😀\r\n");
        QCOMPARE(ProposeSaveName(text).fileTypes.size(), 2);
        QVERIFY(SaveItemAs(f.state, text, out + ".txt"));
        QCOMPARE(readAll(out + ".txt"), QString("Grüße\nzweite 😀\n").toUtf8());
        QVERIFY(SaveItemAs(f.state, item(ctText, "Grüße", "Grüße\nzweite 😀"), out + "16.txt",
                           TextFileUtf16));
        QCOMPARE(readAll(out + "16.txt"), utf16le("Grüße\r\nzweite 😀\r\n"));

        // HTML: the document the preview shows, without the clipboard header.
        const QString html =
            QString::fromUtf8(BuildCFHtml("<html><body><b>fett</b></body></html>"));
        QVERIFY(SaveItemAs(f.state, item(ctHtml, "fett", html), out + ".html"));
        const QByteArray written = readAll(out + ".html");
        QCOMPARE(written, utf16le(PrepareHtmlDocument(html).html));
        QVERIFY(!written.contains(utf16le("StartHTML").mid(2)));
        QVERIFY(written.contains(utf16le("<b>fett</b>").mid(2)));

        // Rich text: the stored RTF as it came.
        const QString rtf = "{\\rtf1\\ansi {\\b bold}\\par}";
        QVERIFY(SaveItemAs(f.state, item(ctRtf, "bold", rtf), out + ".rtf"));
        QCOMPARE(readAll(out + ".rtf"), rtf.toUtf8());
    }

    void linksBecomeDesktopLinkFiles_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("url");
        QTest::newRow("url") << "https://www.example.com/docs?a=1"
                             << "https://www.example.com/docs?a=1";
        QTest::newRow("e-mail") << "ann@example.org"
                                << "mailto:ann@example.org";
    }
    void linksBecomeDesktopLinkFiles()
    {
        QFETCH(QString, caption);
        QFETCH(QString, url);
        OutputFixture f;
        const ItemRecord link = item(ctLink, caption);
        const QString target = SaveTargetPath(link, f.dir.filePath("example.com"));
        QCOMPARE(target, f.dir.filePath("example.com.desktop"));
        QCOMPARE(SaveTargetPath(item(ctText, "t"), f.dir.filePath("a.txt")),
                 f.dir.filePath("a.txt"));
        QVERIFY(SaveItemAs(f.state, link, target));
        QSettings entry(target, QSettings::IniFormat);
        entry.beginGroup("Desktop Entry");
        QCOMPARE(entry.value("Type").toString(), "Link");
        QCOMPARE(entry.value("URL").toString(), url);
        QCOMPARE(entry.value("Name").toString(), "example.com");
    }

    void contentIsCopied_data()
    {
        QTest::addColumn<bool>("zipped");
        QTest::newRow("plain") << false;
        QTest::newRow("zipped") << true;
    }
    void contentIsCopied()
    {
        QFETCH(bool, zipped);
        OutputFixture f;
        f.setZipFolder(zipped);
        const QString data = f.folders().DataFolder;
        f.data("report.docx", QByteArray("PK\x03\x04 report", 11));
        f.data("photos/.hidden", "h");
        f.data("photos/2026/june/beach.png", "png bytes");
        QDir().mkpath(data + "photos/empty");
        const QMap<QString, QByteArray> photos = tree(data + "photos");
        if (zipped) {
            QVERIFY(ZipAndDeleteFile(data + "report.docx"));
            QVERIFY(ZipAndDeleteFolder(data + "photos"));
        }

        const QString file = f.dir.filePath("out/report copy.docx");
        QDir().mkpath(f.dir.filePath("out"));
        QVERIFY(SaveItemAs(f.state, item(ctFile, "report.docx"), file));
        QCOMPARE(readAll(file), QByteArray("PK\x03\x04 report", 11));

        const QString folder = f.dir.filePath("out/photos");
        QVERIFY(SaveItemAs(f.state, item(ctFolder, "photos"), folder));
        QCOMPARE(tree(folder), photos);
    }

    void failuresLeaveTheOldFile()
    {
        OutputFixture f;
        const QString target = f.file("out/old.txt", "keep me");
        // The user agreed to replace the file, but the item's content is gone: the old
        // file stays as it was and nothing is left beside it.
        const OpResult r = SaveItemReplacing(f.state, item(ctFile, "missing.bin"), target);
        QVERIFY(!r.ok);
        QVERIFY(!r.message.isEmpty());
        QCOMPARE(readAll(target), QByteArray("keep me"));
        QCOMPARE(QDir(f.dir.filePath("out")).entryList(QDir::Files | QDir::Hidden), {"old.txt"});

        QVERIFY(SaveItemReplacing(f.state, item(ctText, "new", "new"), target));
        QCOMPARE(readAll(target), QByteArray("new\n")); // UTF-8, the default type
        QCOMPARE(QDir(f.dir.filePath("out")).entryList(QDir::Files | QDir::Hidden), {"old.txt"});

        // A caption that is not a plain name is never read outside the data folder.
        f.file("secret", "s");
        QVERIFY(!SaveItemAs(f.state, item(ctFile, "../secret"), f.dir.filePath("out/s")));
        QVERIFY(!QFileInfo::exists(f.dir.filePath("out/s")));
    }

    // A file the user names is theirs: a new one gets what their umask leaves of 0666, one
    // replaced keeps its mode, whichever way the kind writes it (written whole or copied
    // from a content file the program keeps private).
    void userFileModes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("existing"); // mode of the file replaced; -1: none
        QTest::addColumn<int>("mode");
        for (const int kind : {int(ctText), int(ctRtf), int(ctFile)}) {
            const QByteArray k = QByteArray::number(kind);
            QTest::newRow(k + " new, umask 022") << kind << 022 << -1 << 0644;
            QTest::newRow(k + " new, umask 002") << kind << 002 << -1 << 0664;
            QTest::newRow(k + " existing 0664") << kind << 077 << 0664 << 0664;
            QTest::newRow(k + " existing 0640") << kind << 002 << 0640 << 0640;
        }
    }
    void userFileModes()
    {
        QFETCH(int, kind);
        QFETCH(int, mask);
        QFETCH(int, existing);
        QFETCH(int, mode);
        OutputFixture f;
        QFile::setPermissions(f.data("photo.png", "png bytes"),
                              QFile::ReadOwner | QFile::WriteOwner);
        const ItemRecord saved = item(kind, kind == ctFile ? "photo.png" : "words",
                                      kind == ctRtf ? "{\\rtf1 words}" : "words");
        const QString target = f.dir.filePath("out/saved");
        QVERIFY(QDir().mkpath(f.dir.filePath("out")));
        if (existing >= 0)
            QVERIFY(::chmod(QFile::encodeName(f.file("out/saved", "old")).constData(),
                            mode_t(existing)) == 0);
        const Umask masked{mode_t(mask)};
        QVERIFY(SaveItemReplacing(f.state, saved, target));
        QVERIFY(readAll(target) != "old");
        QCOMPARE(QString::number(modeOf(target), 8), QString::number(mode, 8));
    }

    // A symbolic link the user names is written through: the link stays and the file it
    // names gets the item, with its mode.
    void linksAreWrittenThrough_data()
    {
        QTest::addColumn<QString>("link");  // where the link points, relative to it
        QTest::addColumn<QString>("named"); // the file written, under out/
        QTest::newRow("to a file") << "real.txt"
                                   << "real.txt";
        QTest::newRow("to a file in another folder") << "../elsewhere/real.txt"
                                                     << "../elsewhere/real.txt";
        QTest::newRow("to a link") << "second.txt"
                                   << "real.txt";
        QTest::newRow("dangling") << "new.txt"
                                  << "new.txt";
    }
    void linksAreWrittenThrough()
    {
        QFETCH(QString, link);
        QFETCH(QString, named);
        OutputFixture f;
        const QString out = f.dir.filePath("out/");
        for (const QString real : {"out/real.txt", "elsewhere/real.txt"})
            QVERIFY(::chmod(QFile::encodeName(f.file(real, "old text")).constData(), 0664) == 0);
        QVERIFY(QFile::link("real.txt", out + "second.txt"));
        QVERIFY(QFile::link(link, out + "link.txt"));
        const Umask masked(077);

        QVERIFY(SaveItemReplacing(f.state, item(ctText, "new", "new text"), out + "link.txt"));
        QCOMPARE(linkText(out + "link.txt"), link);
        QCOMPARE(readAll(out + named), "new text\n");
        QCOMPARE(QString::number(modeOf(out + named), 8), named == "new.txt" ? "600" : "664");
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
                 named == "new.txt" ? 4 : 3);
    }

    void folderNeverCopiedIntoItself()
    {
        OutputFixture f;
        f.data("photos/a.png", "a");
        const QString inside = f.folders().DataFolder + "photos/sub/photos";
        QVERIFY(!SaveItemAs(f.state, item(ctFolder, "photos"), inside));
        QCOMPARE(tree(f.folders().DataFolder + "photos").keys(), QStringList{"a.png"});
    }
};

QTEST_GUILESS_MAIN(TestSaveItem)
#include "testsaveitem.moc"
