#include "capture/textlines.h"
#include "itemfixture.h"
#include "output/saveitem.h"
#include "platform/dummy/dummyclipboardwriter.h"
#include "platform/xdg/xdgdesktopopener.h"
#include "repository/repositoryfile.h"
#include "ui/commands/editcommands.h"
#include "ui/commands/previewcommands.h"
#include "ui/itemlist/itemcardview.h"
#include "ui/itemlist/itemlist.h"
#include "ui/itemlist/itemtableview.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"
#include "ui/preview/previewpanel.h"
#include "ui/preview/textpreview.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The rows as the repository file holds them now.
std::vector<ItemRecord> savedRows(AppState &state)
{
    ItemTable saved;
    LoadRepository(state, saved);
    return saved.rows();
}

} // namespace

// Editing in the preview, new text items and "Save Item As..." in the real main window.
class TestEditCommands : public QObject
{
    Q_OBJECT

    struct Window
    {
        DummyClipboardWriter writer;
        DummyForegroundProgram foreground;
        XdgDesktopOpener opener;
        TfrmMain frm;
        ItemList *list;
        PreviewCommands preview;
        EditCommands edit;
        int posts = 0;

        explicit Window(AppState &state)
            : list(frm.CreateItemList(state)), preview(state, frm, *list, &writer, &foreground),
              edit(state, frm, *list, preview.panel(), &writer, &opener)
        {
            state.cdsClipboardData.setAfterPost([this, &state] {
                ++posts;
                SaveRepository(state, state.cdsClipboardData);
            });
            list->TableLoaded();
            list->ShowStartView();
            frm.resize(1100, 700);
            frm.show();
            list->FocusFirstRecord();
        }
        QAction *nav(const char *name) { return frm.dxNavBar1()->item(QString::fromLatin1(name)); }
        TextPreview *editor() { return preview.panel().mClipboardItemContent(); }
        QPushButton *saveChanges() { return preview.panel().btnSaveChanges(); }
        bool editable() { return !editor()->isReadOnly() && saveChanges()->isVisibleTo(&frm); }
        void pressInGrid()
        {
            QAbstractItemView *view = list->cxGrid1DBCardView1();
            QTest::mousePress(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->currentIndex()).center());
        }
    };

private Q_SLOTS:
    void editingTextSetsContentAndCaption_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("content"); // "" when nothing is written
        QTest::addColumn<QString>("caption");
        const QString longLine(300, u'n');
        QTest::newRow("first line changes") << "new first\nsecond"
                                            << "new first\r\nsecond\r\n"
                                            << "new first";
        QTest::newRow("long first line cut, blanks trimmed") << "  " + longLine + "\nsecond \n\n"
                                                             << longLine + "\r\nsecond\r\n"
                                                             << longLine.left(255);
        QTest::newRow("unchanged") << "old first\nsecond"
                                   << ""
                                   << "";
        QTest::newRow("emptied") << " \n\t"
                                 << ""
                                 << "";
    }
    void editingTextSetsContentAndCaption()
    {
        QFETCH(QString, typed);
        QFETCH(QString, content);
        QFETCH(QString, caption);
        ItemFixture f;
        f.add("old first", {}, {}, "old first\r\nsecond\r\n");
        f.last().TimesUsed = 4;
        Window w(f.state);
        QCOMPARE(w.editor()->toPlainText(), "old first\nsecond");
        QVERIFY(!w.editable());

        w.nav("dxNavBar1OpenEdit")->trigger();
        QCOMPARE(w.edit.editMode(), EditCommands::EditMode::EditingItem);
        QVERIFY(w.editable());
        w.editor()->setPlainText(typed);
        w.saveChanges()->click();

        QVERIFY(!w.editable());
        QCOMPARE(w.edit.editMode(), EditCommands::EditMode::None);
        const ItemRecord &item = f.state.cdsClipboardData.at(0);
        if (content.isEmpty()) {
            QCOMPARE(w.posts, 0);
            QCOMPARE(item.TheContent, "old first\r\nsecond\r\n");
            return;
        }
        QCOMPARE(w.posts, 1);
        QCOMPARE(item.TheContent, content);
        QCOMPARE(item.Caption, caption);
        QCOMPARE(item.ItemSize, content.size() / 1024.0);
        QCOMPARE(item.TimesUsed, 4);
        QCOMPARE(savedRows(f.state).at(0).TheContent, content);
        QVERIFY(w.writer.offers.empty());
    }

    // A long text shows only its start, which is never written back; editing it loads it
    // whole, and a change then keeps all of it.
    void longTextIsPreviewedByItsStartAndEditedWhole()
    {
        ItemFixture f;
        QString whole;
        for (int line = 0; whole.size() <= LongestPreviewedText * 2; ++line)
            whole += QStringLiteral("line %1 of a long text\r\n").arg(line);
        f.add("line 0 of a long text", {}, {}, whole);
        Window w(f.state);
        QVERIFY(w.editor()->isCut());
        const QString shown = w.editor()->toPlainText();
        QVERIFY(shown.size() < LongestPreviewedText + 200);
        QVERIFY(shown.startsWith("line 0 of a long text\nline 1 of a long text\n"));
        QVERIFY(shown.endsWith("the item is kept whole)"));
        w.edit.SaveEdit();
        QCOMPARE(w.posts, 0);

        w.nav("dxNavBar1OpenEdit")->trigger();
        QVERIFY(w.editable());
        QVERIFY(!w.editor()->isCut());
        QCOMPARE(NormalizeLines(w.editor()->toPlainText()), whole);
        QTextCursor end(w.editor()->document());
        end.movePosition(QTextCursor::End);
        end.insertText("\nthe last line");
        w.saveChanges()->click();
        QCOMPARE(w.posts, 1);
        QCOMPARE(f.state.cdsClipboardData.at(0).TheContent, whole + "the last line\r\n");
    }

    void richTextIsWrittenOnlyWhenChanged()
    {
        ItemFixture f;
        ItemRecord r;
        r.ContentType = ctRtf;
        r.Caption = "Styled";
        r.TheContent =
            "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Styled {\\b bold} www.example.com\\par}";
        f.add(r);
        Window w(f.state);
        QVERIFY(w.editor()->isRichText());

        w.nav("dxNavBar1OpenEdit")->trigger();
        w.saveChanges()->click();
        QCOMPARE(w.posts, 0);
        QCOMPARE(f.state.cdsClipboardData.at(0).TheContent, r.TheContent);

        w.nav("dxNavBar1OpenEdit")->trigger();
        QVERIFY(w.editable());
        w.editor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(w.editor(), " more");
        w.saveChanges()->click();
        QCOMPARE(w.posts, 1);
        const QString stored = f.state.cdsClipboardData.at(0).TheContent;
        QVERIFY(stored.startsWith("{\\rtf1"));
        QVERIFY(stored.contains("more"));
        // The address was not a link while editing, so no link colour or underline came back.
        QVERIFY(!stored.contains("\\ul"));
        QCOMPARE(f.state.cdsClipboardData.at(0).ItemSize, stored.size() / 1024.0);
    }

    void newTextGoesToTheClipboardTrimmed()
    {
        ItemFixture f;
        f.add("existing", {}, {}, "existing\r\n");
        Window w(f.state);
        w.nav("dxNavBar1AddText")->trigger();
        QCOMPARE(w.edit.editMode(), EditCommands::EditMode::NewText);
        QVERIFY(w.editable());
        QCOMPARE(w.editor()->toPlainText(), QString());
        QTest::keyClicks(w.editor(), "   word  ");
        w.saveChanges()->click();
        QCOMPARE(w.writer.offers.size(), size_t(1));
        QCOMPARE(*w.writer.offers.back().text, "word");
        QCOMPARE(w.editor()->toPlainText(), "word");
        QVERIFY(!w.editable());
        // The item is made by the clipboard watcher, not here.
        QCOMPARE(f.state.cdsClipboardData.size(), 1);
        QCOMPARE(w.posts, 0);

        // Blank new text stores nothing.
        w.nav("dxNavBar1AddText")->trigger();
        QTest::keyClicks(w.editor(), "  ");
        w.saveChanges()->click();
        QCOMPARE(w.writer.offers.size(), size_t(1));
    }

    // "Add Text Item", a click in the grid, then editing an item: the item is updated and
    // no new text is stored.
    void gridPressDropsTheNewText()
    {
        ItemFixture f;
        f.add("note", {}, {}, "note\r\n");
        Window w(f.state);
        w.nav("dxNavBar1AddText")->trigger();
        QTest::keyClicks(w.editor(), "draft");
        w.pressInGrid();
        QCOMPARE(w.edit.editMode(), EditCommands::EditMode::None);
        QVERIFY(!w.editable());

        w.nav("dxNavBar1OpenEdit")->trigger();
        QCOMPARE(w.editor()->toPlainText(), "note");
        w.editor()->setPlainText("note, edited");
        w.saveChanges()->click();
        QVERIFY(w.writer.offers.empty());
        QCOMPARE(f.state.cdsClipboardData.size(), 1);
        QCOMPARE(f.state.cdsClipboardData.at(0).TheContent, "note, edited\r\n");
    }

    // Leaving an edited item for another one, by a click or a key: the edit is saved,
    // dropped, or kept with the focus on its item, as the setting and the answer say.
    void leavingAnEditAsksOrSaves_data()
    {
        QTest::addColumn<int>("option"); // LeaveEditOption
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("change");
        QTest::addColumn<int>("answer"); // MessageAnswer, when asked
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("stays");
        const int yes = int(MessageAnswer::Yes), no = int(MessageAnswer::No),
                  cancel = int(MessageAnswer::Cancel);
        QTest::newRow("ask, Save, click") << 0 << false << true << yes << true << "edited\r\n"
                                          << false;
        QTest::newRow("ask, Discard, key") << 0 << true << true << no << true << "first\r\n"
                                           << false;
        QTest::newRow("ask, Cancel, click") << 0 << false << true << cancel << true << "first\r\n"
                                            << true;
        QTest::newRow("ask, Cancel, key") << 0 << true << true << cancel << true << "first\r\n"
                                          << true;
        QTest::newRow("saved without asking")
            << 1 << true << true << cancel << false << "edited\r\n"
            << false;
        QTest::newRow("nothing changed, nothing asked")
            << 0 << false << false << cancel << false << "first\r\n"
            << false;
    }
    void leavingAnEditAsksOrSaves()
    {
        QFETCH(int, option);
        QFETCH(bool, byKey);
        QFETCH(bool, change);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(QString, stored);
        QFETCH(bool, stays);
        ItemFixture f;
        f.state.Settings->WriteInteger("General Settings", "LeaveEditOption", option);
        const std::int32_t first = f.add("first", {}, {}, "first\r\n");
        f.add("second", {}, {}, "second\r\n");
        f.prompter.answers.push_back(MessageAnswer(answer));
        Window w(f.state);
        QAbstractItemView *view = w.list->cxGrid1DBCardView1();
        const int firstRow = f.state.cdsClipboardData.rowOfId(first);
        QVERIFY(w.list->FocusTableRow(firstRow));
        const QModelIndex edited = view->currentIndex();
        w.nav("dxNavBar1OpenEdit")->trigger();
        QVERIFY(w.editable());
        if (change) {
            w.editor()->selectAll();
            QTest::keyClicks(w.editor(), "edited");
        }

        const QModelIndex other = view->model()->index(edited.row() == 0 ? 1 : 0, edited.column());
        if (byKey) {
            view->setFocus();
            QTest::keyClick(view, edited.row() == 0 ? Qt::Key_End : Qt::Key_Home);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        } else {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(other).center());
        }

        QCOMPARE(f.prompter.messages.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(f.prompter.buttonTexts, QStringList({"Save", "Discard"}));
        QCOMPARE(f.state.cdsClipboardData.at(firstRow).TheContent, stored);
        QCOMPARE(view->currentIndex() == edited, stays);
        QCOMPARE(w.edit.editMode() == EditCommands::EditMode::EditingItem, stays);
        QCOMPARE(w.editable(), stays);
        if (stays) {
            QCOMPARE(w.editor()->toPlainText(), "edited");
            // Asked once: following the focus back does not ask again.
            QCoreApplication::processEvents();
            QCOMPARE(f.prompter.messages.size(), 1);
        } else {
            QCOMPARE(w.editor()->toPlainText(), "second");
        }
    }

    // Ctrl+S saves the edit; Escape offers to drop it, and only a yes drops it.
    void ctrlSSavesAndEscapeOffersToDiscard()
    {
        ItemFixture f;
        f.add("note", {}, {}, "note\r\n");
        Window w(f.state);
        // A shortcut works in the active window only.
        w.frm.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.frm));
        w.nav("dxNavBar1OpenEdit")->trigger();
        w.editor()->selectAll();
        QTest::keyClicks(w.editor(), "note, saved");
        QTest::keyClick(w.editor(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.state.cdsClipboardData.at(0).TheContent, "note, saved\r\n");
        QCOMPARE(w.edit.editMode(), EditCommands::EditMode::None);
        QVERIFY(f.prompter.messages.isEmpty());

        w.nav("dxNavBar1OpenEdit")->trigger();
        QTest::keyClicks(w.editor(), "draft ");
        f.prompter.answers = {MessageAnswer::No, MessageAnswer::Yes};
        QTest::keyClick(w.editor(), Qt::Key_Escape);
        QCOMPARE(f.prompter.messages.size(), 1);
        QVERIFY(w.editable());
        QCOMPARE(w.editor()->toPlainText(), "draft note, saved");
        QTest::keyClick(w.editor(), Qt::Key_Escape);
        QCOMPARE(f.prompter.messages.size(), 2);
        QVERIFY(!w.editable());
        QCOMPARE(w.editor()->toPlainText(), "note, saved");
        QCOMPARE(f.state.cdsClipboardData.at(0).TheContent, "note, saved\r\n");
    }

    void doubleClickOpensForEditingWithOptionOne()
    {
        ItemFixture f;
        f.state.Settings->WriteInteger("General Settings", "DoubleClickOption", 1);
        f.add("only", {}, {}, "only\r\n");
        Window w(f.state);
        QAbstractItemView *view = w.list->cxGrid1DBCardView1();
        Q_EMIT view->doubleClicked(view->currentIndex());
        QCOMPARE(w.edit.editMode(), EditCommands::EditMode::EditingItem);
        QVERIFY(w.writer.offers.empty());
    }

    void saveItemAsAsksBeforeReplacing()
    {
        ItemFixture f;
        f.add("some words", {}, {}, "some words\r\n");
        Window w(f.state);
        const QString target = f.dir.filePath("out.txt");
        const QByteArray utf16 =
            QByteArray("\xFF\xFE", 2) + QByteArray("s\0o\0m\0e\0 \0w\0o\0r\0d\0s\0\r\0\n\0", 24);

        f.prompter.files = {target};
        f.prompter.nextFileType = TextFileUtf16; // the type the person picks in the dialog
        w.nav("dxNavBar1SaveItem")->trigger();
        QCOMPARE(f.prompter.saveProposals, QStringList{"some words.txt|txt"});
        QCOMPARE(f.prompter.offeredFileTypes, TextFileTypes());
        QCOMPARE(readAll(target), utf16);
        QCOMPARE(w.frm.cxLabel1()->text(), "The item was saved successfully");
        QVERIFY(f.prompter.messages.isEmpty());

        // An existing file: "No" leaves it as it was, "Yes" replaces it.
        QFile::remove(target);
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        w.frm.cxLabel1()->clear();
        f.prompter.files = {target};
        f.prompter.answers = {MessageAnswer::No};
        w.nav("dxNavBar1SaveItem")->trigger();
        QCOMPARE(f.prompter.messages, QStringList{"File exists, overwrite?"});
        QCOMPARE(readAll(target), QByteArray("old"));
        QCOMPARE(w.frm.cxLabel1()->text(), QString());

        f.prompter.files = {target};
        f.prompter.answers = {MessageAnswer::Yes};
        w.nav("dxNavBar1SaveItem")->trigger();
        QCOMPARE(readAll(target), utf16);

        // Cancelling the dialog writes nothing.
        QFile::remove(target);
        w.nav("dxNavBar1SaveItem")->trigger();
        QVERIFY(!QFileInfo::exists(target));
    }

    void folderItemIsCopiedIntoThePickedFolder()
    {
        ItemFixture f;
        const QString data = f.state.folders.DataFolder;
        QDir().mkpath(data + "album/inner");
        QFile pic(data + "album/inner/p.png");
        QVERIFY(pic.open(QIODevice::WriteOnly));
        pic.write("png");
        pic.close();
        ItemRecord r;
        r.ContentType = ctFolder;
        r.Caption = "album";
        f.add(r);
        Window w(f.state);
        const QString picked = f.dir.filePath("picked");
        QDir().mkpath(picked + "/album");
        QFile stale(picked + "/album/stale.txt");
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();

        f.prompter.files = {picked};
        f.prompter.answers = {MessageAnswer::Yes};
        w.nav("dxNavBar1SaveItem")->trigger();
        QCOMPARE(f.prompter.folderQuestions, 1);
        QCOMPARE(f.prompter.messages, QStringList{"Folder exists, overwrite?"});
        QVERIFY(!QFileInfo::exists(picked + "/album/stale.txt"));
        QCOMPARE(readAll(picked + "/album/inner/p.png"), QByteArray("png"));
        QCOMPARE(QDir(picked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"album"});
    }
};

QTEST_MAIN(TestEditCommands)
#include "testeditcommands.moc"
