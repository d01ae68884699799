// A deleted item leaves nothing of itself in the data folder once the next checkpoint has
// run: items of every kind copied with the real X clipboard, previewed, a file updated into a
// version and copied back, then deleted through the window; afterwards no file of the data
// folder holds any of their text (read raw, deciphered, and through the journal's reader),
// their content files, versions and unpacked copies are gone and their thumbnails blank.

#include "../app/inprocessprogram.h"
#include "core/cipher.h"
#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "quorvodata.h"
#include "repository/iconlist.h"
#include "repository/journal.h"
#include "ui/itemlist/itemlist.h"
#include "xclipcopy.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>
#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

namespace {

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Where a text of the token is found in the bytes, as UTF-8 or UTF-16.
bool holds(const QByteArray &bytes, const QString &token)
{
    const QByteArray utf16(reinterpret_cast<const char *>(token.utf16()), token.size() * 2);
    return bytes.contains(token.toUtf8()) || bytes.contains(utf16);
}

QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

class TestDeletion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server (tests/e2e/with-x.sh)");
        if (QStandardPaths::findExecutable("xclip").isEmpty())
            QSKIP("needs xclip");
    }

    void deletedItemsLeaveNothing_data()
    {
        QTest::addColumn<bool>("zipFolder");
        QTest::newRow("content as plain files") << false;
        QTest::newRow("content zipped") << true;
    }
    void deletedItemsLeaveNothing()
    {
        QFETCH(bool, zipFolder);
        InProcessProgram p;
        AppState &state = p.controller.state();
        writeSetting(*state.Settings, keys::ZipFolder, zipFolder);
        writeSetting(*state.Settings, keys::FileVersionsToKeep, 3);
        const QString token = QUuid::createUuid().toString(QUuid::Id128).left(16);
        // The test's items: all but the link to the FAQ that the program adds by itself.
        const auto testItems = [&] {
            QList<int> rows;
            for (int row = 0; row < p.table().size(); ++row) {
                if (!p.table().at(row).Caption.endsWith(u"/faq.html"))
                    rows << row;
            }
            return rows;
        };
        int expected = 0;
        const auto copy = [&](const QByteArray &data, const QString &type) {
            QVERIFY(xclipCopy(data, type));
            ++expected;
            QTRY_COMPARE_WITH_TIMEOUT(testItems().size(), expected, 20000);
        };

        const QByteArray t = token.toUtf8();
        copy("plain " + t + "-text", {});
        copy("<p>words of <b>" + t + "-html</b></p>", "text/html");
        copy("{\\rtf1\\ansi rich " + t + "-rtf\\par}", "text/rtf");
        copy("https://example.org/" + t + "-link", {});
        copy("m" + t + "@example.org", {});
        QImage picture(64, 48, QImage::Format_RGB32);
        QRandomGenerator random(42);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, 0xff000000u | random.bounded(0x1000000u));
        }
        picture.setText("Comment", token);
        copy(pngBytes(picture), "image/png");

        QTemporaryDir source;
        const QString notes = source.filePath("notes-" + token + ".txt");
        const QString album = source.filePath("album-" + token);
        QVERIFY(writeFile(notes, t + "-file-first"));
        QVERIFY(QDir().mkpath(album));
        QVERIFY(writeFile(album + "/inside.txt", t + "-folder"));
        copy(QUrl::fromLocalFile(notes).toEncoded() + "\r\n", "text/uri-list");
        copy(QUrl::fromLocalFile(album).toEncoded() + "\r\n", "text/uri-list");
        // A new state of the file: the first one is kept as a version.
        QVERIFY(writeFile(notes, t + "-file-second"));
        QVERIFY(xclipCopy(QUrl::fromLocalFile(notes).toEncoded() + "\r\n", "text/uri-list"));
        const QString versions = state.folders.VersionsFolder;
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(versions).isEmpty(QDir::Files), 20000);

        // Each previewed (pages and unpacked copies written), the file and folder copied back
        // (unpacked for the clipboard when zipped), then deleted as the user does it.
        ItemList &list = *p.frm().itemList();
        while (!testItems().isEmpty()) {
            const int row = testItems().constFirst();
            QVERIFY(list.FocusTableRow(row));
            QTest::qWait(200);
            if (isFileKind(p.table().at(row).ContentType) ||
                p.table().at(row).ContentType == ctFolder)
                p.trigger("dxNavBar1CopyClipboard");
            const int before = p.table().size();
            p.fx.prompter.answers.push_back(MessageAnswer::Yes);
            p.trigger("dxNavBar1Delete");
            QCOMPARE(p.table().size(), before - 1);
        }
        state.Saver.startCheckpoint();
        state.Saver.waitForCheckpoint();

        const QString data = state.folders.DataFolder;
        QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"VelmoraSettings"});
        for (const QString &folder :
             {state.folders.TempFolder, versions, state.folders.SettingsFolder + "unziptoclip/"})
            QVERIFY2(filesUnder(folder).isEmpty(), qPrintable(filesUnder(folder).join(", ")));
        const QByteArray pictureBytes = pngBytes(picture);
        for (const QString &file : filesUnder(data)) {
            const QByteArray bytes = readFile(file);
            QVERIFY2(!holds(bytes, token) && !holds(decrypted(bytes), token), qPrintable(file));
            QVERIFY2(!bytes.contains(pictureBytes.mid(pictureBytes.size() / 2, 64)),
                     qPrintable(file));
        }
        std::vector<ItemRecord> rows;
        std::int32_t nextId = 1;
        const QByteArray journal = readFile(state.folders.SettingsFolder + JournalFileName);
        QVERIFY(replayJournal(journal, rows, nextId).damage.isEmpty());
        for (const ItemRecord &r : rows)
            QVERIFY(!r.Caption.contains(token) && !r.TheContent.contains(token));
        for (const ItemRecord &r : storedItems(state.folders.SettingsFolder))
            QVERIFY(!r.Caption.contains(token) && !r.TheContent.contains(token));

        // Only the program's own item (the FAQ link) is left: no picture of an item may
        // remain beyond the built-in ones.
        IconList icons;
        QVERIFY(icons.fromStm(readFile(state.folders.SettingsFolder + IconsFileName)));
        for (int i = IconList::BuiltInCount; i < icons.count(); ++i) {
            const QImage pic = icons.picture(i);
            for (int y = 0; y < pic.height(); ++y) {
                for (int x = 0; x < pic.width(); ++x)
                    QCOMPARE(qAlpha(pic.pixel(x, y)), 0);
            }
        }
    }
};

QTEST_MAIN(TestDeletion)
#include "testdeletion_x11.moc"
