#include "core/cipher.h"
#include "filesizelimit.h"
#include "filetree.h"
#include "packetwriter.h"
#include "repository/appstate.h"
#include "repository/repositoryfile.h"
#include "repository/tablepacket.h"
#include "scriptedprompter.h"

#include <QDataStream>
#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <limits>
#include <sys/resource.h>

using namespace quorvo;
using quorvo::test::readAll;
using quorvo::test::writeFile;
using quorvo::test::designed;
using quorvo::test::Field;
using quorvo::test::packet;

namespace {

QVariantList designedRow(int id, int n)
{
    return {id,
            QStringLiteral("caption %1").arg(n),
            QStringLiteral("content %1\r\nline").arg(n),
            46188.25 + n,
            QStringLiteral("from %1").arg(n),
            QStringLiteral("group %1").arg(n),
            n % 7,
            n % 2 == 0,
            n % 3 == 0,
            qint64(1) << (33 + n),
            QStringLiteral("app%1").arg(n),
            46190.5,
            1.5 * n,
            4 * (n % 2),
            0};
}

// With QUORVO_SEED_DIR set, the packets of these tests are also written there as the fuzz
// target's seed corpus (scripts/make-fuzz-seeds.sh); large ones would only slow it down.
void saveSeed(const QByteArray &plain)
{
    const QString dir = qEnvironmentVariable("QUORVO_SEED_DIR");
    if (dir.isEmpty() || plain.size() > 64 * 1024)
        return;
    QString name = QString::fromLatin1(QTest::currentDataTag()).toLower();
    name.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    QDir().mkpath(dir);
    writeFile(dir + u'/' + name, plain);
}

// The designed packet of rows with these IDs, the first row changed in one column.
QByteArray designedPacket(qint32 nextId, const QList<int> &ids, int column = -1,
                          const QVariant &value = {})
{
    QList<QVariantList> rows;
    for (int n = 0; n < ids.size(); ++n)
        rows.append(designedRow(ids[n], n));
    if (column >= 0)
        rows[0][column] = value;
    return packet(designed(), nextId, rows);
}

// A packet of another layout whose rows are one Boolean each.
QByteArray booleanRows(quint32 count)
{
    QByteArray bytes = packet({{"Flag", 6}}, 1, {});
    bytes.chop(8); // the row count 0 and the end mark
    QDataStream out(&bytes, QIODevice::Append);
    out.setByteOrder(QDataStream::LittleEndian);
    out << count;
    bytes.append(QByteArray(qsizetype(count), '\1'));
    return bytes.append("QEND", 4);
}

QVariant valueOf(const ItemRecord &r, const QString &field)
{
    if (field == QLatin1String("LastUsed"))
        return r.LastUsed;
    if (field == QLatin1String("ReminderDate"))
        return r.ReminderDate;
    return r.Caption;
}

} // namespace

class TestRepositoryFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<AppState> m_state;
    test::ScriptedPrompter m_prompter;
    test::FixedClock m_clock;

    QString repositoryPath() const
    {
        return m_state->folders.SettingsFolder + QLatin1String(RepositoryFileName);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        m_state = std::make_unique<AppState>();
        m_state->folders.setDataFolder(m_dir.filePath(QStringLiteral("data")));
        QVERIFY(QDir().mkpath(m_state->folders.SettingsFolder));
        m_prompter = {};
        m_state->prompter = &m_prompter;
        m_state->clock = &m_clock;
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("deletedAtEnd");
        QTest::newRow("empty table, next ID kept") << 3 << 3;
        QTest::newRow("one row") << 1 << 0;
        QTest::newRow("many rows after deletions") << 400 << 17;
    }
    void roundTrip()
    {
        QFETCH(int, rows);
        QFETCH(int, deletedAtEnd);
        ItemTable &t = m_state->cdsClipboardData;
        t.setAfterPostEnabled(false);
        t.setAfterDeleteEnabled(false);
        QRandomGenerator gen(11);
        for (int i = 0; i < rows; ++i) {
            ItemRecord r;
            r.Caption = QStringLiteral("Zoë ☃ \U0001D11E %1").arg(i);
            QString content(int(gen.bounded(3000)), Qt::Uninitialized);
            for (QChar &c : content)
                c = QChar(char16_t(gen.bounded(1, 0xD800)));
            r.TheContent = content;
            r.LastUsed = i == 0 ? -1.25 : 46188.0 + gen.generateDouble();
            r.CopiedFrom = i % 2 ? QString() : QString(255, u'c');
            r.Group = QString(50, u'g');
            r.ContentType = i == 0 ? std::numeric_limits<qint32>::max() : i % 9;
            r.Protected = i % 2;
            r.Favorite = i % 3 == 0;
            r.TimesUsed = i == 0 ? std::numeric_limits<qint64>::min() : qint64(gen.generate64());
            r.ApplicationName = QStringLiteral("app\u0000with nul %1").arg(i);
            r.ReminderDate = i % 4 ? 0 : 46200.999999;
            r.ItemSize = i == 0 ? -1 : gen.generateDouble() * 1e6;
            r.WithReminder = i % 4 ? 0 : 4;
            r.EventType = i == 0 ? std::numeric_limits<qint32>::min() : 0;
            t.Append(r);
        }
        for (int i = 0; i < deletedAtEnd; ++i)
            t.deleteRow(int(gen.bounded(t.size())));
        QVERIFY(SaveRepository(*m_state, t));
        saveSeed(writeTablePacket(t));

        ItemTable loaded;
        const RepositoryLoad result = LoadRepository(*m_state, loaded);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(loaded.nextId(), t.nextId());
        QCOMPARE(loaded.size(), t.size());
        QVERIFY(loaded.rows() == t.rows());
        // Stored enciphered: no UTF-16 caption is visible in the file.
        QVERIFY(!readAll(repositoryPath()).contains(QByteArray("c\0a\0p", 5)));
    }

    void missingFileGivesEmptyTable()
    {
        ItemTable t(ItemTable::Layout::NoFields);
        QVERIFY(LoadRepository(*m_state, t).ok);
        QVERIFY(t.hasFields());
        QVERIFY(t.isEmpty());
        QCOMPARE(t.nextId(), 1);
        QVERIFY(!QFileInfo::exists(repositoryPath()));
    }

    void layoutChangeMigrates_data()
    {
        QTest::addColumn<QList<Field>>("fields");
        QTest::addColumn<bool>("migrates");
        QTest::addColumn<QStringList>("lostFields");

        QTest::newRow("same fields, other order") << [] {
            QList<Field> f = designed();
            f.move(5, 1);
            return f;
        }() << false << QStringList{};
        QTest::newRow("field missing") << [] {
            QList<Field> f = designed();
            f.removeAt(5);
            return f;
        }() << true << QStringList{"Group"};
        QTest::newRow("field added") << [] {
            QList<Field> f = designed();
            f.append({"Colour", 7, 20});
            return f;
        }() << true << QStringList{};
        QTest::newRow("field renamed") << [] {
            QList<Field> f = designed();
            f[1].name = "Title";
            return f;
        }() << true << QStringList{"Caption"};
        QTest::newRow("other type") << [] {
            QList<Field> f = designed();
            f[9].type = 4; // TimesUsed as a float
            return f;
        }() << true << QStringList{};
        QTest::newRow("other size") << [] {
            QList<Field> f = designed();
            f[1].size = 100;
            return f;
        }() << true << QStringList{};
    }
    void layoutChangeMigrates()
    {
        QFETCH(QList<Field>, fields);
        QFETCH(bool, migrates);
        QFETCH(QStringList, lostFields);

        // The rows as the designed layout sees them, with IDs 5, 9, 12 and next ID 20.
        const QList<int> ids{5, 9, 12};
        const QList<Field> d = designed();
        QList<QVariantList> rows;
        for (int n = 0; n < ids.size(); ++n) {
            const QVariantList full = designedRow(ids[n], n);
            QVariantList row;
            for (const Field &f : fields) {
                qsizetype i = 0;
                while (i < d.size() && d[i].name != f.name)
                    ++i;
                row.append(i < d.size() ? full[i] : QVariant(QStringLiteral("extra %1").arg(n)));
            }
            if (fields[1].name == "Title")
                row[1] = full[1];
            rows.append(row);
        }
        saveSeed(packet(fields, 20, rows));
        const QByteArray cipher = encrypted(packet(fields, 20, rows));

        // A table without fields (the import) takes any layout unchanged and saves nothing.
        const QString other = m_dir.filePath(QStringLiteral("other/"));
        QVERIFY(QDir().mkpath(other));
        writeFile(other + RepositoryFileName, cipher);
        ItemTable imported(ItemTable::Layout::NoFields);
        QVERIFY(LoadRepository(*m_state, imported, other).ok);
        QCOMPARE(imported.nextId(), 20);
        QCOMPARE(imported.at(2).ID, 12);
        QVERIFY(!QFileInfo::exists(repositoryPath()));
        // Another table of the designed layout (a look at what a folder holds) is migrated in
        // memory only: nothing is saved, over the item table's file least of all.
        ItemTable look;
        QVERIFY(LoadRepository(*m_state, look, other).ok);
        QCOMPARE(look.at(2).ID, migrates ? 3 : 12);
        QVERIFY(!QFileInfo::exists(repositoryPath()));

        writeFile(repositoryPath(), cipher);
        ItemTable &t = m_state->cdsClipboardData;
        int postSaves = 0;
        t.setAfterPost([&] { ++postSaves; });
        const RepositoryLoad result = LoadRepository(*m_state, t);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(postSaves, 0);
        QCOMPARE(t.size(), 3);
        QCOMPARE(t.nextId(), migrates ? 4 : 20);

        for (int n = 0; n < 3; ++n) {
            const QVariantList full = designedRow(ids[n], n);
            const ItemRecord &r = t.at(n);
            QCOMPARE(r.ID, migrates ? n + 1 : ids[n]);
            QCOMPARE(r.Caption, lostFields.contains("Caption") ? QString() : full[1].toString());
            QCOMPARE(r.TheContent, full[2].toString());
            QCOMPARE(r.LastUsed, full[3].toDouble());
            QCOMPARE(r.Group, lostFields.contains("Group") ? QString() : full[5].toString());
            QCOMPARE(r.Favorite, full[8].toBool());
            QCOMPARE(r.TimesUsed, full[9].toLongLong());
            QCOMPARE(r.ItemSize, full[12].toDouble());
        }

        // A migrated file is rewritten once, in the designed layout.
        const QByteArray stored = decrypted(readAll(repositoryPath()));
        TablePacketReader reader;
        QVERIFY(reader.open(stored, nullptr));
        QCOMPARE(layoutMatches(reader.fields()), true);
        QCOMPARE(stored == packet(fields, 20, rows), !migrates);
    }

    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<int>("rows"); // -1: unreadable, kept aside
        QTest::addColumn<int>("nextId");
        QTest::addColumn<QList<int>>("ids"); // of the first rows
        QTest::addColumn<QString>("field");  // a field of the first row, and its value
        QTest::addColumn<QVariant>("value");

        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        const qint32 top = std::numeric_limits<qint32>::max();
        const QList<int> ids{5, 9, 12};
        const QVariant noDate(0.0);
        QTest::newRow("LastUsed NaN")
            << designedPacket(20, ids, 3, nan) << 3 << 20 << ids << "LastUsed" << noDate;
        QTest::newRow("LastUsed infinite")
            << designedPacket(20, ids, 3, inf) << 3 << 20 << ids << "LastUsed" << noDate;
        QTest::newRow("ReminderDate minus infinity")
            << designedPacket(20, ids, 11, -inf) << 3 << 20 << ids << "ReminderDate" << noDate;
        QTest::newRow("LastUsed in the year 10000")
            << designedPacket(20, ids, 3, 2958466.0) << 3 << 20 << ids << "LastUsed" << noDate;
        QTest::newRow("LastUsed before the year 100")
            << designedPacket(20, ids, 3, -657435.0) << 3 << 20 << ids << "LastUsed" << noDate;
        QTest::newRow("ReminderDate 1e300 days")
            << designedPacket(20, ids, 11, 1e300) << 3 << 20 << ids << "ReminderDate" << noDate;
        QTest::newRow("last day of the calendar kept")
            << designedPacket(20, ids, 3, 2958465.75) << 3 << 20 << ids << "LastUsed"
            << QVariant(2958465.75);
        const QList<Field> dateAndText{{"Key", 2}, {"Caption", 5}, {"LastUsed", 7, 20}};
        QTest::newRow("NaN date migrated into a text field")
            << packet(dateAndText, 9, {{7, nan, "46000.5"}}) << 1 << 2 << QList<int>{1} << "Caption"
            << QVariant(QString());
        QTest::newRow("text nan migrated into a date field")
            << packet(dateAndText, 9, {{7, 46000.5, "nan"}}) << 1 << 2 << QList<int>{1}
            << "LastUsed" << noDate;

        QTest::newRow("next ID below the largest ID")
            << designedPacket(10, ids) << 3 << 13 << ids << "" << QVariant();
        QTest::newRow("next ID negative")
            << designedPacket(-7, ids) << 3 << 13 << ids << "" << QVariant();
        QTest::newRow("next ID at the largest value")
            << designedPacket(top, ids) << 3 << 4 << QList<int>{1, 2, 3} << "" << QVariant();
        QTest::newRow("an ID at the largest value") << designedPacket(top, {5, 9, top}) << 3 << 4
                                                    << QList<int>{1, 2, 3} << "" << QVariant();

        QTest::newRow("4096 one-byte rows migrated")
            << booleanRows(4096) << 4096 << 4097 << QList<int>{1, 2, 3} << "" << QVariant();
        QTest::newRow("two million one-byte rows")
            << booleanRows(2000000) << -1 << 1 << QList<int>{} << "" << QVariant();
    }
    void badFiles()
    {
        QFETCH(QByteArray, plain);
        QFETCH(int, rows);
        QFETCH(int, nextId);
        QFETCH(QList<int>, ids);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        saveSeed(plain);
        writeFile(repositoryPath(), encrypted(plain));

        ItemTable &t = m_state->cdsClipboardData;
        const RepositoryLoad result = LoadRepository(*m_state, t);
        if (rows < 0) {
            QVERIFY(!result.ok);
            QVERIFY(!result.keptAsidePath.isEmpty());
            QCOMPARE(result.recoveredRows, 0);
            QVERIFY(t.isEmpty());
            return;
        }
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(t.size(), rows);
        QCOMPARE(t.nextId(), nextId);
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(t.at(i).ID, ids[i]);
        if (!field.isEmpty())
            QCOMPARE(valueOf(t.at(0), field), value);
        // A new item gets an ID no row holds, and the one after it follows.
        QCOMPARE(t.Append({}), nextId);
        QCOMPARE(t.nextId(), nextId + 1);
    }

    void failedSaveLeavesPreviousFile()
    {
        ItemTable &t = m_state->cdsClipboardData;
        t.setAfterPostEnabled(false);
        ItemRecord r;
        r.TheContent = QStringLiteral("small");
        t.Append(r);
        QVERIFY(SaveRepository(*m_state, t));
        const QByteArray before = readAll(repositoryPath());

        r.TheContent = QString(100000, u'x');
        t.Append(r);
        QList<int> waits;
        m_state->SaveRetryWait = [&](int ms) { waits.append(ms); };
        {
            test::FileSizeLimit limit(4096);
            QVERIFY(!SaveRepository(*m_state, t));
        }
        QCOMPARE(waits, (QList<int>{500, 500}));
        QCOMPARE(readAll(repositoryPath()), before);
        QCOMPARE(QDir(m_state->folders.SettingsFolder).entryList(QDir::Files),
                 QStringList{RepositoryFileName});

        // Two failures, then the third attempt writes the whole table.
        waits.clear();
        {
            test::FileSizeLimit limit(4096);
            m_state->SaveRetryWait = [&](int ms) {
                waits.append(ms);
                if (waits.size() == 2)
                    limit.lift();
            };
            QVERIFY(SaveRepository(*m_state, t));
        }
        QCOMPARE(waits.size(), 2);
        ItemTable loaded;
        QVERIFY(LoadRepository(*m_state, loaded).ok);
        QVERIFY(loaded.rows() == t.rows());
        QVERIFY(m_prompter.messages.isEmpty());
    }

    void unreadableFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("recovered"); // rows wholly before the damaged place
        QTest::addColumn<int>("nextId");    // of the table that starts
        ItemTable t;
        t.setAfterPostEnabled(false);
        for (int i = 0; i < 20; ++i) {
            ItemRecord r;
            r.TheContent = QStringLiteral("item %1").arg(i);
            t.Append(r);
        }
        const QByteArray plain = writeTablePacket(t);
        const QByteArray good = encrypted(plain);
        // Where row k starts; the cipher garbles everything after a damaged byte.
        const auto rowStart = [&](int k) {
            qsizetype at = plain.size() - 4;
            for (int i = k; i < t.size(); ++i)
                at -= packetRowBytes(t.at(i));
            return at;
        };
        const auto flipped = [&](qsizetype at) {
            QByteArray b = good;
            b[at] = char(b[at] ^ 0x10);
            return b;
        };
        QTest::newRow("cut inside the last row") << good.left(good.size() - 9) << 19 << 21;
        QTest::newRow("cut inside row 7") << good.left(rowStart(7) + 5) << 7 << 21;
        QTest::newRow("cut after row 7") << good.left(rowStart(8)) << 8 << 21;
        QTest::newRow("one byte damaged in row 11's text")
            << flipped(rowStart(11) + 10) << 11 << 21;
        QTest::newRow("last byte of row 15 damaged") << flipped(rowStart(16) - 1) << 15 << 21;
        QTest::newRow("end mark damaged") << flipped(good.size() - 2) << 20 << 21;
        QTest::newRow("a byte after the end mark") << good + "x" << 20 << 21;
        QTest::newRow("header damaged") << flipped(12) << 0 << 1;
        QByteArray foreign(plain.size(), Qt::Uninitialized);
        const CipherKey otherKey{0x1111, 0x2222, 0x3333};
        EncryptBuffer(reinterpret_cast<const std::uint8_t *>(plain.constData()),
                      std::int32_t(plain.size()), reinterpret_cast<std::uint8_t *>(foreign.data()),
                      otherKey, std::int32_t(foreign.size()));
        QTest::newRow("another key") << foreign << 0 << 1;
        QTest::newRow("empty file") << QByteArray() << 0 << 1;

        // Another layout: the recovered rows are migrated.
        QList<Field> fields = designed();
        fields.removeAt(5);
        QList<QVariantList> rows;
        for (int i = 0; i < 5; ++i) {
            rows.append(designedRow(i + 1, i));
            rows.last()[2] = QStringLiteral("item %1").arg(i);
            rows.last().removeAt(5);
        }
        const QByteArray other = encrypted(packet(fields, 6, rows));
        const qsizetype row3 = packet(fields, 6, rows.mid(0, 3)).size() - 4;
        QTest::newRow("another layout cut inside row 3") << other.left(row3 + 5) << 3 << 4;
    }
    void unreadableFileIsKeptAside()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, recovered);
        QFETCH(int, nextId);
        saveSeed(decrypted(bytes));
        writeFile(repositoryPath(), bytes);

        // From another folder (the import) it is only an error; nothing moves.
        const QString other = m_dir.filePath(QStringLiteral("other/"));
        QVERIFY(QDir().mkpath(other));
        writeFile(other + RepositoryFileName, bytes);
        ItemTable importTable(ItemTable::Layout::NoFields);
        const RepositoryLoad imported = LoadRepository(*m_state, importTable, other);
        QVERIFY(!imported.ok);
        QVERIFY(imported.keptAsidePath.isEmpty());
        QCOMPARE(readAll(other + RepositoryFileName), bytes);

        ItemTable &t = m_state->cdsClipboardData;
        ItemRecord before;
        before.TheContent = QStringLiteral("not from the file");
        t.setAfterPostEnabled(false);
        t.Append(before);
        t.setAfterPostEnabled(true);
        const RepositoryLoad result = LoadRepository(*m_state, t);
        QVERIFY(!result.ok);
        QVERIFY(!result.keptAsidePath.isEmpty());
        QCOMPARE(readAll(result.keptAsidePath), bytes);
        QCOMPARE(result.recoveredRows, recovered);
        QCOMPARE(t.size(), recovered);
        for (int i = 0; i < recovered; ++i) {
            QCOMPARE(t.at(i).ID, i + 1);
            QCOMPARE(t.at(i).TheContent, QStringLiteral("item %1").arg(i));
        }
        QCOMPARE(m_prompter.messages.size(), 1);
        QVERIFY(m_prompter.messages.first().contains(result.keptAsidePath));
        QCOMPARE(m_prompter.messages.first().contains(
                     QStringLiteral("recovered %1 of the ").arg(recovered)),
                 recovered > 0);

        // The recovered rows are stored at once; the first new item follows them, and the
        // kept file stays as it was.
        ItemTable reloaded;
        QVERIFY(LoadRepository(*m_state, reloaded).ok);
        QCOMPARE(reloaded.size(), recovered);
        ItemRecord r;
        r.TheContent = QStringLiteral("new");
        QCOMPARE(t.Append(r), nextId);
        ItemTable loaded;
        QVERIFY(LoadRepository(*m_state, loaded).ok);
        QCOMPARE(loaded.size(), recovered + 1);
        QCOMPARE(readAll(result.keptAsidePath), bytes);
        QCOMPARE(m_prompter.messages.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRepositoryFile)
#include "testrepositoryfile.moc"
