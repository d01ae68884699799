#include "core/librarytexts.h"
#include "ui/mainwindow/fMain.h"
#include "ui/mainwindow/navbar.h"
#include "ui/mainwindow/translateform.h"
#include "uifixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

using namespace quorvo;
using namespace quorvo::test;

namespace {

struct Probe
{
    const char *what;
    std::function<QString()> text;
    QString english;
    QString german;
};

// A small window with one control of every kind that TranslateForm covers, and the probes
// that read each text back.
class SampleWindow : public QWidget
{
public:
    std::vector<Probe> probes;

    SampleWindow()
    {
        setWindowTitle("Settings");
        auto *layout = new QVBoxLayout(this);
        auto add = [&](QWidget *w) { layout->addWidget(w); };

        auto *label = new QLabel("Last copied:");
        auto *empty = new QLabel;
        auto *unknown = new QLabel("Not in the file");
        auto *button = new QPushButton("OK");
        button->setToolTip("Shows the list");
        auto *check = new QCheckBox("Active");
        auto *group = new QGroupBox("Sources");
        auto *tabs = new QTabWidget;
        tabs->addTab(new QWidget, "General");
        auto *edit = new QLineEdit("Search");
        edit->setPlaceholderText("Type here");
        auto *combo = new QComboBox;
        combo->addItems({"Horizontal Layout", "Vertical Layout", "Untranslated"});
        auto *editable = new QComboBox;
        editable->setEditable(true);
        editable->addItem("Favorites");
        auto *list = new QListWidget;
        list->addItems({"Favorites", "Exit"});
        auto *tree = new QTreeWidget;
        tree->setHeaderLabels({"Caption", "Copied From"});
        auto *top = new QTreeWidgetItem(tree, {"Favorites", "Exit"});
        auto *child = new QTreeWidgetItem(top, {"Exit"});
        auto *table = new QTableWidget(1, 2);
        table->setHorizontalHeaderLabels({"Caption", "Size"});
        auto *menu = new QMenu("Settings", this);
        QAction *exit = menu->addAction("Exit");
        auto *copy = new QAction("Copy To Clipboard", this);
        auto *saveAs = new QAction("Save Item As...", this);
        auto *tool = new QToolButton;
        tool->setDefaultAction(copy);
        for (QWidget *w :
             std::initializer_list<QWidget *>{label, empty, unknown, button, check, group, tabs,
                                              edit, combo, editable, list, tree, table, tool})
            add(w);

        probes = {
            {"title", [this] { return windowTitle(); }, "Settings", "Einstellungen"},
            {"label", [=] { return label->text(); }, "Last copied:", "Zuletzt kopiert:"},
            {"empty label", [=] { return empty->text(); }, "", ""},
            {"unknown text", [=] { return unknown->text(); }, "Not in the file", "Not in the file"},
            {"button", [=] { return button->text(); }, "OK", "Gut"},
            {"hint", [=] { return button->toolTip(); }, "Shows the list", "Zeigt die Liste"},
            {"check box", [=] { return check->text(); }, "Active", "Aktiv"},
            {"group box", [=] { return group->title(); }, "Sources", "Quellen"},
            {"tab page", [=] { return tabs->tabText(0); }, "General", "Allgemein"},
            {"line edit", [=] { return edit->text(); }, "Search", "Suchen"},
            {"placeholder", [=] { return edit->placeholderText(); }, "Type here", "Hier tippen"},
            {"combo entry 0", [=] { return combo->itemText(0); }, "Horizontal Layout",
             "Horizontales Layout"},
            {"combo entry 1", [=] { return combo->itemText(1); }, "Vertical Layout",
             "Vertikales Layout"},
            {"combo entry 2", [=] { return combo->itemText(2); }, "Untranslated", "Untranslated"},
            {"editable combo", [=] { return editable->currentText(); }, "Favorites", "Favoriten"},
            {"list entry", [=] { return list->item(1)->text(); }, "Exit", "Beenden"},
            {"tree header", [=] { return tree->headerItem()->text(1); }, "Copied From",
             "Kopiert aus"},
            {"tree item", [=] { return top->text(0); }, "Favorites", "Favoriten"},
            {"tree child", [=] { return child->text(0); }, "Exit", "Beenden"},
            {"table header", [=] { return table->horizontalHeaderItem(0)->text(); }, "Caption",
             "Titel"},
            {"menu", [=] { return menu->title(); }, "Settings", "Einstellungen"},
            {"menu item", [=] { return exit->text(); }, "Exit", "Beenden"},
            {"action", [=] { return saveAs->text(); }, "Save Item As...",
             "Element speichern unter..."},
            {"button of an action", [=] { return tool->text(); }, "Copy To Clipboard",
             "In die Zwischenablage"},
            {"hint of an action", [=] { return copy->toolTip(); }, "Copy To Clipboard",
             "In die Zwischenablage"},
        };
    }
};

} // namespace

class TestTranslateForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyKindOfControl_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("translated");
        QTest::newRow("English touches nothing") << "English" << false;
        QTest::newRow("German") << "Deutsch" << true;
        QTest::newRow("file missing") << "Francais" << false;
    }
    void everyKindOfControl()
    {
        QFETCH(QString, language);
        QFETCH(bool, translated);
        UiFixture fx(language);
        SampleWindow window;

        TranslateForm(&window, fx.ctx);

        for (const Probe &p : window.probes)
            QVERIFY2(p.text() == (translated ? p.german : p.english),
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(p.what), p.text())));
    }

    void mainWindowAndLibraryTexts()
    {
        UiFixture fx("Deutsch");
        TfrmMain frm;

        TranslateForm(&frm, fx.ctx);
        TranslateLibraryTexts(frm, fx.ctx);

        QCOMPARE(frm.windowTitle(), QStringLiteral("Quorvo 2.1.5"));
        QCOMPARE(frm.findChild<QLabel *>("lblLastCopied")->text(),
                 QStringLiteral("Zuletzt kopiert:"));
        QCOMPARE(frm.findChild<QToolButton *>("dxNavBar1Group2")->text(),
                 QStringLiteral("Ansichten"));
        QCOMPARE(frm.dxNavBar1()->item("dxNavBar1SaveItem")->text(),
                 QStringLiteral("Element speichern unter..."));
        // The language file has only the plural: one item is counted in it too.
        for (const CountFormat &count : {frm.footerSummaryFormat(), frm.groupSummaryFormat()})
            QCOMPARE(QStringList({count.text(1), count.text(1234, QLocale::c())}),
                     QStringList({"1 Elemente", "1,234 Elemente"}));
        QCOMPARE(frm.dxNavBar1()->filterButton(0)->toolTip(), QStringLiteral("Suchen"));
        QCOMPARE(frm.dxNavBar1()->filterButton(1)->toolTip(), QStringLiteral("Leeren"));
        const LibraryTexts &texts = frm.libraryTexts();
        QCOMPARE(texts.text(LibraryText::RangeToday), QStringLiteral("Heute"));
        QCOMPARE(texts.text(LibraryText::DateEditToday), QStringLiteral("Heute"));
        QCOMPARE(texts.text(LibraryText::DateEditInvalidDate), QStringLiteral("Ungueltiges Datum"));
        QCOMPARE(texts.text(LibraryText::FilterAnd), QStringLiteral("AND"));
    }
};

QTEST_MAIN(TestTranslateForm)
#include "testtranslateform.moc"
