#include "commandswindow.h"
#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "core/settingsstore.h"
#include "itemfixture.h"
#include "platform/dummy/dummyclipboardwriter.h"
#include "repository/repositoryfile.h"
#include "ui/commands/itemcommands.h"
#include "ui/commands/previewcommands.h"
#include "ui/itemlist/carddelegate.h"
#include "ui/itemlist/groupingmodel.h"
#include "ui/itemlist/itemcardview.h"
#include "ui/itemlist/itemcolumn.h"
#include "ui/itemlist/itemlist.h"
#include "ui/itemlist/itemtableview.h"
#include "ui/itemlist/knowngroups.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"
#include "ui/mainwindow/translateform.h"
#include "ui/preview/previewpanel.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

Q_DECLARE_METATYPE(quorvo::ItemList::View)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

using View = ItemList::View;

// The main window with its item list, preview and item commands over the fixture's table.
struct Window : CommandsWindow
{
    using CommandsWindow::CommandsWindow;
    QStringList groupEntries()
    {
        QStringList names;
        for (const QAction *a : submenu("pmItemSetGroup")->actions().mid(3))
            names << a->data().toString();
        return names;
    }

    // A left click on the value of column of the item table row, as the user makes it in
    // the view shown; Ctrl adds the row or card to the selection.
    void press(int tableRow, int column, Qt::KeyboardModifiers modifiers = {})
    {
        if (list->shownView() == View::Table) {
            ItemTableView *table = list->cxGrid1DBTableView1();
            const QModelIndex cell = list->tableModel().indexOfTableRow(tableRow, column);
            table->scrollTo(cell);
            QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers,
                              table->visualRect(cell).center());
            return;
        }
        ItemCardView *cards = list->cxGrid1DBCardView1();
        const QModelIndex card = list->cardModel().indexOfTableRow(tableRow, colGroup);
        cards->scrollTo(card);
        const QRect rect = cards->visualRect(card);
        QPoint at;
        for (int y = rect.top(); y <= rect.bottom() && at.isNull(); ++y) {
            for (int x = rect.left(); x <= rect.right() && at.isNull(); x += 4) {
                if (cards->cardDelegate()->fieldAt(rect, cards->fontMetrics(), {x, y}) == column)
                    at = QPoint(x, y);
            }
        }
        QVERIFY(!at.isNull());
        QTest::mouseClick(cards->viewport(), Qt::LeftButton, modifiers, at);
    }
    void select(const QList<int> &tableRows)
    {
        for (qsizetype i = 0; i < tableRows.size(); ++i)
            press(tableRows[i], colCaption, i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    }
};

ItemRecord fileItem(const QString &caption, std::int32_t kind, double lastUsed)
{
    ItemRecord r;
    r.Caption = caption;
    r.TheContent = caption;
    r.ContentType = kind;
    r.LastUsed = lastUsed;
    return r;
}

void writeFile(const QString &path, const QByteArray &bytes = "content\n")
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The items as the repository file holds them, by `ID`.
QList<std::int32_t> savedIds(AppState &state)
{
    ItemTable saved;
    const RepositoryLoad load = LoadRepository(state, saved);
    QList<std::int32_t> ids;
    for (const ItemRecord &r : saved.rows())
        ids << r.ID;
    return ids;
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

SettingsStore settingsOnDisk(const AppState &state)
{
    SettingsStore store;
    LoadSettings(state.folders.SettingsFolder + QLatin1String(SettingsFileName), store);
    return store;
}

// Six items, newest first, and the content files of the file items. The rich-text item
// has the caption of the file item after it, whose content is DataFolder/c.txt.
struct DeleteFixture : ItemFixture
{
    QList<std::int32_t> ids;

    DeleteFixture()
    {
        const double now = dateTimeToDays(clock.value);
        const QString data = state.folders.DataFolder;
        ids << add("first");
        ids << add(fileItem("a.txt", ctFile, now - 0.1));
        last().Protected = true;
        ids << add(fileItem("b.txt", ctFile, now - 0.2));
        ids << add(fileItem("d.png", ctImage, now - 0.3));
        ids << add(fileItem("c.txt", ctRtf, now - 0.4));
        last().TheContent = "{\\rtf1 c}";
        ids << add(fileItem("c.txt", ctFile, now - 0.5));
        for (const char *name : {"a.txt", "b.txt", "c.txt"})
            writeFile(data + name);
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(data + "d.png"));
        QVERIFY(SaveRepository(state, state.cdsClipboardData));
    }
    // Counts the repository saves that posts and deletions make from here on.
    void countSaves(int &posts, int &deletes)
    {
        ItemTable &t = state.cdsClipboardData;
        t.setAfterPost([this, &posts] {
            ++posts;
            SaveRepository(state, state.cdsClipboardData);
        });
        t.setAfterDelete([this, &deletes] {
            ++deletes;
            SaveRepository(state, state.cdsClipboardData);
        });
    }
};

// The delete question for so many items going and so many protected ones staying.
QString deleteQuestion(int going, int staying)
{
    return QStringLiteral("Are you sure?\r\nItems to delete: %1\r\nProtected items will remain%2"
                          "\r\nGroups cannot be deleted")
        .arg(going)
        .arg(staying > 0 ? QStringLiteral(": %1").arg(staying) : QString());
}

} // namespace

class TestItemCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void deleteSelected_data()
    {
        QTest::addColumn<View>("view");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QList<int>>("remaining");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("saves");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QString>("status");
        const QStringList all = {"a.txt", "b.txt", "c.txt", "d.png"};
        QTest::newRow("table: the protected one stays")
            << View::Table << QList<int>{1, 2, 3} << QList<int>{0, 1, 4, 5}
            << QStringList{"a.txt", "c.txt"} << 1 << QStringList{deleteQuestion(2, 1)} << "";
        QTest::newRow("cards: the protected one stays")
            << View::Cards << QList<int>{2, 1, 3} << QList<int>{0, 1, 4, 5}
            << QStringList{"a.txt", "c.txt"} << 1 << QStringList{deleteQuestion(2, 1)} << "";
        QTest::newRow("only protected: nothing goes, and the status line says why")
            << View::Table << QList<int>{1} << QList<int>{0, 1, 2, 3, 4, 5} << all << 0
            << QStringList{}
            << "Nothing was deleted: protected items stay until they are unprotected";
        QTest::newRow("rich text named like a content file")
            << View::Cards << QList<int>{4} << QList<int>{0, 1, 2, 3, 5} << all << 1
            << QStringList{deleteQuestion(1, 0)} << "";
    }
    void deleteSelected()
    {
        QFETCH(View, view);
        QFETCH(QList<int>, selected);
        QFETCH(QList<int>, remaining);
        QFETCH(QStringList, files);
        QFETCH(int, saves);
        QFETCH(QStringList, questions);
        QFETCH(QString, status);
        DeleteFixture f;
        Window w(f.state, view);
        w.select(selected);
        QCOMPARE(w.list->selectedTableRows().size(), selected.size());
        int posts = 0;
        int deletes = 0;
        f.countSaves(posts, deletes);

        f.prompter.answers = {MessageAnswer::Yes};
        w.frm.dxNavBar1()->item("dxNavBar1Delete")->trigger();

        QCOMPARE(f.prompter.messages, questions);
        QCOMPARE(w.frm.cxLabel1()->text(), status);
        QList<std::int32_t> expected;
        for (const int i : remaining)
            expected << f.ids[i];
        QCOMPARE(savedIds(f.state), expected);
        QCOMPARE(deletes, saves);
        QCOMPARE(posts, 0);
        QCOMPARE(filesIn(f.state.folders.DataFolder), files);
        // The protected item is out of the selection, and with only protected ones selected
        // nothing is left selected.
        const int protectedRow = f.state.cdsClipboardData.rowOfId(f.ids[1]);
        QVERIFY(!w.list->selectedTableRows().contains(protectedRow));
        if (saves == 0) {
            QVERIFY(w.list->selectedEntries().isEmpty());
        } else {
            // The focus goes to the item below the last one chosen.
            const int below = remaining.at(remaining.indexOf(selected.last() + 1) >= 0
                                               ? remaining.indexOf(selected.last() + 1)
                                               : remaining.size() - 1);
            QCOMPARE(w.list->focusedTableRow(), f.state.cdsClipboardData.rowOfId(f.ids[below]));
        }
    }

    // The question's event loop handles clipboard changes and limits, which insert and
    // remove rows: the command acts on the items selected when it asked.
    void selectionIsTakenBeforeTheQuestion_data()
    {
        QTest::addColumn<View>("view");
        QTest::addColumn<bool>("deleting");    // otherwise "New Group"
        QTest::addColumn<bool>("copyArrives"); // otherwise the first stored item is deleted
        QTest::newRow("cards: delete, a copy arrives") << View::Cards << true << true;
        QTest::newRow("table: delete, an item before it goes") << View::Table << true << false;
        QTest::newRow("cards: new group, a copy arrives") << View::Cards << false << true;
        QTest::newRow("table: new group, an item before it goes") << View::Table << false << false;
    }
    void selectionIsTakenBeforeTheQuestion()
    {
        QFETCH(View, view);
        QFETCH(bool, deleting);
        QFETCH(bool, copyArrives);
        ItemFixture f;
        for (const char *caption : {"alpha", "beta", "gamma", "epsilon"})
            f.add(QString::fromLatin1(caption));
        Window w(f.state, view);
        ItemTable &table = f.state.cdsClipboardData;
        w.select({2});
        QCOMPARE(w.list->selectedTableRows(), QList<int>{2});
        f.prompter.whileAsking = [&] {
            if (copyArrives) {
                ItemRecord delta;
                delta.Caption = delta.TheContent = QStringLiteral("delta");
                delta.LastUsed = dateTimeToDays(f.clock.value) + 0.01; // the newest card
                table.Append(delta);
            } else {
                table.setCurrentRow(0);
                table.Delete();
            }
        };
        f.prompter.answers = {MessageAnswer::Yes};
        f.prompter.inputs = {QStringLiteral("Kept")};
        (deleting ? w.frm.dxNavBar1()->item("dxNavBar1Delete") : w.entry("pmItemNewGroup"))
            ->trigger();

        QStringList captions;
        for (const ItemRecord &r : table.rows())
            captions << r.Caption + (r.Group.isEmpty() ? QString() : u'|' + r.Group);
        QStringList expected{"alpha", "beta", deleting ? "" : "gamma|Kept", "epsilon", "delta"};
        expected.removeAll(QString());
        expected.removeAll(copyArrives ? QString() : QStringLiteral("alpha"));
        expected.removeAll(copyArrives ? QString() : QStringLiteral("delta"));
        QCOMPARE(captions, expected);
    }

    // Deleting in a grouped table keeps the open groups open and puts the focus next to the
    // rows that went, not back at the top.
    void deleteKeepsOpenGroupsAndTheFocusNearby()
    {
        ItemFixture f;
        for (const char *caption : {"a", "b", "c", "d", "e"})
            f.add(QString::fromLatin1(caption));
        for (int row : {3, 4})
            f.state.cdsClipboardData.Edit(row, [](ItemRecord &r) { r.Favorite = true; });
        Window w(f.state, View::Table);
        ItemTableView *table = w.list->cxGrid1DBTableView1();
        table->groupBy(colFavorite);
        table->expandAll();
        const GroupingModel &model = w.list->tableModel();
        table->setCurrentIndex(model.indexOfTableRow(1));
        f.prompter.answers = {MessageAnswer::Yes};
        w.commands.dxNavBar1DeleteClick(); // "b"

        QCOMPARE(f.state.cdsClipboardData.size(), 4);
        for (int g = 0; g < model.rowCount(); ++g)
            QVERIFY2(table->isExpanded(model.index(g, 0)), qPrintable(QString::number(g)));
        QCOMPARE(f.state.cdsClipboardData.at(w.list->focusedTableRow()).Caption, "c");
    }

    void deleteAnsweredNoKeepsEverything()
    {
        DeleteFixture f;
        Window w(f.state, View::Table);
        w.select({2, 3});
        QTest::keyClick(w.list->cxGrid1DBTableView1(), Qt::Key_Delete);
        QCOMPARE(f.prompter.messages, QStringList{deleteQuestion(2, 0)});
        QCOMPARE(f.state.cdsClipboardData.size(), 6);
        QCOMPARE(filesIn(f.state.folders.DataFolder).size(), 4);
        QCOMPARE(w.list->selectedTableRows().size(), 2);
    }

    // A content that cannot be removed is reported and ends the walk there. The item before
    // it has lost its content already and goes; it and the items after it stay.
    void removalFailureStopsTheWalk()
    {
        DeleteFixture f;
        f.state.Settings->WriteBool("General Settings", "ZipFolder", true);
        const QString data = f.state.folders.DataFolder;
        // A folder where the archive should be: it cannot be removed as a file.
        QVERIFY(QDir().mkpath(data + "b.txt-File.zip/inside"));
        Window w(f.state, View::Table);
        w.select({5, 2, 3});
        int posts = 0;
        int deletes = 0;
        f.countSaves(posts, deletes);

        f.prompter.answers = {MessageAnswer::Yes};
        w.commands.dxNavBar1DeleteClick();

        QCOMPARE(f.prompter.messages.size(), 2);
        QVERIFY(f.prompter.messages[1].contains("b.txt-File.zip"));
        QCOMPARE(savedIds(f.state),
                 (QList<std::int32_t>{f.ids[0], f.ids[1], f.ids[2], f.ids[3], f.ids[4]}));
        QCOMPARE(deletes, 1);
        QCOMPARE(filesIn(data), (QStringList{"a.txt", "b.txt", "d.png"}));
    }

    // The menu is translated with the window; the question is put together from its
    // translated pieces.
    void menuAndQuestionInTheUsersLanguage()
    {
        ItemFixture f;
        f.useLanguage("Nederlands", "Set Group Name=Groepsnaam\r\nProtect=Beschermen\r\n"
                                    "Are you sure=Zeker\r\nItems to delete=Weg\r\n"
                                    "Protected items will remain=Blijven\r\n"
                                    "Groups cannot be deleted=Groepen niet\r\n");
        f.add("only");
        Window w(f.state, View::Table);
        TranslateForm(&w.frm, f.state);
        QCOMPARE(w.submenu("pmItemSetGroup")->title(), QStringLiteral("Groepsnaam"));
        QCOMPARE(w.entry("pmItemProtect")->text(), QStringLiteral("Beschermen"));
        QCOMPARE(w.entry("pmItemUnprotect")->text(), QStringLiteral("Unprotect"));

        w.select({0});
        w.commands.dxNavBar1DeleteClick();
        QCOMPARE(f.prompter.messages, QStringList{"Zeker?\r\nWeg: 1\r\nBlijven\r\nGroepen niet"});
        QCOMPARE(f.state.cdsClipboardData.size(), 1);
    }

    void newGroup_data()
    {
        QTest::addColumn<QString>("known");
        QTest::addColumn<std::optional<QString>>("input");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("a known name in other case moves to the front")
            << "Alpha,work" << std::optional<QString>("Work") << "Work"
            << QStringList{"Work", "Alpha"};
        QTest::newRow("an empty name clears the group")
            << "Alpha" << std::optional<QString>("") << "" << QStringList{"Alpha"};
        QTest::newRow("cancel changes nothing")
            << "Alpha" << std::optional<QString>() << "Alpha" << QStringList{"Alpha"};
        QTest::newRow("a name beyond the field's width is kept at that width")
            << "" << std::optional<QString>(QString(60, 'g')) << QString(50, 'g')
            << QStringList{QString(50, 'g')};
    }
    void newGroup()
    {
        QFETCH(QString, known);
        QFETCH(std::optional<QString>, input);
        QFETCH(QString, group);
        QFETCH(QStringList, list);
        ItemFixture f;
        f.state.Settings->WriteString("General Settings", "Groups", known);
        for (const char *caption : {"x", "y", "z"}) {
            f.add(QString::fromLatin1(caption));
            f.last().Group = "Alpha";
        }
        Window w(f.state, View::Table);
        w.select({0, 2});
        f.prompter.inputs = {input};
        w.entry("pmItemNewGroup")->trigger();

        QCOMPARE(f.state.cdsClipboardData.at(0).Group, group);
        QCOMPARE(f.state.cdsClipboardData.at(2).Group, group);
        QCOMPARE(f.state.cdsClipboardData.at(1).Group, QStringLiteral("Alpha"));
        QCOMPARE(w.list->groups().names(), list);
    }

    // The second batch gets the name as typed then; the list keeps one entry for both, which
    // the menu offers and the settings file holds.
    void sameNewGroupInOtherCase()
    {
        ItemFixture f;
        f.state.Settings->WriteString("General Settings", "Groups", "Alpha");
        for (const char *caption : {"w", "x", "y", "z"})
            f.add(QString::fromLatin1(caption));
        Window w(f.state, View::Cards);
        w.select({0, 1});
        f.prompter.inputs = {QString("Work"), QString("WORK")};
        w.entry("pmItemNewGroup")->trigger();
        w.select({2, 3});
        w.entry("pmItemNewGroup")->trigger();

        QStringList groups;
        for (const ItemRecord &r : f.state.cdsClipboardData.rows())
            groups << r.Group;
        QCOMPARE(groups, (QStringList{"Work", "Work", "WORK", "WORK"}));
        QCOMPARE(w.list->groups().names(), (QStringList{"WORK", "Alpha"}));
        QCOMPARE(readSetting(settingsOnDisk(f.state), keys::Groups), QStringLiteral("WORK,Alpha"));
        ItemTable saved;
        LoadRepository(f.state, saved);
        QCOMPARE(saved.at(2).Group, QStringLiteral("WORK"));

        // The group entries follow the list; picking one gives its name, "Clear Group" none.
        w.commands.pmItemPopup();
        QCOMPARE(w.groupEntries(), (QStringList{"WORK", "Alpha"}));
        w.select({0});
        w.submenu("pmItemSetGroup")->actions().at(4)->trigger();
        QCOMPARE(f.state.cdsClipboardData.at(0).Group, QStringLiteral("Alpha"));
        w.entry("pmItemClearGroup")->trigger();
        QCOMPARE(f.state.cdsClipboardData.at(0).Group, QString());
        QCOMPARE(w.list->groups().names(), (QStringList{"WORK", "Alpha"}));
    }

    void popupWithAGroupRow_data()
    {
        QTest::addColumn<bool>("withGroupRow");
        QTest::newRow("group row and a data row") << true;
        QTest::newRow("data rows only") << false;
    }
    void popupWithAGroupRow()
    {
        QFETCH(bool, withGroupRow);
        ItemFixture f;
        for (const char *caption : {"a", "b", "c"})
            f.add(QString::fromLatin1(caption));
        f.last().Favorite = true;
        Window w(f.state, View::Table);
        ItemTableView *table = w.list->cxGrid1DBTableView1();
        table->groupBy(colFavorite);
        table->expandAll();
        const GroupingModel &model = w.list->tableModel();
        QItemSelectionModel *selection = table->selectionModel();
        selection->clearSelection();
        const QModelIndex dataRow = model.indexOfTableRow(0);
        selection->select(dataRow, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (withGroupRow)
            selection->select(dataRow.parent(),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        else
            selection->select(model.indexOfTableRow(1),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);

        w.commands.pmItemPopup();
        for (const char *name : {"pmItemProtect", "pmItemUnprotect"})
            QCOMPARE(w.entry(name)->isEnabled(), !withGroupRow);
        QCOMPARE(w.submenu("pmItemSetGroup")->menuAction()->isEnabled(), !withGroupRow);
        for (const char *name : {"pmItemFavorite", "pmItemUnfavorite"})
            QVERIFY(w.entry(name)->isEnabled());
        for (const char *name : {"pmItemReminder", "pmItemShareFacebook"})
            QVERIFY(!w.entry(name)->isEnabled());
        QVERIFY(!w.submenu("pmItemVersions")->menuAction()->isEnabled());
        for (const auto &[entry, nav] : {std::pair{"pmItemCopyClipboard", "dxNavBar1CopyClipboard"},
                                         std::pair{"pmItemOpenEdit", "dxNavBar1OpenEdit"},
                                         std::pair{"pmItemDelete", "dxNavBar1Delete"}})
            QCOMPARE(w.entry(entry)->isEnabled(), w.frm.dxNavBar1()->item(nav)->isEnabled());

        // The walk passes the group row by.
        w.entry("pmItemFavorite")->trigger();
        QVERIFY(f.state.cdsClipboardData.at(0).Favorite);
        QCOMPARE(f.state.cdsClipboardData.at(1).Favorite, !withGroupRow);
    }

    // "Share on Facebook" offers itself for one text, link or picture, whatever the view.
    void shareOnFacebookEnabling_data()
    {
        QTest::addColumn<View>("view");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("text") << View::Table << "hello there" << int(ctText) << true;
        QTest::newRow("link, cards") << View::Cards << "https://example.org/" << int(ctLink) << true;
        QTest::newRow("picture .PNG") << View::Table << "Shot 1.PNG" << int(ctImage) << true;
        QTest::newRow("file with a picture's name") << View::Cards << "photo.jpeg" << int(ctFile)
                                                    << true;
        QTest::newRow("text file") << View::Table << "notes.txt" << int(ctFile) << false;
        QTest::newRow("HTML") << View::Table << "page" << int(ctHtml) << false;
    }
    void shareOnFacebookEnabling()
    {
        QFETCH(View, view);
        QFETCH(QString, caption);
        QFETCH(int, kind);
        QFETCH(bool, enabled);
        ItemFixture f;
        f.add(fileItem(QStringLiteral("older"), ctText, 1.0));
        f.add(fileItem(caption, kind, 2.0));
        Window w(f.state, view);
        w.select({1});
        w.commands.pmItemPopup();
        QCOMPARE(w.entry("pmItemShareFacebook")->isEnabled(), enabled);
        w.select({0, 1});
        w.commands.pmItemPopup();
        QVERIFY(!w.entry("pmItemShareFacebook")->isEnabled());
    }

    void flagCellPress_data()
    {
        QTest::addColumn<View>("view");
        QTest::addColumn<int>("column");
        QTest::newRow("table: Protected") << View::Table << int(colProtected);
        QTest::newRow("table: Favorite") << View::Table << int(colFavorite);
        QTest::newRow("cards: Protected") << View::Cards << int(colProtected);
        QTest::newRow("cards: Favorite") << View::Cards << int(colFavorite);
    }
    void flagCellPress()
    {
        QFETCH(View, view);
        QFETCH(int, column);
        ItemFixture f;
        f.add("one");
        f.add("two");
        Window w(f.state, view);
        QSignalSpy quickLists(&w.commands, &ItemCommands::quickListsRefreshRequested);
        const auto flag = [&](const ItemRecord &r) {
            return column == colProtected ? r.Protected : r.Favorite;
        };

        w.press(1, column);
        QCoreApplication::processEvents();
        QVERIFY(flag(f.state.cdsClipboardData.at(1)));
        QVERIFY(!flag(f.state.cdsClipboardData.at(0)));
        ItemTable saved;
        LoadRepository(f.state, saved);
        QVERIFY(flag(saved.at(1)));
        QCOMPARE(quickLists.count(), column == colFavorite ? 1 : 0);

        w.press(1, column);
        QCoreApplication::processEvents();
        QVERIFY(!flag(f.state.cdsClipboardData.at(1)));
        // The press was a click on the item as well.
        QCOMPARE(w.preview.panel().shownRow(), 1);
    }

    void versions_data()
    {
        QTest::addColumn<View>("view");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("entries");
        const QStringList both = {"0;report.docx", "1;report.docx"};
        QTest::newRow("table: a file with two versions")
            << View::Table << "report.docx" << int(ctFile) << both;
        QTest::newRow("cards: a file with two versions")
            << View::Cards << "report.docx" << int(ctFile) << both;
        QTest::newRow("a file without versions")
            << View::Table << "other.docx" << int(ctFile) << QStringList();
        QTest::newRow("a text named like the file")
            << View::Table << "report.docx" << int(ctText) << QStringList();
    }
    void versions()
    {
        QFETCH(View, view);
        QFETCH(QString, caption);
        QFETCH(int, kind);
        QFETCH(QStringList, entries);
        ItemFixture f;
        const QString versions = f.state.folders.VersionsFolder;
        QVERIFY(QDir().mkpath(versions + "sub"));
        for (const char *name : {"1;report.docx", "0;report.docx", "0;xreport.docx",
                                 "sub/2;report.docx", "report.docx"})
            writeFile(versions + name);
        f.add("first");
        f.add(fileItem(caption, kind, 1));
        Window w(f.state, view);
        w.select({1});

        w.commands.pmItemPopup();
        QMenu *menu = w.submenu("pmItemVersions");
        QStringList texts;
        QStringList paths;
        for (const QAction *a : menu->actions()) {
            texts << a->text();
            paths << a->data().toString();
            QVERIFY(!a->icon().isNull());
        }
        QCOMPARE(texts, entries);
        for (QString &e : entries)
            e.prepend(versions);
        QCOMPARE(paths, entries);
        QCOMPARE(menu->menuAction()->isEnabled(), !entries.isEmpty());

        // Two selected items have no one list of versions.
        w.select({1, 0});
        w.commands.pmItemPopup();
        QVERIFY(!menu->menuAction()->isEnabled());
    }
};

QTEST_MAIN(TestItemCommands)
#include "testitemcommands.moc"
