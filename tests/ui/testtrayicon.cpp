#include "ui/mainwindow/trayicon.h"
#include "uifixture.h"

using namespace quorvo;
using namespace quorvo::test;

class TestTrayIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tip_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("tip");
        QTest::newRow("active") << "English" << true << "Quorvo - Active";
        QTest::newRow("inactive") << "English" << false << "Quorvo - Inactive";
        QTest::newRow("translated") << "Deutsch" << false << "Quorvo - Inaktiv";
    }
    void tip()
    {
        QFETCH(QString, language);
        QFETCH(bool, active);
        QFETCH(QString, tip);
        UiFixture fx(language);
        QCOMPARE(TrayIcon::TrayTip(fx.ctx, active), tip);
    }

    void longTranslationIsCut()
    {
        UiFixture fx("Lang");
        QFile clf(fx.ctx.folders.SettingsFolder + "Lang.clf");
        QVERIFY(clf.open(QIODevice::WriteOnly));
        clf.write("[Strings]\r\nActive=" + QByteArray(200, 'a') + "\r\n");
        clf.close();

        const QString tip = TrayIcon::TrayTip(fx.ctx, true);
        QCOMPARE(tip.size(), 127);
        QCOMPARE(tip, QStringLiteral("Quorvo - ") + QString(127 - 9, QLatin1Char('a')));
    }
};

QTEST_MAIN(TestTrayIcon)
#include "testtrayicon.moc"
