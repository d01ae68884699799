// The real program on a real X server, with other programs putting real targets on the
// clipboard (xclip, and testcaptureoffer for offers of several targets at once); what it
// kept is read back from its repository file.

#include "buildconfig.h"
#include "core/cipher.h"
#include "core/settingsfile.h"
#include "core/settingsstore.h"
#include "filetree.h"
#include "offerprocess.h"
#include "repository/appstate.h"
#include "repository/itemtable.h"
#include "repository/journal.h"
#include "repository/repositoryfile.h"
#include "runningquorvo.h"
#include "waituntil.h"
#include "xdesktop.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>
#include <functional>
#include <sys/stat.h>
#include <sys/types.h>

using namespace quorvo;
using quorvo::test::openToOthers;
using quorvo::test::Umask;

namespace {

constexpr int StepTimeoutMs = 30000;
const QString MainTitle = QStringLiteral("Quorvo " QUORVO_VERSION);
const QString FaqAddress = QStringLiteral(QUORVO_VENDOR_SITE "quorvo/faq.html");

QString run(const QString &program, const QStringList &args, const QByteArray &input = {})
{
    return test::runTool(program, args, input);
}

bool waitUntil(const std::function<bool()> &done)
{
    return test::waitUntil(done, StepTimeoutMs);
}

bool waitForWindow(const QString &title)
{
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
    return waitUntil([&] {
        return !run("xdotool", {"search", "--onlyvisible", "--name", pattern}).isEmpty();
    });
}

// Another program copies: xclip owns the CLIPBOARD selection with one target.
void copyWithXclip(const QString &target, const QByteArray &data)
{
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.setStandardErrorFile(QProcess::nullDevice());
    xclip.start("xclip", {"-selection", "clipboard", "-t", target, "-i"});
    xclip.write(data);
    xclip.closeWriteChannel();
    QVERIFY(xclip.waitForFinished(StepTimeoutMs));
}

using Targets = QList<std::pair<QString, QByteArray>>;

// Another program copies several targets at once, as a browser does; it runs until the next
// copy takes the clipboard from it.
class MultiTargetCopy
{
public:
    explicit MultiTargetCopy(const Targets &targets)
        : m_offer(QStringLiteral(QUORVO_OFFER_HELPER), targets, StepTimeoutMs)
    {}
    bool ready() const { return m_offer.ready(); }

private:
    test::OfferProcess m_offer;
};

struct Item
{
    QString caption;
    QString content;
    QString copiedFrom;
    int kind = 0;
    qint64 timesUsed = 0;
};

} // namespace

class TestCapture : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    QString dataFolder() const { return m_home.filePath("quorvo/"); }
    QString settingsFolder() const { return dataFolder() + "VelmoraSettings/"; }

    void seed(const QStringList &generalSettings)
    {
        QVERIFY(test::seedSettings(settingsFolder(), generalSettings));
    }

    // The items as the program stored them.
    QList<Item> items()
    {
        QList<Item> out;
        for (const ItemRecord &r : test::storedItems(settingsFolder()))
            out.append({r.Caption, r.TheContent, r.CopiedFrom, r.ContentType, r.TimesUsed});
        return out;
    }
    std::optional<Item> itemWithContent(const QString &content)
    {
        for (const Item &item : items()) {
            if (item.content == content)
                return item;
        }
        return std::nullopt;
    }
    bool waitForItem(const QString &content, qint64 timesUsed)
    {
        return waitUntil([&] {
            const auto item = itemWithContent(content);
            return item && item->timesUsed == timesUsed;
        });
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_home.isValid());
        if (QGuiApplication::platformName() != u"xcb")
            QSKIP("needs an X server (run under tests/e2e/with-x.sh)");
    }
    void cleanup() { QDir(dataFolder()).removeRecursively(); }

    void textsLinksRichTextPicturesAndFiles()
    {
        seed({"FileVersionsToKeep=2"});
        test::RunningQuorvo quorvo(m_home.path());
        QVERIFY2(waitForWindow(MainTitle), "the main window did not appear");

        // The first item ever is followed by the FAQ link; the same text again is used twice.
        copyWithXclip("UTF8_STRING", "first words");
        QVERIFY(waitForItem("first words\r\n", 1));
        QCOMPARE(items().size(), 2);
        QCOMPARE(items().at(1).content, FaqAddress);
        QCOMPARE(items().at(1).kind, 4);
        copyWithXclip("UTF8_STRING", "first words\n");
        QVERIFY(waitForItem("first words\r\n", 2));
        QCOMPARE(items().size(), 2);

        copyWithXclip("UTF8_STRING", "https://example.org/page");
        QVERIFY(waitForItem("https://example.org/page\r\n", 1));
        copyWithXclip("UTF8_STRING", "someone@example.org");
        QVERIFY(waitForItem("someone@example.org\r\n", 1));
        QCOMPARE(itemWithContent("https://example.org/page\r\n")->kind, 4);
        QCOMPARE(itemWithContent("someone@example.org\r\n")->kind, 4);

        const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\par Quarterly "
                               "\\b figures\\b0\\par}";
        copyWithXclip("text/rtf", rtf);
        QVERIFY(waitForItem(QString::fromLatin1(rtf) + "\r\n", 1));
        QCOMPARE(itemWithContent(QString::fromLatin1(rtf) + "\r\n")->caption, "Quarterly figures");
        QCOMPARE(itemWithContent(QString::fromLatin1(rtf) + "\r\n")->kind, 6);

        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(qRgb(200, 30, 90));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        copyWithXclip("image/png", png);
        QVERIFY(waitForItem("image1.png", 1));
        copyWithXclip("image/png", png);
        QVERIFY(waitForItem("image1.png", 2));
        QVERIFY(itemWithContent("image1.png")->kind == 3 ||
                itemWithContent("image1.png")->kind >= 7);
        QCOMPARE(QDir(dataFolder()).entryList({"*.png"}, QDir::Files), QStringList{"image1.png"});

        // A file and a folder from a file manager, then the file changed and copied again.
        QTemporaryDir source;
        const QString notes = source.filePath("notes.txt");
        const QString project = source.filePath("project");
        QVERIFY(QDir().mkpath(project + "/src"));
        auto write = [](const QString &path, const QByteArray &data) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   f.write(data) == data.size();
        };
        QVERIFY(write(notes, "first state"));
        QVERIFY(write(project + "/src/main.c", "int main;"));
        copyWithXclip("text/uri-list", (QUrl::fromLocalFile(notes).toEncoded() + "\r\n" +
                                        QUrl::fromLocalFile(project).toEncoded() + "\r\n"));
        QVERIFY(waitForItem(project, 1));
        QCOMPARE(itemWithContent(notes)->timesUsed, 0);
        QCOMPARE(itemWithContent(project)->kind, 2);
        QCOMPARE(itemWithContent(notes)->copiedFrom, source.path() + "/");
        QVERIFY(QFileInfo(dataFolder() + "project/src/main.c").isFile());

        QVERIFY(write(notes, "second state"));
        copyWithXclip("text/uri-list", QUrl::fromLocalFile(notes).toEncoded() + "\r\n");
        QVERIFY(waitForItem(notes, 1));
        QFile stored(dataFolder() + "notes.txt");
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), QByteArray("second state"));
        QFile version(settingsFolder() + "Versions/0;notes.txt");
        QVERIFY(version.open(QIODevice::ReadOnly));
        QCOMPARE(version.readAll(), QByteArray("first state"));
        QCOMPARE(items().size(), 8);
    }

    void htmlWithSourceAddress_data()
    {
        QTest::addColumn<int>("htmlStore");
        QTest::addColumn<bool>("htmlItem");
        QTest::addColumn<int>("textTimesUsed"); // -1: no text item
        QTest::newRow("HTML") << 0 << true << -1;
        QTest::newRow("TEXT") << 1 << false << 0;
        QTest::newRow("Both") << 2 << true << 1;
    }
    void htmlWithSourceAddress()
    {
        QFETCH(int, htmlStore);
        QFETCH(bool, htmlItem);
        QFETCH(int, textTimesUsed);
        seed({QStringLiteral("HTMLStore=%1").arg(htmlStore)});
        test::RunningQuorvo quorvo(m_home.path());
        QVERIFY2(waitForWindow(MainTitle), "the main window did not appear");

        const MultiTargetCopy browser(
            {{"text/html", "<meta charset='utf-8'><p>Tom &amp; Jerry</p>"},
             {"text/plain", "Tom & Jerry"},
             {"chromium/x-source-url", "https://news.example/story"}});
        QVERIFY(browser.ready());
        // The FAQ item follows only when the first change left exactly one item.
        const int kept = (htmlItem ? 1 : 0) + (textTimesUsed >= 0 ? 1 : 0);
        const int expected = kept == 1 ? 2 : kept;
        QVERIFY(waitUntil([&] {
            const auto text = itemWithContent("Tom & Jerry\r\n");
            return items().size() == expected &&
                   (textTimesUsed < 0 || (text && text->timesUsed == textTimesUsed));
        }));
        QList<Item> html;
        for (const Item &item : items()) {
            if (item.kind == 5)
                html.append(item);
        }
        QCOMPARE(html.size(), htmlItem ? 1 : 0);
        if (htmlItem) {
            QCOMPARE(html.first().caption, "Tom & Jerry");
            QCOMPARE(html.first().copiedFrom, "https://news.example/story");
        }
        const auto text = itemWithContent("Tom & Jerry\r\n");
        QCOMPARE(text.has_value(), textTimesUsed >= 0);
        if (text)
            QCOMPARE(text->timesUsed, textTimesUsed);
    }

    // With every log line of the program switched on, a text, an HTML page with its source
    // address, a link, a file and a folder (holding an entry that is no file, which is
    // logged) are copied, and one of them again: the program's standard error tells of
    // them, by kind, size and owner, but holds nothing of what was copied.
    void nothingOfTheContentInTheLog()
    {
        seed({"HTMLStore=2"});
        test::RunningQuorvo quorvo(m_home.path(), true, {{"QT_LOGGING_RULES", "quorvo.*=true"}});
        QVERIFY2(waitForWindow(MainTitle), "the main window did not appear");

        copyWithXclip("UTF8_STRING", "Zephyr-7731 marmalade");
        QVERIFY(waitForItem("Zephyr-7731 marmalade\r\n", 1));
        {
            const MultiTargetCopy browser(
                {{"text/html", "<meta charset='utf-8'><p>Obsidian-4420 <b>quokka</b></p>"},
                 {"text/plain", "Obsidian-4420 quokka"},
                 {"chromium/x-source-url", "https://source-9931.example/story"}});
            QVERIFY(browser.ready());
            QVERIFY(waitForItem("Obsidian-4420 quokka\r\n", 1));
        }
        copyWithXclip("UTF8_STRING", "https://lantern-6120.example/page");
        QVERIFY(waitForItem("https://lantern-6120.example/page\r\n", 1));
        QTemporaryDir source;
        const QString file = source.filePath("turnip-5521.txt");
        const QString folder = source.filePath("parsnip-3390");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("cabbage-8812") == 12);
        f.close();
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(::mkfifo(QFile::encodeName(folder + "/radish-2207").constData(), 0600), 0);
        copyWithXclip("text/uri-list", QUrl::fromLocalFile(file).toEncoded() + "\r\n" +
                                           QUrl::fromLocalFile(folder).toEncoded() + "\r\n");
        QVERIFY(waitForItem(folder, 1));
        copyWithXclip("UTF8_STRING", "Zephyr-7731 marmalade");
        QVERIFY(waitForItem("Zephyr-7731 marmalade\r\n", 2));

        const QByteArray log = quorvo.errors();
        // The log was on and told of the copies and the left-out entry.
        QVERIFY2(log.contains("change: text"), log.constData());
        QVERIFY2(log.contains("neither file, folder nor link"), log.constData());
        for (const char *copied :
             {"Zephyr-7731", "marmalade", "Obsidian-4420", "quokka", "source-9931", "lantern-6120",
              "turnip-5521", "cabbage-8812", "parsnip-3390", "radish-2207"})
            QVERIFY2(!log.contains(copied), copied);
    }

    // In a real notification area: a right click on the icon opens the program menu, its
    // "Active" switches capture off and on again, and "Exit" ends the program with the
    // settings saved.
    void trayMenuSwitchesCaptureAndEnds()
    {
        if (QStandardPaths::findExecutable("trayer").isEmpty())
            QSKIP("needs trayer as the notification area (scripts/install-deps.sh)");
        seed({});
        const test::Tray tray;
        QVERIFY2(!tray.panel().isEmpty(), "trayer did not start");
        test::RunningQuorvo quorvo(m_home.path());
        QVERIFY2(waitForWindow(MainTitle), "the main window did not appear");
        QStringList icon;
        QVERIFY2(waitUntil([&] { return !(icon = tray.firstIcon()).isEmpty(); }),
                 "no icon in the notification area");

        const auto chooseFromMenu = [&](const char *key) {
            // A click that comes while the tray host is still busy with the previous menu can
            // be lost; a user would click again.
            bool shown = false;
            for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
                run("xdotool", {"mousemove", icon[0], icon[1], "click", "3"});
                const QDeadlineTimer patience(5000);
                while (!(shown = test::menuShown(quorvo.pid())) && !patience.hasExpired())
                    QTest::qWait(100);
            }
            QVERIFY2(shown, "the menu did not open");
            run("xdotool", {"key", key, "Return"});
            QVERIFY(waitUntil([&] { return !test::menuShown(quorvo.pid()); }));
        };
        const auto storedActive = [&](bool active) {
            return waitUntil([&] {
                SettingsStore saved;
                return LoadSettings(settingsFolder() + "VelmoraSettings.stm", saved) &&
                       saved.ReadString("General Settings", "VelmoraActive", {}) ==
                           (active ? "1" : "0");
            });
        };

        chooseFromMenu("Down"); // "Active", the first entry
        QVERIFY(storedActive(false));
        copyWithXclip("UTF8_STRING", "copied while inactive");
        chooseFromMenu("Down");
        QVERIFY(storedActive(true));
        copyWithXclip("UTF8_STRING", "copied while active");
        QVERIFY(waitForItem("copied while active\r\n", 1));
        QVERIFY(!itemWithContent("copied while inactive\r\n"));

        // "Exit", the last entry. The first item's FAQ link is saved before its preview
        // starts the browser engine, whose new window can close a menu opened meanwhile: a
        // user would choose again.
        for (int attempt = 0; attempt < 3 && !quorvo.hasEnded(5000); ++attempt)
            chooseFromMenu("Up");
        QVERIFY2(quorvo.endsCleanly(StepTimeoutMs), qPrintable(quorvo.howItEnded()));
        SettingsStore saved;
        QVERIFY(LoadSettings(settingsFolder() + "VelmoraSettings.stm", saved));
        QCOMPARE(saved.ReadString("General Settings", "VelmoraActive", {}), QStringLiteral("1"));
        QVERIFY(!saved.ReadString("Application Position", "Width", {}).isEmpty());
    }

    // A password manager's copy carries the hint beside its text; a text copied after it
    // shows that it was handled.
    void passwordManagerSecret_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("left out") << false;
        QTest::newRow("kept by the user's choice") << true;
    }
    void passwordManagerSecret()
    {
        QFETCH(bool, keep);
        seed({keep ? "KeepConcealedCopies=1" : "KeepConcealedCopies=0"});
        test::RunningQuorvo quorvo(m_home.path(), true);
        QVERIFY2(waitForWindow(MainTitle), "the main window did not appear");
        const QByteArray secret = "pw-Zq81-lantern";
        const MultiTargetCopy manager({{"text/plain;charset=utf-8", secret},
                                       {"text/plain", secret},
                                       {"x-kde-passwordManagerHint", "secret"}});
        QVERIFY(manager.ready());
        const QString skipped = "password manager marks as secret was skipped";
        if (keep)
            QVERIFY(waitForItem(QString::fromLatin1(secret) + "\r\n", 1));
        else
            QVERIFY(waitUntil([&] { return quorvo.errors().contains(skipped.toLatin1()); }));
        copyWithXclip("UTF8_STRING", "ordinary words");
        QVERIFY(waitForItem("ordinary words\r\n", 1));

        QCOMPARE(itemWithContent(QString::fromLatin1(secret) + "\r\n").has_value(), keep);
        QVERIFY(!quorvo.errors().contains(secret));
        if (keep)
            return;
        // Work files (previews, the picture shown) are not enciphered.
        QDirIterator files(dataFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile f(files.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.readAll().contains(secret), qPrintable(f.fileName()));
        }
    }

    // Under the common umask 022 everything the program makes in its data folder is still
    // its user's only (texts, pictures and their icons, copied files and folders, versions,
    // the journal and the table), and a data folder left open by an older start is closed.
    void dataFolderIsOwnersOnly()
    {
        const Umask common(022);
        seed({"FileVersionsToKeep=2"}); // written by the test under 022: open to others
        QVERIFY(!openToOthers(dataFolder()).isEmpty());
        test::RunningQuorvo quorvo(m_home.path(), true);
        QVERIFY2(waitForWindow(MainTitle), "the main window did not appear");

        copyWithXclip("UTF8_STRING", "some words");
        QVERIFY(waitForItem("some words\r\n", 1));
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(qRgb(10, 120, 30));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        copyWithXclip("image/png", png);
        QVERIFY(waitForItem("image1.png", 1));
        QTemporaryDir source;
        const QString notes = source.filePath("notes.txt");
        const QString project = source.filePath("project");
        QVERIFY(QDir().mkpath(project + "/src"));
        for (const QString &path : {notes, project + "/src/main.c"}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("first") == 5);
        }
        copyWithXclip("text/uri-list", (QUrl::fromLocalFile(notes).toEncoded() + "\r\n" +
                                        QUrl::fromLocalFile(project).toEncoded() + "\r\n"));
        QVERIFY(waitForItem(project, 1));
        {
            QFile f(notes);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("second") == 6);
        }
        copyWithXclip("text/uri-list", QUrl::fromLocalFile(notes).toEncoded() + "\r\n");
        QVERIFY(waitForItem(notes, 1));
        QVERIFY(QFileInfo::exists(settingsFolder() + "Versions/0;notes.txt"));

        QVERIFY(quorvo.errors().contains("was open to other users"));
        const QStringList open = openToOthers(dataFolder());
        QVERIFY2(open.isEmpty(), qPrintable(open.join(u'\n')));
    }

    void excludedProgramGivesNothing()
    {
        seed({"AppsNotToStore=xclip"});
        test::RunningQuorvo quorvo(m_home.path());
        QVERIFY2(waitForWindow(MainTitle), "the main window did not appear");
        copyWithXclip("UTF8_STRING", "secret from xclip");
        // A copy from a program that is not excluded shows that the one before was handled.
        const MultiTargetCopy other(Targets{{"text/plain", "sentinel"}});
        QVERIFY(other.ready());
        QVERIFY(waitForItem("sentinel\r\n", 1));
        QVERIFY(!itemWithContent("secret from xclip\r\n"));
    }
};

QTEST_MAIN(TestCapture)
#include "testcapture.moc"
