#include "ui/bugreport/fBugReport.h"
#include "uifixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>

using namespace quorvo;
using namespace quorvo::test;

class TestFBugReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first click copies the report and says so; later clicks copy nothing.
    void clicksCopyOnce()
    {
        UiFixture fx(QStringLiteral("English"));
        TfrmBugReport window(fx.ctx);
        QVERIFY(window.mReport()->isReadOnly());
        QCOMPARE(window.mReport()->lineWrapMode(), QPlainTextEdit::NoWrap);
        window.mReport()->setPlainText(QStringLiteral("Error: one\nStack:\n  #0 f()\n"));
        QVERIFY(window.statusText()->text().startsWith(
            QLatin1String("Click above to copy the bug report to the clipboard and send it to ")));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));

        window.show();
        QTest::mouseClick(window.mReport()->viewport(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Error: one\nStack:\n  #0 f()\n"));
        const QString after = window.statusText()->text();
        QVERIFY(after.startsWith(
            QLatin1String("Bug report is now in your clipboard, please send it to ")));
        QCOMPARE(window.mReport()->textCursor().position(), 0);

        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        QTest::mouseClick(window.mReport()->viewport(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("something else"));
        QCOMPARE(window.statusText()->text(), after);
    }
};

QTEST_MAIN(TestFBugReport)
#include "testfbugreport.moc"
