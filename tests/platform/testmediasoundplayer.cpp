#include "platform/mediasoundplayer.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quorvo;

class TestMediaSoundPlayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A sound that cannot be played returns at once instead of holding the program.
    void unplayableFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("missing") << "missing.wav" << QByteArray();
        QTest::newRow("not a sound") << "text.wav" << QByteArray("this is no sound at all\n");
        QTest::newRow("a folder") << "folder.wav" << QByteArray();
    }
    void unplayableFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, data);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (!data.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(data);
        } else if (name.startsWith(u"folder")) {
            QVERIFY(QDir(dir.path()).mkdir(name));
        }
        MediaSoundPlayer player;
        QVERIFY(!player.PlaySoundFile(path));
    }
};

QTEST_MAIN(TestMediaSoundPlayer)
#include "testmediasoundplayer.moc"
