// The main window as the program wires it: the program menu in the window, the close button
// without a notification area, the panels that take the work area in turn, and the windows
// opened from its panels, all in the desktop's own words.

#include "app/maincontroller.h"
#include "core/settingkeys.h"
#include "core/settingsfile.h"
#include "inprocessprogram.h"
#include "quorvodata.h"
#include "repository/itemrecord.h"
#include "ui/commands/emailcommands.h"
#include "ui/commands/wizardcommands.h"
#include "ui/email/fEmail.h"
#include "ui/itemlist/groupingmodel.h"
#include "ui/itemlist/itemcolumn.h"
#include "ui/itemlist/itemlist.h"
#include "ui/itemlist/itemtableview.h"
#include "ui/logbook/fCalendar.h"
#include "ui/logbook/logbookview.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"
#include "ui/mainwindow/programmenu.h"
#include "ui/preview/textpreview.h"
#include "ui/settings/fSettings.h"
#include "ui/settings/settingspages.h"
#include "ui/wizard/fWizard.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace quorvo;
using namespace quorvo::test;

namespace {

struct Program : test::InProcessProgram
{
    int add(std::int32_t kind, const QString &caption)
    {
        ItemRecord r;
        r.ContentType = kind;
        r.Caption = caption;
        r.TheContent = caption + "\r\n";
        r.LastUsed = dateTimeToDays(QDateTime::currentDateTime()) + table().size();
        table().Append(r);
        return table().size() - 1;
    }
};

// Every text a window shows: captions, titles, tips, entries of lists and menus.
QStringList shownTexts(const QWidget *window)
{
    QStringList texts{window->windowTitle(), window->toolTip()};
    QList<const QWidget *> widgets{window};
    for (const QWidget *w : window->findChildren<QWidget *>())
        widgets.append(w);
    for (const QWidget *w : std::as_const(widgets)) {
        texts << w->toolTip();
        if (auto *l = qobject_cast<const QLabel *>(w))
            texts << l->text();
        if (auto *b = qobject_cast<const QAbstractButton *>(w))
            texts << b->text();
        if (auto *g = qobject_cast<const QGroupBox *>(w))
            texts << g->title();
        if (auto *e = qobject_cast<const QLineEdit *>(w))
            texts << e->placeholderText();
        if (auto *c = qobject_cast<const QComboBox *>(w)) {
            for (int i = 0; i < c->count(); ++i)
                texts << c->itemText(i);
        }
        if (auto *list = qobject_cast<const QListWidget *>(w)) {
            for (int i = 0; i < list->count(); ++i)
                texts << list->item(i)->text();
        }
        for (const QAction *a : w->actions())
            texts << a->text() << a->toolTip();
    }
    texts.removeAll(QString());
    return texts;
}

// Checks the settings dialog that opens modally next (what a user could click in it) and
// closes it; the flag tells whether one came.
std::shared_ptr<bool> inspectNextSettingsDialog()
{
    auto seen = std::make_shared<bool>(false);
    QTimer::singleShot(0, [seen] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<TfrmSettings *>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            const SettingsControls &ui = dialog->controls();
            *seen = ui.btnCheckData->isEnabled() && ui.btnImportData->isEnabled() &&
                    ui.cbZip->isEnabled() && ui.btnCheckVersion->isEnabled();
            dialog->reject();
        }
    });
    return seen;
}

} // namespace

class TestMainWindowWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The menu button offers the tray menu's own entries (one set of actions), all but the
    // one that would show the window it sits in; Settings and Exit carry their shortcuts.
    void programMenuInTheWindow()
    {
        Program p;
        ProgramMenu &tray = *p.frm().pmMain();
        QMenu *menu = p.frm().btnProgramMenu()->menu();
        QCOMPARE(menu, tray.windowMenu());
        QList<QAction *> expected = tray.actions();
        expected.removeOne(tray.ShowQuorvoWindow1());
        QCOMPARE(menu->actions(), expected);
        QCOMPARE(tray.Settings1()->shortcut(), QKeySequence("Ctrl+,"));
        QCOMPARE(tray.Exit1()->shortcut(), QKeySequence("Ctrl+Q"));
        // Carried by the window, so they work whichever panel has the keyboard.
        QVERIFY(p.frm().actions().contains(tray.Settings1()));
        QVERIFY(p.frm().actions().contains(tray.Exit1()));

        // The check marks follow the state each time the menu opens.
        writeSetting(*p.controller.state().Settings, keys::ShowSidebar, true);
        Q_EMIT menu->aboutToShow();
        QVERIFY(tray.Showsidebar1()->isChecked());
    }

    // Without a notification area nothing could lead back to a hidden window: the close
    // button ends the program, or minimises it when the user asked for that.
    void closeButtonWithoutTray()
    {
        if (QSystemTrayIcon::isSystemTrayAvailable())
            QSKIP("a notification area runs here");
        Program p;
        QCOMPARE(p.controller.CloseButtonAction(), TfrmMainEvents::CloseButton::Close);
        writeSetting(*p.controller.state().Settings, keys::MinimizeX, true);
        QCOMPARE(p.controller.CloseButtonAction(), TfrmMainEvents::CloseButton::Minimize);
    }

    // "Wizard" over the logbook and "Logbook" over the wizard: each panel makes way for the
    // other, and the list comes back when the last one closes.
    void logbookAndWizardTakeTurns()
    {
        Program p;
        auto *wizard = p.frm().findChild<WizardCommands *>();
        auto *logbook = p.frm().findChild<LogbookView *>();
        QVERIFY(wizard && logbook);
        QSplitter *list = p.frm().cxSplitter1();

        p.trigger("dxNavBar1Logbook");
        QVERIFY(logbook->frmCal() && !wizard->frmWiz());
        p.trigger("dxNavBar1Wizard");
        QVERIFY(!logbook->frmCal());
        QVERIFY(wizard->frmWiz() && !wizard->frmWiz()->isHidden());
        QVERIFY(list->isHidden());
        p.trigger("dxNavBar1Logbook");
        QVERIFY(logbook->frmCal() && !logbook->frmCal()->isHidden());
        QVERIFY(!wizard->frmWiz() || wizard->frmWiz()->isHidden());
        QVERIFY(list->isHidden());
        p.trigger("dxNavBar1Default");
        QVERIFY(!logbook->frmCal());
        QVERIFY(!list->isHidden());
    }

    // A group name still being typed when the window closes is stored with its item.
    void openGroupEditIsKeptAtClose()
    {
        Program p;
        const int row = p.add(ctText, "words");
        p.trigger("dxNavBar1Research");
        ItemTableView *view = p.frm().itemList()->cxGrid1DBTableView1();
        const QModelIndex cell = p.frm().itemList()->tableModel().indexOfTableRow(row, colGroup);
        QVERIFY(cell.isValid());
        view->setCurrentIndex(cell);
        view->edit(cell);
        auto *editor = view->findChild<QComboBox *>("GroupEditor");
        QVERIFY(editor);
        editor->setEditText("Typed at close");

        QVERIFY(p.frm().close());
        QStringList storedGroups;
        for (const ItemRecord &r : storedItems(p.fx.localData() + "VelmoraSettings/"))
            storedGroups << r.Group;
        QVERIFY2(storedGroups.contains("Typed at close"), qPrintable(storedGroups.join(',')));
    }

    // Closing the program with an edit open in the preview asks first: Cancel keeps the
    // program and the edit, Save keeps the edit in the item list the close sequence saves.
    void closingAsksAboutAnOpenEdit()
    {
        Program p;
        p.add(ctText, "draft");
        p.frm().itemList()->FocusFirstRecord();
        p.trigger("dxNavBar1OpenEdit");
        auto *editor = p.frm().findChild<TextPreview *>("mClipboardItemContent");
        QVERIFY(editor && !editor->isReadOnly());
        editor->selectAll();
        QTest::keyClicks(editor, "final words");

        p.fx.prompter.answers = {MessageAnswer::Cancel, MessageAnswer::Yes};
        QVERIFY(!p.frm().close());
        QVERIFY(p.frm().isVisible());
        QVERIFY(!editor->isReadOnly());
        QCOMPARE(editor->toPlainText(), "final words");

        QVERIFY(p.frm().close());
        QCOMPARE(p.fx.prompter.messages.size(), 2);
        QStringList stored;
        for (const ItemRecord &r : storedItems(p.fx.localData() + "VelmoraSettings/"))
            stored << r.TheContent;
        QCOMPARE(stored, QStringList{"final words\r\n"});
    }

    // The settings dialog opened from the wizard and from the e-mail composer has the same
    // working buttons as the one of the program menu.
    void settingsDialogWorksFromEveryOpening()
    {
        Program p;
        auto fromMenu = inspectNextSettingsDialog();
        p.controller.Settings1Click();
        QTRY_VERIFY(*fromMenu);

        p.trigger("dxNavBar1Wizard");
        auto fromWizard = inspectNextSettingsDialog();
        p.frm().findChild<WizardCommands *>()->frmWiz()->btnMoreOptionsClick();
        QVERIFY(*fromWizard);
        p.trigger("dxNavBar1Default");

        const int row = p.add(ctLink, "someone@example.org");
        QVERIFY(p.frm().itemList()->FocusTableRow(row));
        TfrmEmail *composer = p.frm().findChild<EmailCommands *>()->composer();
        QVERIFY(composer);
        auto fromComposer = inspectNextSettingsDialog();
        composer->lblNoEmailClick();
        QVERIFY(*fromComposer);
    }

    // An address item shows the composer in place; detached, the address, never a notice of
    // something missing.
    void detachedEmailPreviewShowsTheAddress()
    {
        Program p;
        const int row = p.add(ctLink, "someone@example.org");
        QVERIFY(p.frm().itemList()->FocusTableRow(row));
        QVERIFY(p.frm().findChild<EmailCommands *>()->composer());
        p.trigger("dxNavBar1Detach");
        QWidget *detached = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == u"frmPreview" && w->isVisible())
                detached = w;
        }
        QVERIFY(detached);
        auto *text = detached->findChild<TextPreview *>();
        QVERIFY(text);
        QCOMPARE(text->plainText(), QStringLiteral("E-mail address: someone@example.org"));
        detached->close();
    }

    // No window says "Windows" or "registry" to a Linux user.
    void noWindowsWording()
    {
        Program p;
        writeSetting(*p.controller.state().Settings, keys::ShowSidebar, true);
        p.controller.ApplySideBarSetting();
        TfrmSettings *settings = p.controller.Settings1Click();
        p.trigger("dxNavBar1Wizard");
        QStringList offending;
        QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (const QWidget *window : std::as_const(windows)) {
            if (window->isVisible() || window == settings)
                for (const QString &text : shownTexts(window)) {
                    if (text.contains("Windows") || text.contains("registry", Qt::CaseInsensitive))
                        offending << window->objectName() + ": " + text;
                }
        }
        QVERIFY2(offending.isEmpty(), qPrintable(offending.join('\n')));
        QVERIFY(settings->findChild<QLabel *>("cxLabel12")->text().contains("application menu"));
        // Offscreen there is no notification area, and the dialog says what that means.
        QCOMPARE(settings->findChild<QLabel *>("lblNoTray")->isHidden(),
                 QSystemTrayIcon::isSystemTrayAvailable());
        settings->reject();
    }
};

QTEST_MAIN(TestMainWindowWiring)
#include "testmainwindowwiring.moc"
