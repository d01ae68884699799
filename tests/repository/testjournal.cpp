#include "core/cipher.h"
#include "filesizelimit.h"
#include "filetree.h"
#include "repository/appstate.h"
#include "repository/checkpoint.h"
#include "repository/journal.h"
#include "repository/repositoryfile.h"
#include "repository/tablepacket.h"
#include "scriptedprompter.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorvo;
using quorvo::test::readAll;
using quorvo::test::writeFile;

namespace {

enum class Damage {
    CutInLastRecord, // at every byte of it
    BitFlippedInLastRecord,
    BitFlippedInFirstRecord,
    StrayBytesAfterLastRecord,
    // A flipped bit makes the length run past the journal's end, as a cut-off write's does.
    LengthPastTheEndInFirstRecord,
    LengthPastTheEndInMiddleRecord,
    LengthPastTheEndInLastRecord,
    ForeignKey,
    Empty,
};

struct Snapshot
{
    std::vector<ItemRecord> rows;
    std::int32_t nextId = 1;
    qsizetype journalSize = 0;
};

ItemRecord item(int n)
{
    ItemRecord r;
    r.Caption = QStringLiteral("caption %1 ☃").arg(n);
    r.TheContent = QStringLiteral("content %1\r\n").arg(n).repeated(1 + n % 5);
    r.LastUsed = 46000.25 + n;
    r.CopiedFrom = QStringLiteral("window %1").arg(n);
    r.ContentType = n % 7;
    r.Protected = n % 2;
    r.TimesUsed = n;
    r.ApplicationName = QStringLiteral("app%1").arg(n);
    r.ItemSize = n / 1024.0;
    return r;
}

QByteArray flipBit(QByteArray bytes, qsizetype at)
{
    bytes[at] = char(bytes[at] ^ 0x04);
    return bytes;
}

// The journal's pieces (header, records) enciphered again under another key.
QByteArray underOtherKey(const QByteArray &journal, const QList<qsizetype> &ends)
{
    const CipherKey other{0x1111, 0x2222, 0x3333};
    QByteArray out;
    qsizetype from = 0;
    for (const qsizetype end : ends) {
        const QByteArray plain = decrypted(journal.mid(from, end - from));
        QByteArray foreign(plain.size(), Qt::Uninitialized);
        EncryptBuffer(reinterpret_cast<const std::uint8_t *>(plain.constData()),
                      std::int32_t(plain.size()), reinterpret_cast<std::uint8_t *>(foreign.data()),
                      other, std::int32_t(foreign.size()));
        out += foreign;
        from = end;
    }
    return out;
}

} // namespace

class TestJournal : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<AppState> m_state;
    test::ScriptedPrompter m_prompter;
    test::FixedClock m_clock;

    // A program started anew over the same data folder.
    std::unique_ptr<AppState> restart()
    {
        m_prompter = {};
        auto state = std::make_unique<AppState>();
        state->folders.setDataFolder(m_dir.filePath(QStringLiteral("data")));
        state->prompter = &m_prompter;
        state->clock = &m_clock;
        state->SaveRetryWait = [](int) {};
        return state;
    }
    QString settingsFolder() const
    {
        return m_dir.filePath(QStringLiteral("data/VelmoraSettings/"));
    }
    QString journalPath() const { return settingsFolder() + QLatin1String(JournalFileName); }
    QString repositoryPath() const { return settingsFolder() + QLatin1String(RepositoryFileName); }
    Snapshot snapshot() const
    {
        const ItemTable &t = m_state->cdsClipboardData;
        return {t.rows(), t.nextId(), m_state->Saver.journalSize()};
    }
    // The rows a restarted program finds.
    Snapshot reloaded()
    {
        std::unique_ptr<AppState> fresh = restart();
        const RepositoryLoad load = LoadRepository(*fresh, fresh->cdsClipboardData);
        [&] { QVERIFY2(load.ok, qPrintable(load.error)); }();
        const ItemTable &t = fresh->cdsClipboardData;
        return {t.rows(), t.nextId(), QFileInfo(journalPath()).size()};
    }

    // A checkpoint file of two rows, then three journal records of appends, edits and
    // deletes; the states after each of them.
    std::vector<Snapshot> threeRecords()
    {
        ItemTable &t = m_state->cdsClipboardData;
        t.Append(item(0));
        t.Append(item(1));
        [&] { QVERIFY(SaveRepository(*m_state, t)); }();
        std::vector<Snapshot> states{snapshot()};
        {
            const DeferredHooks oneRecord(t);
            for (int n = 2; n < 5; ++n)
                t.Append(item(n));
        }
        states.push_back(snapshot());
        {
            const DeferredHooks oneRecord(t);
            t.Edit(1, [](ItemRecord &r) {
                r.Favorite = true;
                r.Group = QStringLiteral("kept");
            });
            t.deleteRow(0);
        }
        states.push_back(snapshot());
        {
            const DeferredHooks oneRecord(t);
            t.Append(item(5));
            t.Edit(0, [](ItemRecord &r) { r.TimesUsed += 10; });
            t.deleteRow(2);
        }
        states.push_back(snapshot());
        return states;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        m_state = restart();
        QVERIFY(QDir().mkpath(m_state->folders.SettingsFolder));
        QCOMPARE(m_state->folders.SettingsFolder, settingsFolder());
        QVERIFY(LoadRepository(*m_state, m_state->cdsClipboardData).ok);
    }
    void cleanup()
    {
        setCheckpointStageHook({});
        m_state.reset();
    }

    void damagedJournal_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<int>("recordsKept");
        QTest::addColumn<bool>("told");
        QTest::newRow("cut at every byte of the last record")
            << Damage::CutInLastRecord << 2 << false;
        QTest::newRow("bit flipped in the last record")
            << Damage::BitFlippedInLastRecord << 2 << true;
        QTest::newRow("bit flipped in the first record")
            << Damage::BitFlippedInFirstRecord << 0 << true;
        QTest::newRow("a few stray bytes after the last record")
            << Damage::StrayBytesAfterLastRecord << 3 << false;
        QTest::newRow("length of the first record past the end")
            << Damage::LengthPastTheEndInFirstRecord << 0 << true;
        QTest::newRow("length of the middle record past the end")
            << Damage::LengthPastTheEndInMiddleRecord << 1 << true;
        QTest::newRow("length of the last record past the end")
            << Damage::LengthPastTheEndInLastRecord << 2 << false;
        QTest::newRow("journal of another key") << Damage::ForeignKey << 0 << true;
        QTest::newRow("empty journal") << Damage::Empty << 0 << false;
    }
    void damagedJournal()
    {
        QFETCH(Damage, damage);
        QFETCH(int, recordsKept);
        QFETCH(bool, told);
        const std::vector<Snapshot> states = threeRecords();
        m_state.reset(); // killed: no checkpoint at close
        const QByteArray journal = readAll(journalPath());
        QCOMPARE(journal.size(), states[3].journalSize);
        const qsizetype firstRecord = journalHeaderSize();
        const qsizetype lastRecord = states[2].journalSize;

        QList<QByteArray> damaged;
        switch (damage) {
        case Damage::CutInLastRecord:
            for (qsizetype cut = lastRecord; cut < journal.size(); ++cut)
                damaged.append(journal.left(cut));
            break;
        case Damage::BitFlippedInLastRecord:
            // In the length, in the check sum, in the rows and in the last byte.
            for (const qsizetype at :
                 {qsizetype(0), qsizetype(5), qsizetype(20), journal.size() - lastRecord - 1})
                damaged.append(flipBit(journal, lastRecord + at));
            break;
        case Damage::BitFlippedInFirstRecord:
            damaged.append(flipBit(journal, firstRecord + 30));
            break;
        case Damage::StrayBytesAfterLastRecord:
            damaged.append(journal + QByteArray("\x01\x02\x03", 3));
            break;
        // The length's last byte gains 4 (the bytes after it decipher to other values): a
        // length of 64 MiB more, which the journal does not have.
        case Damage::LengthPastTheEndInFirstRecord:
            damaged.append(flipBit(journal, firstRecord + 3));
            break;
        case Damage::LengthPastTheEndInMiddleRecord:
            damaged.append(flipBit(journal, states[1].journalSize + 3));
            break;
        case Damage::LengthPastTheEndInLastRecord:
            damaged.append(flipBit(journal, lastRecord + 3));
            break;
        case Damage::ForeignKey:
            damaged.append(underOtherKey(journal, {firstRecord, states[1].journalSize,
                                                   states[2].journalSize, journal.size()}));
            break;
        case Damage::Empty:
            damaged.append(QByteArray());
            break;
        }

        const Snapshot &expected = states[size_t(recordsKept)];
        for (const QByteArray &bytes : std::as_const(damaged)) {
            const QString what = QStringLiteral("journal of %1 bytes").arg(bytes.size());
            writeFile(journalPath(), bytes);
            m_state = restart();
            QVERIFY(LoadRepository(*m_state, m_state->cdsClipboardData).ok);
            ItemTable &t = m_state->cdsClipboardData;
            QVERIFY2(t.rows() == expected.rows, qPrintable(what));
            QCOMPARE(t.nextId(), expected.nextId);
            QCOMPARE(m_prompter.messages.size(), told ? 1 : 0);
            // The journal lost what could not be read, so the next record is read again.
            QCOMPARE(QFileInfo(journalPath()).size(), std::max(expected.journalSize, firstRecord));
            t.Append(item(9));
            const std::vector<ItemRecord> withNext = t.rows();
            m_state.reset();
            const Snapshot again = reloaded();
            QVERIFY2(again.rows == withNext, qPrintable(what));
            QCOMPARE(m_prompter.messages.size(), 0); // told once only
            // Back to the file and journal of the case.
            QFile::remove(journalPath());
            m_state = restart();
        }
        // Each unreadable journal was kept aside whole.
        const QStringList kept =
            QDir(settingsFolder())
                .entryList({QStringLiteral("*.unreadable-*.journal")}, QDir::Files);
        QSet<QByteArray> keptBytes;
        for (const QString &name : kept)
            keptBytes.insert(readAll(settingsFolder() + name));
        QCOMPARE(keptBytes,
                 told ? QSet<QByteArray>(damaged.cbegin(), damaged.cend()) : QSet<QByteArray>());
    }

    // Without its copy aside the damaged journal is the only one of the changes it holds:
    // nothing cuts it or writes behind it, and the user is not told of a copy that is not.
    void damagedJournalThatCannotBeKeptAsideStaysWhole()
    {
        const std::vector<Snapshot> states = threeRecords();
        m_state.reset();
        const QByteArray damaged = flipBit(readAll(journalPath()), journalHeaderSize() + 30);
        writeFile(journalPath(), damaged);
        {
            test::FileSizeLimit full(16); // no copy of the journal can be written
            m_state = restart();
            QVERIFY(LoadRepository(*m_state, m_state->cdsClipboardData).ok);
            QVERIFY(m_state->cdsClipboardData.rows() == states[0].rows);
            QCOMPARE(m_prompter.messages.size(), 1);
            QVERIFY2(!m_prompter.messages[0].contains(QLatin1String("were kept as")),
                     qPrintable(m_prompter.messages[0]));
            QVERIFY2(m_prompter.messages[0].contains(QLatin1String("could not be kept aside")),
                     qPrintable(m_prompter.messages[0]));
            m_state->cdsClipboardData.Append(item(9));
            m_state.reset();
        }
        QCOMPARE(readAll(journalPath()), damaged);
        QVERIFY(QDir(settingsFolder()).entryList({QStringLiteral("*.unreadable-*")}).isEmpty());

        // Once a copy can be made, the next start makes it.
        m_state = restart();
        QVERIFY(LoadRepository(*m_state, m_state->cdsClipboardData).ok);
        QCOMPARE(m_prompter.messages.size(), 1);
        QVERIFY(m_prompter.messages[0].contains(QLatin1String("were kept as")));
        const QStringList kept =
            QDir(settingsFolder()).entryList({QStringLiteral("*.unreadable-*.journal")});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readAll(settingsFolder() + kept[0]), damaged);
    }

    // A link in the journal's place (another user's, in a folder others can write) is never
    // followed: neither opening the journal for appends nor emptying it after a whole-file
    // save cuts the file it points to.
    void linkInTheJournalsPlaceIsNotFollowed_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::newRow("journal opened for appends") << true;
        QTest::newRow("emptied after a whole-file save") << false;
    }
    void linkInTheJournalsPlaceIsNotFollowed()
    {
        QFETCH(bool, loaded);
        m_state.reset();
        QFile::remove(journalPath());
        const QString victim = m_dir.filePath(QStringLiteral("victim.txt"));
        writeFile(victim, "the victim's own words");
        QVERIFY(QFile::link(victim, journalPath()));

        m_state = restart();
        if (loaded)
            LoadRepository(*m_state, m_state->cdsClipboardData);
        m_state->cdsClipboardData.Append(item(1));
        QVERIFY(SaveRepository(*m_state, m_state->cdsClipboardData));
        m_state.reset();
        QCOMPARE(readAll(victim), QByteArray("the victim's own words"));
        QVERIFY(QFileInfo(journalPath()).isSymLink());
    }

    // A random sequence of appends, edits and deletes, saved in records of one or more
    // changes with checkpoints in between (some of them running while further changes are
    // appended), reads back as exactly the rows of a whole-file save of the same table.
    void replayEqualsWholeFileSave()
    {
        ItemTable &t = m_state->cdsClipboardData;
        QRandomGenerator gen(2026);
        int n = 0;
        for (int op = 0; op < 2000;) {
            const DeferredHooks oneRecord(t);
            for (int inRecord = 1 + int(gen.bounded(3)); inRecord > 0; --inRecord, ++op) {
                const int choice = int(gen.bounded(10));
                if (t.isEmpty() || choice < 5) {
                    t.Append(item(n++));
                } else if (choice < 8) {
                    const int row = int(gen.bounded(t.size()));
                    const quint32 touch = gen.generate();
                    t.Edit(row, [&](ItemRecord &r) {
                        r.TimesUsed += touch % 5;
                        r.Favorite = touch & 8;
                        r.TheContent += QString(int(touch % 40), QChar(u'a' + int(touch % 26)));
                    });
                } else {
                    t.deleteRow(int(gen.bounded(t.size())));
                }
            }
            if (gen.bounded(150) == 0)
                m_state->Saver.startCheckpoint(); // finished by a later wait, or at the end
            if (gen.bounded(400) == 0)
                m_state->Saver.waitForCheckpoint();
        }
        m_state->Saver.waitForCheckpoint();
        QVERIFY(!t.hasChanges());
        const std::vector<ItemRecord> live = t.rows();
        const std::int32_t liveNextId = t.nextId();
        QVERIFY(m_state->Saver.journalSize() > journalHeaderSize());
        m_state.reset();

        const Snapshot replayed = reloaded();
        QCOMPARE(replayed.rows.size(), live.size());
        QVERIFY(replayed.rows == live);
        QCOMPARE(replayed.nextId, liveNextId);

        // The same table written whole loads the same; and the checkpoint after the replay
        // writes the same packet a whole-file save writes.
        m_state = restart();
        QVERIFY(LoadRepository(*m_state, m_state->cdsClipboardData).ok);
        QVERIFY(m_state->Saver.close());
        QCOMPARE(QFileInfo(journalPath()).size(), journalHeaderSize());
        QCOMPARE(decrypted(readAll(repositoryPath())), writeTablePacket(live, liveNextId));
    }

    // The program killed in the middle of a checkpoint loses nothing and repeats nothing:
    // before the rename the old file and the journal hold everything, after it the new
    // file and the journal (whose records the file holds already) do.
    void checkpointKilled_data()
    {
        QTest::addColumn<CheckpointStage>("stage");
        QTest::addColumn<bool>("onWorker");
        QTest::newRow("before the rename, on the worker")
            << CheckpointStage::TemporaryFileWritten << true;
        QTest::newRow("before the journal is emptied, on the worker")
            << CheckpointStage::FileRenamed << true;
        QTest::newRow("before the rename, at close")
            << CheckpointStage::TemporaryFileWritten << false;
        QTest::newRow("before the journal is emptied, at close")
            << CheckpointStage::FileRenamed << false;
    }
    void checkpointKilled()
    {
        QFETCH(CheckpointStage, stage);
        QFETCH(bool, onWorker);
        const std::vector<Snapshot> states = threeRecords();
        const QByteArray fileBefore = readAll(repositoryPath());

        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // On the worker the kill waits for the append (saved while the checkpoint runs):
            // killed before it, the seventh item would rightly be lost.
            static std::atomic<bool> appended{false};
            setCheckpointStageHook([stage, onWorker](CheckpointStage reached) {
                if (reached != stage)
                    return;
                for (int i = 0; onWorker && !appended && i < 1000; ++i)
                    ::usleep(5000);
                ::kill(::getpid(), SIGKILL);
            });
            ItemTable &t = m_state->cdsClipboardData;
            if (onWorker) {
                m_state->Saver.startCheckpoint();
                t.Append(item(7)); // appended while the checkpoint runs
                appended = true;
                m_state->Saver.waitForCheckpoint();
            } else {
                t.Append(item(7));
                m_state->Saver.close();
            }
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        QCOMPARE(readAll(repositoryPath()) == fileBefore,
                 stage == CheckpointStage::TemporaryFileWritten);

        // What the killed program had saved: the three records and the seventh item, here
        // added without saving so as to leave the child's files alone.
        ItemTable &t = m_state->cdsClipboardData;
        t.setAfterPostEnabled(false);
        t.Append(item(7));
        const std::vector<ItemRecord> expected = t.rows();
        QCOMPARE(expected.size(), states[3].rows.size() + 1);
        m_state.reset();
        const Snapshot found = reloaded();
        QVERIFY(found.rows == expected);
        QCOMPARE(found.nextId, states[3].nextId + 1);
    }

    // A save that cannot write (the file limit stands for a full disk) is not taken for a
    // success: the cause is named, the user told once, the changes stay in memory and go
    // to the disk with the first save that works, which clears the report.
    void failingSaveIsReportedAndCaughtUp()
    {
        ItemTable &t = m_state->cdsClipboardData;
        t.Append(item(0));
        const Snapshot saved = snapshot();
        QStringList problems;
        connect(&m_state->Saver, &RepositorySaver::problemChanged, this,
                [&](const QString &p) { problems.append(p); });
        {
            test::FileSizeLimit full(rlim_t(QFileInfo(journalPath()).size() + 16));
            for (int n = 1; n <= 4; ++n)
                t.Append(item(n));
            QVERIFY(m_state->Saver.problem().contains(QLatin1String("File too large")));
            QCOMPARE(m_prompter.notifications.size(), 1);
            QCOMPARE(problems.size(), 1);
            QVERIFY(t.hasChanges());
            // Nothing half-written: the journal still reads as what was saved.
            QCOMPARE(QFileInfo(journalPath()).size(), saved.journalSize);
            QVERIFY(reloaded().rows == saved.rows);
            QCOMPARE(m_prompter.messages.size(), 0);
        }
        t.Edit(0, [](ItemRecord &r) { r.Favorite = true; });
        QVERIFY(m_state->Saver.problem().isEmpty());
        QCOMPARE(problems, (QStringList{problems.first(), QString()}));
        QVERIFY(!t.hasChanges());
        QCOMPARE(t.size(), 5);
        const std::vector<ItemRecord> all = t.rows();
        m_state.reset();
        QVERIFY(reloaded().rows == all);
    }
};

QTEST_GUILESS_MAIN(TestJournal)
#include "testjournal.moc"
