#include "core/cipher.h"
#include "core/corecontext.h"
#include "repository/gridlayout.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvo;

class TestGridLayout : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    CoreContext m_ctx;

    QString file() const { return m_ctx.folders.SettingsFolder + GridLayoutFileName; }

private Q_SLOTS:
    void init()
    {
        QDir(m_dir.path()).removeRecursively();
        m_ctx.folders.setDataFolder(m_dir.path());
        QVERIFY(QDir().mkpath(m_ctx.folders.SettingsFolder));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("layout");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header state")
            << QByteArray("\x00\x00\x00\xff columns=Caption,LastUsed", 30);
    }
    void roundTrip()
    {
        QFETCH(QByteArray, layout);
        QCOMPARE(LoadGridLayout(m_ctx), std::nullopt);
        QVERIFY(SaveGridLayout(m_ctx, layout).ok);
        QCOMPARE(LoadGridLayout(m_ctx), std::optional<QByteArray>(layout));
        QFile f(file());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray raw = f.readAll();
        QVERIFY(decrypted(raw).startsWith("QRVL"));
        QVERIFY(!raw.contains("QRVL"));
    }

    void unreadableFileIsIgnored_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::newRow("not enciphered") << QByteArray("QRVL\x01\x00\x00\x00\x00\x00", 10);
        QTest::newRow("cut short") << encrypted(QByteArray("QRVL\x01\x00\x09\x00\x00\x00"
                                                           "abc",
                                                           13));
        QTest::newRow("empty") << QByteArray();
    }
    void unreadableFileIsIgnored()
    {
        QFETCH(QByteArray, raw);
        QFile f(file());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(raw);
        f.close();
        QCOMPARE(LoadGridLayout(m_ctx), std::nullopt);
    }

    void saveFailureComesBack()
    {
        m_ctx.folders.setDataFolder(m_dir.filePath(QStringLiteral("missing")));
        QVERIFY(!SaveGridLayout(m_ctx, "x").ok);
    }
};

QTEST_GUILESS_MAIN(TestGridLayout)
#include "testgridlayout.moc"
