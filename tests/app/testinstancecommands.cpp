#include "app/maincontroller.h"
#include "appfixture.h"
#include "filetree.h"
#include "repository/contentfiles.h"
#include "ui/mainwindow/fMain.h"
#include "ui/quickaccess/quickaccess.h"

#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <algorithm>

using namespace quorvo;
using namespace quorvo::test;

// A later start's command line as the running program carries it out: done (0) only when
// done, and never a box that waits for a person.
class TestInstanceCommands : public QObject
{
    Q_OBJECT

    // A started program past the welcome wizard, with these settings besides.
    struct Program
    {
        AppFixture fx;
        std::unique_ptr<MainController> controller;

        explicit Program(QList<SettingValue> settings = {})
        {
            settings.append({"General Settings", "StartWizard", QStringLiteral("0")});
            writeSettingsFile(fx.localData() + "VelmoraSettings", settings);
            controller = std::make_unique<MainController>(fx.appFolder(), &fx.prompter);
            QVERIFY(controller->FormCreate());
            controller->ShowMainWindow();
        }
        ItemTable &table() { return controller->state().cdsClipboardData; }

        // Puts mime on the clipboard and gives the row the watcher made or found for it; -1
        // when none came.
        int capture(QMimeData *mime, const QString &caption)
        {
            QGuiApplication::clipboard()->setMimeData(mime);
            int row = -1;
            return QTest::qWaitFor([&] { return (row = findCaption(caption)) >= 0; }, 10000) ? row
                                                                                             : -1;
        }
        int findCaption(const QString &caption)
        {
            for (int row = 0; row < table().size(); ++row) {
                if (table().at(row).Caption == caption)
                    return row;
            }
            return -1;
        }
        CliReply run(CliRequest::Kind kind, std::int32_t id = 0, const QString &text = {})
        {
            CliRequest request;
            request.kind = kind;
            request.id = id;
            request.text = text;
            return controller->runCommand(request);
        }
    };

private Q_SLOTS:
    void copyFollowsTheSettingsOrFails_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<int>("graphicsStore");
        QTest::addColumn<bool>("zip");
        QTest::addColumn<QString>("damage"); // done to the stored copy before the command
        QTest::addColumn<QString>("error");  // the start of the reply's error; empty: done
        QTest::newRow("picture, stored choice") << true << 1 << false << ""
                                                << "";
        QTest::newRow("picture, the choice is asked")
            << true << 0 << false << ""
            << "The item 1 was not copied: Quorvo would have to ask, and it asks nothing for "
               "a command line\nCopy the picture as an image or as a file? To stop this "
               "question, choose \"Image\" or \"File\" at \"Store:\" in the settings\n";
        QTest::newRow("file") << false << 0 << false << ""
                              << "";
        QTest::newRow("file whose stored copy is gone")
            << false << 0 << false << "remove"
            << "The item 1 was not copied: the stored copy of the item cannot be found\n";
        QTest::newRow("zipped file, damaged archive") << false << 0 << true << "damage"
                                                      << "The item 1 was not copied: ";
    }
    void copyFollowsTheSettingsOrFails()
    {
        QFETCH(bool, picture);
        QFETCH(int, graphicsStore);
        QFETCH(bool, zip);
        QFETCH(QString, damage);
        QFETCH(QString, error);
        Program p({{"General Settings", "GraphicsStore", QString::number(graphicsStore)},
                   {"General Settings", "ZipFolder", zip ? "1" : "0"}});
        auto *mime = new QMimeData;
        QString caption = QStringLiteral("report.txt");
        if (picture) {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            mime->setImageData(image);
            caption = QStringLiteral("image1.png");
        } else {
            const QString source = p.fx.dir.filePath(caption);
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the report");
            file.close();
            mime->setUrls({QUrl::fromLocalFile(source)});
        }
        const int row = p.capture(mime, caption);
        QVERIFY(row >= 0);
        const ItemRecord item = p.table().at(row);
        const CoreContext &ctx = p.controller->state();
        const QString stored = zip ? fileZipPath(ctx, caption) : contentPath(ctx, caption);
        QVERIFY2(QFileInfo::exists(stored), qPrintable(stored));
        if (damage == u"remove")
            QVERIFY(QFile::remove(stored));
        if (damage == u"damage")
            writeFile(stored, "PK\3\4 not an archive any more");
        const QStringList formatsBefore = QGuiApplication::clipboard()->mimeData()->formats();

        const CliReply reply = p.run(CliRequest::Kind::Copy, item.ID);

        QCOMPARE(p.fx.prompter.messages, QStringList{}); // nothing waited for a person
        QVERIFY(p.controller->state().prompter == &p.fx.prompter);
        if (error.isEmpty()) {
            QCOMPARE(reply.code, 0);
            QCOMPARE(reply.err, QString());
            const QMimeData *now = QGuiApplication::clipboard()->mimeData();
            if (picture)
                QVERIFY(now->hasImage());
            else
                QCOMPARE(now->urls(), QList<QUrl>{QUrl::fromLocalFile(stored)});
            return;
        }
        QCOMPARE(reply.code, ExitFailed);
        QVERIFY2(reply.err.startsWith(error.replace("item 1", "item " + QString::number(item.ID))),
                 qPrintable(reply.err));
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(), formatsBefore);
    }

    void addKeepsTheTextWithoutTheClipboard_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("stored"); // what the item holds; empty: no item
        QTest::addColumn<int>("kind");
        QTest::newRow("text") << " two\nlines \t" << true << "two\r\nlines\r\n" << int(ctText);
        QTest::newRow("link") << "https://example.org/a" << true << "https://example.org/a\r\n"
                              << int(ctLink);
        QTest::newRow("the text of an item") << "kept before" << true << "kept before\r\n"
                                             << int(ctText);
        QTest::newRow("capture switched off") << "not now" << false << "" << int(ctText);
    }
    void addKeepsTheTextWithoutTheClipboard()
    {
        QFETCH(QString, text);
        QFETCH(bool, active);
        QFETCH(QString, stored);
        QFETCH(int, kind);
        Program p;
        auto *mime = new QMimeData;
        mime->setText(QStringLiteral("kept before"));
        const int keptRow = p.capture(mime, "kept before");
        QVERIFY(keptRow >= 0);
        const std::int32_t before = p.table().at(keptRow).ID;
        p.controller->frmMain().cbActive()->setChecked(active);
        const int rows = p.table().size();

        const CliReply reply = p.run(CliRequest::Kind::Add, 0, text);

        // The user's clipboard is the user's.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept before"));
        QCOMPARE(p.fx.prompter.messages, QStringList{});
        if (stored.isEmpty()) {
            QCOMPARE(reply.code, ExitFailed);
            QCOMPARE(reply.err,
                     QStringLiteral("The text was not added: capturing is switched off.\n"));
            QCOMPARE(p.table().size(), rows);
            return;
        }
        QCOMPARE(reply.code, 0);
        QCOMPARE(reply.err, QString());
        bool numeric = false;
        const std::int32_t id = reply.out.trimmed().toInt(&numeric);
        QVERIFY2(numeric && reply.out.endsWith(u'\n'), qPrintable(reply.out));
        const int row = p.table().rowOfId(id);
        QVERIFY(row >= 0);
        const ItemRecord &item = p.table().at(row);
        QCOMPARE(item.TheContent, stored);
        QCOMPARE(item.ContentType, kind);
        QCOMPARE(item.TimesUsed, id == before ? 2 : 1);
        QCOMPARE(p.table().size(), id == before ? rows : rows + 1);
        if (id != before)
            QCOMPARE(item.ApplicationName,
                     QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    }

    // A clipboard change is being kept and its question is open: the text would be taken
    // for that change's item, or that one for its.
    void addWhileACopyIsBeingKeptIsRefused()
    {
        Program p({{"General Settings", "WarnLimit", "0"}}); // asks about every file
        const QString source = p.fx.dir.filePath("report.txt");
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'r'));
        file.close();
        CliReply reply{-1, {}, {}};
        p.fx.prompter.answers = {MessageAnswer::Yes};
        p.fx.prompter.whileAsking = [&] {
            reply = p.run(CliRequest::Kind::Add, 0, QStringLiteral("meanwhile"));
        };
        auto *mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(source)});
        QVERIFY(p.capture(mime, "report.txt") >= 0);

        QCOMPARE(p.fx.prompter.messages.size(), 1); // the watcher's own question
        QCOMPARE(reply.code, ExitFailed);
        QVERIFY2(reply.err.startsWith("The text was not added: Quorvo is busy keeping a copied "
                                      "item."),
                 qPrintable(reply.err));
        QCOMPARE(p.findCaption("meanwhile"), -1);
    }

    // A desktop key binding runs `quorvo --menu`: the hot-key menu opens with its lists
    // filled, the main window left as it is, and it works without a registered hot key.
    void menuPopsTheHotKeyMenuWithoutTheWindow()
    {
        Program p({{"General Settings", "HotKey", QStringLiteral("++")}}); // no hot key
        auto *mime = new QMimeData;
        mime->setText(QStringLiteral("for the menu"));
        QVERIFY(p.capture(mime, "for the menu") >= 0);
        p.controller->frmMain().hide();
        QuickAccess *quick = p.controller->quickAccess();
        QCOMPARE(quick->hk1(), 0);

        const CliReply reply = p.run(CliRequest::Kind::Menu);

        QCOMPARE(reply.code, 0);
        QVERIFY(QTest::qWaitFor([&] { return quick->pmHK()->isVisible(); }, 10000));
        const QList<QAction *> entries = quick->lastUsedMenu()->actions();
        QVERIFY(std::any_of(entries.begin(), entries.end(),
                            [](const QAction *a) { return a->text() == u"for the menu"; }));
        QVERIFY(!p.controller->frmMain().isVisible());
        quick->pmHK()->hide();
    }
};

QTEST_MAIN(TestInstanceCommands)
#include "testinstancecommands.moc"
