#include "core/settingkeys.h"
#include "repository/appstate.h"
#include "repository/filesize.h"
#include "repository/limits.h"
#include "repository/repositoryfile.h"
#include "repository/tablepacket.h"
#include "scriptedprompter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorvo;

namespace {

void writeFile(const QString &path, qint64 bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(QByteArray(bytes, 'k')), bytes);
}

void setInt(AppState &s, const IntKey &key, int value)
{
    s.Settings->WriteInteger(QString::fromLatin1(key.section), QString::fromLatin1(key.name),
                             value);
}

} // namespace

class TestLimits : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<AppState> m_state;
    test::FixedClock m_clock; // 2026-06-15 12:00

    // Appends an item whose LastUsed is rank days after a fixed day; a caption ending in
    // ".bin" gets a content file of kb kilobytes.
    void add(int rank, bool protectedItem, const QString &caption = QString(), int kb = 0)
    {
        ItemRecord r;
        r.Caption = caption.isEmpty() ? QStringLiteral("text %1").arg(rank) : caption;
        r.TheContent = r.Caption;
        r.LastUsed = 46000 + rank;
        r.Protected = protectedItem;
        r.ContentType = caption.isEmpty() ? ctText : ctFile;
        if (!caption.isEmpty())
            writeFile(m_state->folders.DataFolder + caption, qint64(kb) * 1024);
        m_state->cdsClipboardData.Append(r);
    }

    QList<int> remainingRanks() const
    {
        QList<int> ranks;
        for (const ItemRecord &r : m_state->cdsClipboardData.rows())
            ranks.append(int(r.LastUsed) - 46000);
        std::sort(ranks.begin(), ranks.end());
        return ranks;
    }

    int savedRows()
    {
        ItemTable saved;
        return LoadRepository(*m_state, saved).ok ? saved.size() : -1;
    }

private Q_SLOTS:
    void init()
    {
        QDir(m_dir.path()).removeRecursively();
        m_state = std::make_unique<AppState>();
        m_state->folders.setDataFolder(m_dir.filePath(QStringLiteral("data")));
        QVERIFY(QDir().mkpath(m_state->folders.SettingsFolder));
        m_state->clock = &m_clock;
    }

    void countLimit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("protectedOldest");
        QTest::addColumn<QList<int>>("removed");
        QTest::newRow("full: the oldest goes") << 100 << 0 << QList<int>{0};
        QTest::newRow("99 oldest protected: the newest goes") << 100 << 99 << QList<int>{99};
        QTest::newRow("all protected: nothing goes") << 100 << 100 << QList<int>{};
        QTest::newRow("room left") << 101 << 0 << QList<int>{};
        QTest::newRow("negative: no limit") << -5 << 0 << QList<int>{};
        QTest::newRow("lowered limit")
            << 90 << 5 << QList<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    }
    void countLimit()
    {
        QFETCH(int, limit);
        QFETCH(int, protectedOldest);
        QFETCH(QList<int>, removed);
        setInt(*m_state, keys::LimitItems, limit);
        // Storage order differs from age order, so that walking rows is not enough.
        for (int i = 0; i < 100; ++i) {
            const int rank = (i * 37) % 100;
            add(rank, rank < protectedOldest);
        }
        QVERIFY(CheckLimits(*m_state).ok);

        QList<int> expected;
        for (int rank = 0; rank < 100; ++rank) {
            if (!removed.contains(rank))
                expected.append(rank);
        }
        QCOMPARE(remainingRanks(), expected);
        QCOMPARE(savedRows(), int(expected.size())); // each deletion was saved
        QCOMPARE(m_state->cdsClipboardData.order(), ItemTable::Order::Natural);
        QVERIFY(!m_state->cdsClipboardData.updatesSuspended());
    }

    void sizeLimit_data()
    {
        QTest::addColumn<int>("limitItems");
        QTest::addColumn<int>("limitKB");
        QTest::addColumn<QList<int>>("remaining");
        // Ranks 0 and 1 are texts (no file), 2..5 files of 300 KB with 3 protected, 6 a text.
        QTest::newRow("texts first, then files until under") << 0 << 1000 << QList<int>{3, 4, 5, 6};
        QTest::newRow("only protected left") << 0 << 100 << QList<int>{3};
        QTest::newRow("both: count decides") << 3 << 5000 << QList<int>{3, 6};
        QTest::newRow("both: size decides") << 100 << 1000 << QList<int>{3, 4, 5, 6};
    }
    void sizeLimit()
    {
        QFETCH(int, limitItems);
        QFETCH(int, limitKB);
        QFETCH(QList<int>, remaining);
        setInt(*m_state, keys::LimitItems, limitItems);
        setInt(*m_state, keys::LimitKB, limitKB);
        add(6, false);
        add(4, false, QStringLiteral("c.bin"), 300);
        add(0, false);
        add(2, false, QStringLiteral("a.bin"), 300);
        add(5, false, QStringLiteral("d.bin"), 300);
        add(1, false);
        add(3, true, QStringLiteral("b.bin"), 300);
        QVERIFY(CheckLimits(*m_state).ok);
        QCOMPARE(remainingRanks(), remaining);
        const QStringList files{QStringLiteral("a.bin"), QStringLiteral("b.bin"),
                                QStringLiteral("c.bin"), QStringLiteral("d.bin")};
        for (int i = 0; i < files.size(); ++i) {
            QCOMPARE(QFileInfo::exists(m_state->folders.DataFolder + files[i]),
                     remaining.contains(i + 2));
        }
    }

    // The saves of one clipboard change are made together at its end, so the repository file
    // on disk does not shrink while the limit deletes: the limit must count the table as it
    // will be written, or it deletes everything unprotected.
    void sizeLimitCountsTheTableAsItWillBeWritten()
    {
        ItemTable &table = m_state->cdsClipboardData;
        for (int rank = 0; rank < 40; ++rank) {
            ItemRecord r;
            r.Caption = QStringLiteral("long %1").arg(rank);
            r.TheContent = QString(4000, QChar(u'a' + rank % 26));
            r.LastUsed = 46000 + rank;
            table.Append(r);
        }
        QVERIFY(SaveRepository(*m_state, table)); // the file holds all 40
        const QString file = m_state->folders.SettingsFolder + QLatin1String(RepositoryFileName);
        const std::int64_t fullKB = FileSizeKB(file);
        QVERIFY2(fullKB > 300, qPrintable(QString::number(fullKB)));
        setInt(*m_state, keys::LimitKB, 250);
        {
            const DeferredHooks oneSave(table);
            QVERIFY(CheckLimits(*m_state).ok);
            QCOMPARE(FileSizeKB(file), fullKB); // nothing written yet
        }
        const qsizetype left = table.size();
        QVERIFY2(left >= 25 && left <= 32, qPrintable(QString::number(left)));
        // The oldest went, and no more than needed: one more item would not fit.
        QCOMPARE(remainingRanks().first(), 40 - int(left));
        QVERIFY(SaveRepository(*m_state, table));
        QVERIFY(FileSizeKB(file) <= 250);
        QVERIFY(BytesToKB(QFileInfo(file).size() + packetRowBytes(table.at(0))) > 250);
    }

    void oldItems_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QStringList>("remaining");
        const QStringList all{"before midnight",   "at midnight", "yesterday",
                              "protected old.bin", "old.bin",     "old text"};
        QTest::newRow("one day") << 1
                                 << QStringList{"at midnight", "yesterday", "protected old.bin"};
        QTest::newRow("zero: never") << 0 << all;
        QTest::newRow("negative: never") << -3 << all;
    }
    void oldItems()
    {
        QFETCH(int, days);
        QFETCH(QStringList, remaining);
        setInt(*m_state, keys::OlderThanDays, days);
        ItemTable &t = m_state->cdsClipboardData;
        const auto put = [&](const QString &caption, const QDateTime &when, bool protectedItem) {
            ItemRecord r;
            r.Caption = caption;
            r.LastUsed = dateTimeToDays(when);
            r.Protected = protectedItem;
            r.ContentType = caption.endsWith(QLatin1String(".bin")) ? ctFile : ctText;
            if (r.ContentType == ctFile)
                writeFile(m_state->folders.DataFolder + caption, 10);
            t.Append(r);
        };
        const QDate today = m_clock.value.date();
        put(QStringLiteral("before midnight"), QDateTime(today.addDays(-2), QTime(23, 59, 59, 999)),
            false);
        put(QStringLiteral("at midnight"), QDateTime(today.addDays(-1), QTime(0, 0)), false);
        put(QStringLiteral("yesterday"), QDateTime(today.addDays(-1), QTime(18, 0)), false);
        put(QStringLiteral("protected old.bin"), QDateTime(today.addDays(-30), QTime(9, 0)), true);
        put(QStringLiteral("old.bin"), QDateTime(today.addDays(-30), QTime(9, 0)), false);
        put(QStringLiteral("old text"), QDateTime(today.addDays(-400), QTime(9, 0)), false);
        const int savedBefore = savedRows();

        int deleteSaves = 0;
        t.setAfterDelete([&] { ++deleteSaves; });
        QVERIFY(DeleteOldItems(*m_state).ok);
        QStringList left;
        for (const ItemRecord &r : t.rows())
            left.append(r.Caption);
        QCOMPARE(left, remaining);
        QCOMPARE(deleteSaves, 0);
        // Saved once at the end, and only when something went.
        QCOMPARE(savedRows(), remaining.size() < 6 ? int(remaining.size()) : savedBefore);
        QVERIFY(t.afterDeleteEnabled());
        QCOMPARE(QFileInfo::exists(m_state->folders.DataFolder + QStringLiteral("old.bin")),
                 remaining.contains(QStringLiteral("old.bin")));
        QVERIFY(
            QFileInfo::exists(m_state->folders.DataFolder + QStringLiteral("protected old.bin")));
    }

    void fileSizeRounding_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("kb");
        QTest::newRow("empty") << qint64(0) << qint64(0);
        QTest::newRow("512: half to even 0") << qint64(512) << qint64(0);
        QTest::newRow("513") << qint64(513) << qint64(1);
        QTest::newRow("1536: half to even 2") << qint64(1536) << qint64(2);
        QTest::newRow("2560: half to even 2") << qint64(2560) << qint64(2);
        QTest::newRow("3583") << qint64(3583) << qint64(3);
        QTest::newRow("3584: half to even 4") << qint64(3584) << qint64(4);
    }
    void fileSizeRounding()
    {
        QFETCH(qint64, bytes);
        QFETCH(qint64, kb);
        const QString path = m_dir.filePath(QStringLiteral("f"));
        writeFile(path, bytes);
        QCOMPARE(FileSizeKB(path), kb);
        QCOMPARE(FileSizeKB(m_dir.filePath(QStringLiteral("missing"))), qint64(-1));
    }

    void folderSizeStopsPastTheLimit()
    {
        const QString folder = m_dir.filePath(QStringLiteral("sizes"));
        for (int i = 0; i < 10; ++i)
            writeFile(folder + QStringLiteral("/%1/f").arg(i % 3), 10 * 1024);
        for (int i = 0; i < 10; ++i)
            writeFile(folder + QStringLiteral("/%1/g%2").arg(i % 3).arg(i), 10 * 1024);
        QCOMPARE(FolderSizeKB(folder, 0), qint64(30 + 100));
        QCOMPARE(FolderSizeKB(folder, 25), qint64(30));
        QCOMPARE(FolderSizeKB(folder, 1000), qint64(130));
    }
};

QTEST_GUILESS_MAIN(TestLimits)
#include "testlimits.moc"
