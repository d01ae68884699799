#include "../ui/itemfixture.h"
#include "recorderapp.h"
#include "ui/commands/itemcommands.h"
#include "ui/commands/previewcommands.h"
#include "ui/itemlist/groupingmodel.h"
#include "ui/itemlist/itemlist.h"
#include "ui/itemlist/itemtableview.h"
#include "ui/mainwindow/fMain.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

using namespace quorvo;
using namespace quorvo::test;

// A kept version picked in the item menu opens in the desktop's application for its type.
class TestItemVersions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void versionOpensInTheAssociatedApplication()
    {
        RecorderApp word(
            "word", {"application/vnd.openxmlformats-officedocument.wordprocessingml.document"});
        ItemFixture f;
        const QString versions = f.state.folders.VersionsFolder;
        QVERIFY(QDir().mkpath(versions));
        for (const char *name : {"0;report.docx", "1;report.docx"}) {
            QFile version(versions + name);
            QVERIFY(version.open(QIODevice::WriteOnly));
            version.write(name);
        }
        ItemRecord report;
        report.Caption = report.TheContent = "report.docx";
        report.ContentType = ctFile;
        f.add(report);

        TfrmMain frm;
        ItemList *list = frm.CreateItemList(f.state);
        PreviewCommands preview(f.state, frm, *list);
        ItemCommands commands(f.state, frm, *list, preview.panel());
        list->TableLoaded();
        list->dxNavBar1ResearchClick(false);
        frm.show();
        list->cxGrid1DBTableView1()->selectionModel()->setCurrentIndex(
            list->tableModel().indexOfTableRow(0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

        commands.pmItemPopup();
        const QList<QAction *> entries = frm.findChild<QMenu *>("pmItemVersions")->actions();
        QCOMPARE(entries.size(), 2);
        entries.at(1)->trigger();
        QTRY_COMPARE(word.opened(), QStringList{versions + "1;report.docx"});
    }
};

QTEST_MAIN(TestItemVersions)
#include "testitemversions.moc"
