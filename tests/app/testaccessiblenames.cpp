// What a screen reader says for each control a keyboard user can reach: the main window, the
// settings dialog and the wizard as the program builds them, read through Qt's
// accessibility interface as an assistive technology reads them.
#include "app/maincontroller.h"
#include "appfixture.h"
#include "repository/itemtable.h"
#include "ui/itemlist/itemcardview.h"
#include "ui/itemlist/itemlist.h"
#include "ui/itemlist/itemtableview.h"
#include "ui/mainwindow/fMain.h"
#include "ui/settings/fSettings.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QStackedWidget>
#include <QtTest>
#include <functional>

using namespace quorvo;
using namespace quorvo::test;

namespace {

// Shown with its window, or a page of a stack that a user can turn to.
bool reachable(const QWidget *w, const QWidget *window)
{
    for (; w && w != window; w = w->parentWidget()) {
        const bool page = qobject_cast<const QStackedWidget *>(w->parentWidget()) != nullptr;
        if (w->isHidden() && !page)
            return false;
    }
    return true;
}

QString pathOf(const QWidget *w, const QWidget *window)
{
    QStringList names;
    for (; w && w != window; w = w->parentWidget())
        names.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName());
    return names.join(u'/');
}

QString accessibleName(QWidget *w)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name).trimmed() : QString();
}

// The controls that Tab can reach and that have no name.
QStringList unnamedControls(QWidget *window)
{
    QStringList missing;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // A widget that hands its focus on is reached through the one it hands it to.
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !reachable(w, window))
            continue;
        // A control's inner editor (a spin box's, a combo box's) speaks through its owner.
        QWidget *speaker = w;
        if (QWidget *owner = w->parentWidget(); owner && owner->focusProxy() == w)
            speaker = owner;
        if (accessibleName(speaker).isEmpty())
            missing.append(pathOf(speaker, window));
    }
    missing.removeDuplicates();
    return missing;
}

} // namespace

class TestAccessibleNames : public QObject
{
    Q_OBJECT

    struct Program
    {
        AppFixture fx;
        MainController controller{fx.appFolder(), &fx.prompter};
        explicit Program(AppFixture::Start start) : fx(start) {}
    };

private Q_SLOTS:
    void everyControlHasAName_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("main window, card view") << "cards";
        QTest::newRow("main window, table view") << "table";
        QTest::newRow("settings dialog") << "settings";
        QTest::newRow("wizard") << "wizard";
    }
    void everyControlHasAName()
    {
        QFETCH(QString, window);
        Program p(window == "wizard" ? AppFixture::Start::FirstEver
                                     : AppFixture::Start::WizardSwitchedOff);
        QVERIFY(p.controller.FormCreate());
        p.controller.ShowMainWindow();
        TfrmMain &frm = p.controller.frmMain();
        ItemTable &table = p.controller.state().cdsClipboardData;
        ItemRecord item;
        item.Caption = QStringLiteral("Quarterly report");
        item.TheContent = QStringLiteral("Quarterly report\r\n");
        table.Append(item);
        frm.itemList()->FocusFirstRecord();
        if (window == "table")
            frm.itemList()->dxNavBar1ResearchClick(true);

        QWidget *walked = &frm;
        std::unique_ptr<TfrmSettings> dialog;
        if (window == "settings") {
            dialog = std::make_unique<TfrmSettings>(p.controller.state(),
                                                    QCoreApplication::applicationFilePath());
            dialog->show();
            walked = dialog.get();
        } else if (window == "wizard") {
            walked = frm.findChild<QWidget *>(QStringLiteral("frmWizard"));
            QVERIFY(walked);
        }
        QVERIFY(QTest::qWaitForWindowExposed(walked->window()));
        const QStringList missing = unnamedControls(walked);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("\n"))));
        if (window != "cards" && window != "table")
            return;

        // The focused card or row is announced by its caption, not as an empty cell.
        QAbstractItemView *view = frm.itemList()->shownGridView();
        view->setFocus();
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(view);
        QVERIFY(list);
        QAccessibleInterface *focused = list->focusChild();
        QVERIFY(focused);
        QVERIFY2(focused->text(QAccessible::Name).contains(QStringLiteral("Quarterly report")),
                 qPrintable(focused->text(QAccessible::Name)));
    }
};

QTEST_MAIN(TestAccessibleNames)
#include "testaccessiblenames.moc"
