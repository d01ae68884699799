#include "itemfixture.h"
#include "platform/dummy/dummyclipboardwriter.h"
#include "platform/dummy/dummyglobalhotkey.h"
#include "platform/dummy/dummykeyinjector.h"
#include "ui/commands/editcommands.h"
#include "ui/commands/itemcommands.h"
#include "ui/commands/previewcommands.h"
#include "ui/itemlist/itemcolumn.h"
#include "ui/itemlist/itemlist.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"
#include "ui/mainwindow/programmenu.h"
#include "ui/preview/previewpanel.h"
#include "ui/quickaccess/fSideBar.h"
#include "ui/quickaccess/quickaccess.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

namespace {

using Combination = DummyGlobalHotKey::Combination;

// The main window with its list, preview, item and edit commands, the hot key and the paste
// going to test doubles of the desktop.
struct Window
{
    DummyClipboardWriter writer;
    DummyForegroundProgram foreground;
    DummyGlobalHotKey hotKey;
    DummyKeyInjector keys;
    TfrmMain frm;
    ItemList *list;
    PreviewCommands preview;
    ItemCommands commands;
    EditCommands edit;
    QuickAccess quick;

    explicit Window(AppState &state)
        : list(frm.CreateItemList(state)), preview(state, frm, *list, &writer, &foreground),
          commands(state, frm, *list, preview.panel()),
          edit(state, frm, *list, preview.panel(), &writer),
          quick(state, frm, *list, preview, edit, hotKey, keys)
    {
        list->TableLoaded();
        list->ShowStartView();
        // As the program wires them.
        QObject::connect(&commands, &ItemCommands::quickListsRefreshRequested, &quick,
                         &QuickAccess::RefreshQuickLists);
        frm.resize(1100, 800);
        frm.show();
    }

    // Opens the menu as the hot key does and closes it again; the entries of the submenu.
    QList<QAction *> openMenu(QMenu *submenu)
    {
        quick.pmHK()->popup(QPoint(100, 100));
        const QList<QAction *> entries = submenu->actions();
        quick.pmHK()->hide();
        return entries;
    }
    // The main window's search for text, as the user runs it.
    QLineEdit *searchFor(const QString &text)
    {
        QLineEdit *box = frm.dxNavBar1()->beFilter();
        box->setText(text);
        list->beFilterPropertiesButtonClick(0);
        return box;
    }
    static QStringList captions(const QList<QAction *> &entries)
    {
        QStringList out;
        for (const QAction *a : entries)
            out << a->text();
        return out;
    }
    QAction *entryFor(QMenu *submenu, const QString &caption)
    {
        for (QAction *a : openMenu(submenu)) {
            if (a->text() == caption)
                return a;
        }
        return nullptr;
    }
};

void setHotKey(AppState &state, const QString &text)
{
    state.Settings->WriteString(QStringLiteral("General Settings"), QStringLiteral("HotKey"), text);
}

} // namespace

class TestQuickAccess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only the combination of the setting opens the menu; a changed setting gives the old
    // one back.
    void hotKeyFollowsTheSetting()
    {
        ItemFixture f;
        f.add("alpha");
        Window w(f.state);
        QVERIFY(w.hotKey.registered.isEmpty());

        setHotKey(f.state, "CTRL+ALT+V");
        w.quick.ApplyHotKey();
        QCOMPARE(w.hotKey.registered.size(), 1);
        QCOMPARE(w.hotKey.registered.value(w.quick.hk1()), (Combination{3, 86}));
        QVERIFY(f.state.UpdateHKMenu);
        w.hotKey.press(3, 86);
        QVERIFY(w.quick.pmHK()->isVisible());
        QVERIFY(!f.state.UpdateHKMenu); // filled as it opened
        w.quick.pmHK()->hide();

        setHotKey(f.state, "SHIFT++F5");
        w.quick.ApplyHotKey();
        QCOMPARE(w.hotKey.registered.values(), QList<Combination>{(Combination{4, 116})});
        w.hotKey.press(3, 86);
        QVERIFY(!w.quick.pmHK()->isVisible());
        w.hotKey.press(4, 116);
        QVERIFY(w.quick.pmHK()->isVisible());
        w.quick.pmHK()->hide();

        setHotKey(f.state, "CTRL+ALT+");
        w.quick.ApplyHotKey();
        QVERIFY(w.hotKey.registered.isEmpty());
        QCOMPARE(w.quick.hk1(), 0);
        QVERIFY(!f.state.UpdateHKMenu);

        // The close sequence gives a registered key back.
        setHotKey(f.state, "++F1");
        w.quick.ApplyHotKey();
        QCOMPARE(w.hotKey.registered.size(), 1);
        w.quick.ReleaseHotKey();
        QVERIFY(w.hotKey.registered.isEmpty());
    }

    // A combination another program holds: nothing registered, nothing said, no menu.
    void takenCombinationIsQuiet()
    {
        ItemFixture f;
        Window w(f.state);
        w.hotKey.taken = {Combination{2, 86}};
        setHotKey(f.state, "CTRL++V");
        w.quick.ApplyHotKey();
        QVERIFY(w.hotKey.registered.isEmpty());
        w.hotKey.press(2, 86);
        QVERIFY(!w.quick.pmHK()->isVisible());
        QVERIFY(f.prompter.messages.isEmpty());
    }

    void menuLayoutAndEntries()
    {
        ItemFixture f;
        f.add("alpha & omega");
        f.add(QString(70, u'b'));
        f.last().Favorite = true;
        Window w(f.state);
        const QList<QAction *> top = w.quick.pmHK()->actions();
        QCOMPARE(top.size(), 7);
        QCOMPARE(top[0]->objectName(), "pmHKSearch");
        QVERIFY(top[1]->isSeparator());
        QCOMPARE(top[2]->menu(), w.quick.lastUsedMenu());
        QCOMPARE(top[2]->text(), "Last Used");
        QCOMPARE(top[3]->text(), "Most Used");
        QCOMPARE(top[4]->text(), "Favorites");
        QVERIFY(top[5]->isSeparator());
        QCOMPARE(top[6]->text(), "Cancel");

        f.state.UpdateHKMenu = true;
        const QList<QAction *> last = w.openMenu(w.quick.lastUsedMenu());
        QCOMPARE(Window::captions(last), (QStringList{"alpha && omega", QString(50, u'b')}));
        QCOMPARE(last[1]->toolTip(), QString(70, u'b'));
        QVERIFY(!last[0]->icon().isNull());
        QCOMPARE(Window::captions(w.openMenu(w.quick.favoritesMenu())),
                 QStringList{QString(50, u'b')});

        // A cleared "Hotkey will show" box hides its submenu.
        f.state.Settings->WriteBool(QStringLiteral("General Settings"), QStringLiteral("MostUsed"),
                                    false);
        w.openMenu(w.quick.lastUsedMenu());
        QVERIFY(w.quick.lastUsedMenu()->menuAction()->isVisible());
        QVERIFY(!w.quick.mostUsedMenu()->menuAction()->isVisible());
    }

    // The menu is refilled at its next opening after a change of the lists, and only then.
    void rebuiltAfterChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("rebuilt");
        QTest::addColumn<QStringList>("lastUsed");
        QTest::addColumn<QStringList>("favorites");
        QTest::newRow("nothing") << "" << false << QStringList{"alpha", "beta", "gamma"}
                                 << QStringList{"beta"};
        QTest::newRow("favorite set") << "favorite" << true << QStringList{"alpha", "beta", "gamma"}
                                      << QStringList{"alpha", "beta"};
        QTest::newRow("favorite cleared by its cell")
            << "unfavorite" << true << QStringList{"alpha", "beta", "gamma"} << QStringList{};
        QTest::newRow("item deleted")
            << "delete" << true << QStringList{"beta", "gamma"} << QStringList{"beta"};
        QTest::newRow("hot key applied")
            << "apply" << true << QStringList{"alpha", "beta", "gamma"} << QStringList{"beta"};
    }
    void rebuiltAfterChanges()
    {
        QFETCH(QString, change);
        QFETCH(bool, rebuilt);
        QFETCH(QStringList, lastUsed);
        QFETCH(QStringList, favorites);
        ItemFixture f;
        setHotKey(f.state, "CTRL++Q");
        f.add("alpha");
        f.add("beta");
        f.last().Favorite = true;
        f.add("gamma");
        Window w(f.state);
        w.quick.ApplyHotKey();
        const QPointer<QAction> first = w.openMenu(w.quick.lastUsedMenu()).value(0);
        QVERIFY(first);

        if (change == u"favorite") {
            QVERIFY(w.list->FocusTableRow(0));
            w.commands.SetFavoriteOfSelected(true);
        } else if (change == u"unfavorite") {
            w.commands.flagCellClick(1, colFavorite);
        } else if (change == u"delete") {
            QVERIFY(w.list->FocusTableRow(0));
            f.prompter.answers = {MessageAnswer::Yes};
            w.commands.dxNavBar1DeleteClick();
        } else if (change == u"apply") {
            w.quick.ApplyHotKey();
        }
        const QList<QAction *> entries = w.openMenu(w.quick.lastUsedMenu());
        QCOMPARE(first.isNull(), rebuilt);
        QCOMPARE(Window::captions(entries), lastUsed);
        QCOMPARE(Window::captions(w.openMenu(w.quick.favoritesMenu())), favorites);
    }

    // A pick clears the search, copies the item in paste mode and pastes it.
    void pickCopiesAndPastes()
    {
        ItemFixture f;
        f.add("alpha", {}, {}, "alpha text\r\n");
        f.add("beta", {}, {}, "beta text\r\n");
        Window w(f.state);
        QLineEdit *search = w.searchFor("beta");
        QCOMPARE(f.state.cdsClipboardData.at(w.list->focusedTableRow()).Caption, "beta");
        f.state.UpdateHKMenu = true;

        w.entryFor(w.quick.lastUsedMenu(), "alpha")->trigger();
        QTRY_COMPARE(w.keys.pastes, 1);
        QCOMPARE(w.writer.offers.size(), size_t(1));
        QCOMPARE(*w.writer.offers.back().text, "alpha text\r\n");
        QVERIFY(search->text().isEmpty());
        QCOMPARE(w.list->focusedTableRow(), 0);
        QCOMPARE(w.preview.panel().shownRow(), 0);
        QCOMPARE(w.preview.panel().copyBack().PasteMode, 0);
    }

    void pickOfDeletedItemDoesNothing()
    {
        ItemFixture f;
        f.add("alpha");
        f.add("beta");
        Window w(f.state);
        f.state.UpdateHKMenu = true;
        QAction *beta = w.entryFor(w.quick.lastUsedMenu(), "beta");
        QVERIFY(beta);
        f.state.cdsClipboardData.deleteRow(1);
        beta->trigger();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(w.writer.offers.empty());
        QCOMPARE(w.keys.pastes, 0);
    }

    // A picture whose content file is gone: the copy-back error, once, and no paste.
    void missingPictureIsReportedOnceAndNotPasted()
    {
        ItemFixture f;
        ItemRecord r;
        r.Caption = QStringLiteral("image7.png");
        r.ContentType = ctImage;
        f.add(r);
        Window w(f.state);
        w.foreground.program = QStringLiteral("editor");
        f.state.UpdateHKMenu = true;
        w.entryFor(w.quick.lastUsedMenu(), "image7.png")->trigger();
        QTRY_COMPARE(f.prompter.messages.size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(f.prompter.messages.size(), 1);
        QVERIFY(w.writer.offers.empty());
        QCOMPARE(w.keys.pastes, 0);
    }

    // The sidebar's lists follow every change at once, not at a next opening.
    void sideBarListsFollowChanges()
    {
        ItemFixture f;
        f.add("alpha");
        f.add("beta");
        Window w(f.state);
        w.quick.CreateSideBar();
        TfrmSideBar *bar = w.quick.frmSB();
        QVERIFY(bar && bar->isVisible());
        QCOMPARE(bar->lvLastUsed()->count(), 2);
        QCOMPARE(bar->lvLastUsed()->item(0)->text(), "alpha");
        QCOMPARE(bar->lvFavs()->count(), 0);

        QVERIFY(w.list->FocusTableRow(1));
        w.commands.SetFavoriteOfSelected(true);
        QCOMPARE(bar->lvFavs()->count(), 1);
        QCOMPARE(bar->lvFavs()->item(0)->data(Qt::UserRole).toInt(),
                 f.state.cdsClipboardData.at(1).ID);

        // A new sidebar replaces the old one; one closed by the desktop is gone for good.
        const QPointer<TfrmSideBar> old = bar;
        w.quick.CreateSideBar();
        QVERIFY(!old);
        const QWidgetList tops = QApplication::topLevelWidgets();
        QCOMPARE(
            std::count_if(tops.cbegin(), tops.cend(),
                          [](const QWidget *top) { return top->objectName() == u"frmSideBar"; }),
            1);
        w.quick.frmSB()->close();
        QTRY_VERIFY(!w.quick.frmSB());
        w.quick.RefreshQuickLists();
    }

    // A double click copies (no paste is sent) or opens, as DoubleClickOption says, after
    // clearing the search and the selection.
    void sideBarDoubleClick_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("editing");
        QTest::newRow("0 copies") << 0 << false << 1 << false;
        QTest::newRow("1 opens") << 1 << false << 0 << true;
        QTest::newRow("2 does nothing") << 2 << false << 0 << false;
        QTest::newRow("deleted meanwhile") << 0 << true << 0 << false;
    }
    // The search field at the top of the menu lists the hits of all three lists as one
    // types, each item once, and leaves only them in the submenus; Enter pastes the first.
    void menuSearchFiltersAndEnterPastesTheFirstHit()
    {
        ItemFixture f;
        f.add("invoice March", {}, {}, "invoice March\r\n");
        f.last().Favorite = true;
        f.add("Shopping list", {}, {}, "Shopping list\r\n");
        f.add("INVOICE April & May", {}, {}, "INVOICE April & May\r\n");
        Window w(f.state);
        f.state.UpdateHKMenu = true;
        w.quick.pmHK()->popup(QPoint(100, 100));
        QLineEdit *search = w.quick.searchField();
        QVERIFY(search->isVisible());
        QVERIFY(w.quick.searchHits().isEmpty());

        QTest::keyClicks(search, "invoice");
        QCOMPARE(Window::captions(w.quick.searchHits()),
                 (QStringList{"invoice March", "INVOICE April && May"}));
        const auto shown = [](QMenu *menu) {
            QStringList out;
            for (const QAction *a : menu->actions()) {
                if (a->isVisible())
                    out << a->text();
            }
            return out;
        };
        QCOMPARE(shown(w.quick.lastUsedMenu()),
                 (QStringList{"invoice March", "INVOICE April && May"}));
        QCOMPARE(shown(w.quick.favoritesMenu()), QStringList{"invoice March"});

        search->setText("nothing like it");
        QCOMPARE(Window::captions(w.quick.searchHits()), QStringList{"No items match"});
        QVERIFY(!w.quick.lastUsedMenu()->menuAction()->isVisible());
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(w.quick.pmHK()->isVisible());

        search->setText("april");
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(!w.quick.pmHK()->isVisible());
        QTRY_COMPARE(w.keys.pastes, 1);
        QCOMPARE(*w.writer.offers.back().text, "INVOICE April & May\r\n");

        // The next opening starts with the whole lists again.
        w.quick.pmHK()->popup(QPoint(100, 100));
        QVERIFY(search->text().isEmpty());
        QVERIFY(w.quick.searchHits().isEmpty());
        QCOMPARE(shown(w.quick.lastUsedMenu()).size(), 3);
        w.quick.pmHK()->hide();
    }

    // The tray menu lists the newest items above its own entries, captions cut short and
    // "&" shown as itself; a click copies the item back without a paste.
    void trayMenuListsTheNewestItems_data()
    {
        QTest::addColumn<int>("count"); // TrayRecentCount; -1 for the default
        QTest::addColumn<QStringList>("listed");
        const QString cut = QString(39, u'o') + QChar(0x2026);
        QTest::newRow("default, fewer items") << -1 << QStringList{"salt && pepper", "milk", cut};
        QTest::newRow("two") << 2 << QStringList{"salt && pepper", "milk"};
        QTest::newRow("none") << 0 << QStringList{};
    }
    void trayMenuListsTheNewestItems()
    {
        QFETCH(int, count);
        QFETCH(QStringList, listed);
        ItemFixture f;
        if (count >= 0)
            f.state.Settings->WriteInteger("General Settings", "TrayRecentCount", count);
        f.add("salt & pepper", {}, {}, "salt & pepper\r\n");
        f.add("milk", {}, {}, "milk\r\n");
        f.add(QString(60, u'o'));
        Window w(f.state);
        QMenu *tray = w.frm.pmMain();
        for (int opening = 0; opening < 2; ++opening) {
            tray->popup(QPoint(100, 100));
            tray->hide();
        }
        const QList<QAction *> recent = w.quick.recentEntries();
        QCOMPARE(Window::captions(recent), listed);
        QCOMPARE(tray->actions().size(), 11 + (listed.isEmpty() ? 0 : listed.size() + 1));
        if (listed.isEmpty())
            return;
        QCOMPARE(tray->actions().first(), recent.first());
        QVERIFY(tray->actions().at(listed.size())->isSeparator());

        recent.first()->trigger();
        QTRY_COMPARE(w.writer.offers.size(), size_t(1));
        QCOMPARE(*w.writer.offers.back().text, "salt & pepper\r\n");
        QCOMPARE(w.keys.pastes, 0);
    }

    void sideBarDoubleClick()
    {
        QFETCH(int, option);
        QFETCH(bool, deleted);
        QFETCH(int, copies);
        QFETCH(bool, editing);
        ItemFixture f;
        f.state.Settings->WriteInteger("General Settings", "DoubleClickOption", option);
        f.add("alpha", {}, {}, "alpha text\r\n");
        f.add("beta", {}, {}, "beta text\r\n");
        Window w(f.state);
        QLineEdit *search = w.searchFor("beta");
        w.quick.CreateSideBar();
        QListWidget *lastUsed = w.quick.frmSB()->lvLastUsed();
        QCOMPARE(lastUsed->item(0)->text(), "alpha");
        if (deleted)
            f.state.cdsClipboardData.deleteRow(0);

        w.quick.frmSB()->pcLists()->setCurrentWidget(lastUsed);
        QTRY_VERIFY(lastUsed->visualItemRect(lastUsed->item(0)).isValid());
        const QPoint entry = lastUsed->visualItemRect(lastUsed->item(0)).center();
        // The first click of a double click selects the entry.
        QTest::mouseClick(lastUsed->viewport(), Qt::LeftButton, {}, entry);
        QTest::mouseDClick(lastUsed->viewport(), Qt::LeftButton, {}, entry);
        QVERIFY(search->text().isEmpty());
        QCOMPARE(int(w.writer.offers.size()), copies);
        if (copies)
            QCOMPARE(*w.writer.offers.back().text, "alpha text\r\n");
        QCOMPARE(w.keys.pastes, 0);
        QCOMPARE(w.edit.editMode() == EditCommands::EditMode::EditingItem, editing);
        if (!deleted)
            QCOMPARE(w.list->focusedTableRow(), 0);
        else
            QVERIFY(w.list->selectedEntries().isEmpty());
    }
};

QTEST_MAIN(TestQuickAccess)
#include "testquickaccess.moc"
