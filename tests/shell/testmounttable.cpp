#include "shell/mounttable.h"

#include <QtTest>

using namespace quorvo;

class TestMountTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isLocal_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("local");
        QTest::newRow("root disk") << QByteArray("/home/ann/doc.txt") << true;
        QTest::newRow("separate local disk") << QByteArray("/home/ann/disk/x") << true;
        QTest::newRow("nfs share") << QByteArray("/home/ann/nfs/x") << false;
        QTest::newRow("cifs share") << QByteArray("/mnt/win/x") << false;
        QTest::newRow("sshfs") << QByteArray("/home/ann/remote/x") << false;
        QTest::newRow("ntfs through fuse") << QByteArray("/media/ann/usb/x") << true;
        QTest::newRow("proc") << QByteArray("/proc/self") << false;
        QTest::newRow("sys") << QByteArray("/sys/kernel") << false;
        QTest::newRow("tmpfs under /run") << QByteArray("/run/user/1000/x") << false;
        QTest::newRow("tmpfs elsewhere") << QByteArray("/tmp/x") << true;
        QTest::newRow("blank in the mount point") << QByteArray("/mnt/my share/x") << false;
        QTest::newRow("prefix of a mount point is not under it")
            << QByteArray("/home/ann/nfsother") << true;
        QTest::newRow("local disk mounted inside a share")
            << QByteArray("/home/ann/nfs/local/x") << true;
    }

    void isLocal()
    {
        QFETCH(QByteArray, path);
        QFETCH(bool, local);
        const QByteArray info = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                                "23 22 0:5 / /proc rw - proc proc rw\n"
                                "24 22 0:6 / /sys rw - sysfs sysfs rw\n"
                                "25 22 0:7 / /run rw - tmpfs tmpfs rw\n"
                                "26 25 0:8 / /run/user/1000 rw - tmpfs tmpfs rw\n"
                                "27 22 0:9 / /tmp rw - tmpfs tmpfs rw\n"
                                "28 22 8:17 / /home/ann/disk rw - xfs /dev/sdb1 rw\n"
                                "29 22 0:40 / /home/ann/nfs rw - nfs4 srv:/export rw\n"
                                "30 22 0:41 / /mnt/win rw - cifs //srv/share rw\n"
                                "31 22 0:42 / /home/ann/remote rw - fuse.sshfs ann@host: rw\n"
                                "32 22 8:33 / /media/ann/usb rw - fuseblk /dev/sdc1 rw\n"
                                "33 22 0:43 / /mnt/my\\040share rw - cifs //srv/b rw\n"
                                "34 29 8:49 / /home/ann/nfs/local rw - ext4 /dev/sdd1 rw\n";
        QCOMPARE(MountTable::fromMountInfo(info).isLocal(path), local);
    }

    void thisMachinesTableIsRead()
    {
        const MountTable table = MountTable::current();
        QVERIFY(!table.mounts().isEmpty());
        QVERIFY(!table.isLocal("/proc/self"));
    }
};

QTEST_GUILESS_MAIN(TestMountTable)
#include "testmounttable.moc"
