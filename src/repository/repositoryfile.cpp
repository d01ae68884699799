#include "repository/repositoryfile.h"

#include "core/cipher.h"
#include "core/translation.h"
#include "general/filewrite.h"
#include "repository/appstate.h"
#include "repository/checkpoint.h"
#include "repository/journal.h"
#include "repository/largebuffer.h"
#include "repository/repositorylog.h"
#include "repository/tablepacket.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <limits>

namespace quorvo {

namespace {

constexpr int SaveAttempts = 3;
constexpr int SaveRetryMs = 500;

bool isSameFolder(const QString &a, const QString &b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// A name beside the damaged file that no other file has, so that nothing is replaced.
QString asideName(const AppState &state, const QString &suffix = QStringLiteral(".stm"))
{
    const QDateTime now = state.clock ? state.clock->now() : QDateTime::currentDateTime();
    const QString base = state.folders.SettingsFolder +
                         QStringLiteral("ClipboardContainer.unreadable-") +
                         now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base + suffix;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + u'-' + QString::number(n) + suffix;
    return name;
}

void tellUser(AppState &state, const QString &text)
{
    if (state.prompter)
        state.prompter->messageBox(text, MessageButtons::Ok, MessageKind::Warning);
}

// Moves the file that could not be read out of the way of the next save, so that the table
// can start afresh.
void keepAside(AppState &state, const QString &file, RepositoryLoad &result)
{
    const QString aside = asideName(state);
    if (QFile::rename(file, aside)) {
        result.keptAsidePath = aside;
        // The journal's changes were made to that file and go with it.
        const QString journal = state.folders.SettingsFolder + QLatin1String(JournalFileName);
        if (QFileInfo::exists(journal))
            QFile::rename(journal, aside.chopped(4) + QStringLiteral(".journal"));
        qCWarning(lcRepository) << "unreadable repository kept as" << aside << ":" << result.error;
    } else {
        // Without a way to keep the old file, saving would destroy it: stay read-only.
        state.RepositoryReadOnly = true;
        qCWarning(lcRepository) << "unreadable repository could not be moved aside:" << file;
    }
}

// Replays the folder's journal onto the rows just read from there and gives the number of
// its bytes that are worth keeping. Damage (not a record cut short by a crash, which was
// never reported saved) is told to the user once: the journal is then kept aside whole
// and starts again from its readable part.
qsizetype replayFolderJournal(AppState &state, std::vector<ItemRecord> &rows,
                              std::int32_t &nextId, const QString &folder, bool ownFile)
{
    const QString path = folder + QLatin1String(JournalFileName);
    QFile in(path);
    if (!in.exists() || !in.open(QIODevice::ReadOnly))
        return 0;
    QByteArray bytes = largeBuffer(in.size());
    if (in.read(bytes.data(), bytes.size()) != bytes.size())
        bytes.clear();
    in.close();
    const JournalReplay replay = replayJournal(bytes, rows, nextId);
    if (replay.records > 0)
        qCInfo(lcRepository) << "replayed" << replay.records << "journal records";
    if (replay.cutShort)
        qCInfo(lcRepository) << "the journal's last record was cut short and is dropped";
    if (replay.damage.isEmpty())
        return replay.goodBytes;
    qCWarning(lcRepository) << "journal" << path << ":" << replay.damage;
    if (!ownFile)
        return replay.goodBytes;
    const QString lost = Translate(state, QStringLiteral("The last changes of the item list could "
                                                         "not be read, so the item list is as it "
                                                         "was saved before them."));
    const QString aside = asideName(state, QStringLiteral(".journal"));
    QFile copy(path);
    if (copy.copy(aside)) {
        tellUser(state, lost + u' ' +
                            Translate(state, QStringLiteral("The unreadable changes were kept "
                                                            "as %1."))
                                .arg(QDir::toNativeSeparators(aside)));
        return replay.goodBytes;
    }
    // The journal is the only copy of those changes: it stays as it is, and with it the
    // whole item list, which saving would overwrite.
    qCWarning(lcRepository) << "the damaged journal could not be copied aside:"
                            << copy.errorString();
    state.RepositoryReadOnly = true;
    tellUser(state, lost + u' ' +
                        Translate(state, QStringLiteral("They could not be kept aside either "
                                                        "(%1), so Quorvo keeps new items only "
                                                        "until it is closed."))
                            .arg(copy.errorString()));
    return replay.goodBytes;
}

void tellUnreadable(AppState &state, const QString &file, const RepositoryLoad &result,
                    quint32 heldRows)
{
    const QString recovered =
        Translate(state, QStringLiteral("Quorvo recovered %1 of the %2 items it held."))
            .arg(result.recoveredRows)
            .arg(heldRows);
    QString text;
    if (result.keptAsidePath.isEmpty()) {
        text = Translate(state, QStringLiteral("The item list %1 could not be read. Quorvo keeps "
                                               "new items only until it is closed."))
                   .arg(QDir::toNativeSeparators(file));
        if (result.recoveredRows > 0)
            text += u' ' + recovered;
    } else if (result.recoveredRows > 0) {
        text = Translate(state,
                         QStringLiteral("The item list could not be read. The old file was kept "
                                        "as %1."))
                   .arg(QDir::toNativeSeparators(result.keptAsidePath)) +
               u' ' + recovered;
    } else {
        text = Translate(state, QStringLiteral("The item list could not be read. The old "
                                               "file was kept as %1 and Quorvo starts "
                                               "with an empty item list."))
                   .arg(QDir::toNativeSeparators(result.keptAsidePath));
    }
    tellUser(state, text);
}

// Puts rows read from a packet into table: unchanged, or as a migration with new `ID`s 1, 2, …
// in packet order. One reset of the table instead of one post per row.
void putRows(ItemTable &table, std::vector<ItemRecord> rows, std::int32_t nextId, bool migrate,
             const RowsHook &beforePut = {})
{
    if (migrate) {
        std::int32_t id = 0;
        for (ItemRecord &r : rows)
            r.ID = ++id;
        nextId = id + 1;
    }
    if (beforePut)
        beforePut(rows, nextId);
    table.takeData(std::move(rows), nextId);
}

// The rows of a damaged packet that lie before the damage, put into table (left as it is when
// there are none); returns how many rows the packet says it held.
quint32 recoverInto(ItemTable &table, const QByteArray &packet, RepositoryLoad &result)
{
    TablePacketReader reader;
    if (!reader.open(packet, nullptr))
        return 0;
    const bool migrate = !layoutMatches(reader.fields()) && table.hasFields();
    std::vector<ItemRecord> rows;
    reader.recoverRows(rows, migrate);
    result.recoveredRows = int(rows.size());
    if (!rows.empty())
        putRows(table, std::move(rows), reader.nextId(), migrate);
    return reader.rowCount();
}

} // namespace

RepositoryLoad LoadRepository(AppState &state, ItemTable &table, const QString &folder)
{
    RepositoryLoad result;
    const QString from =
        folder.isEmpty() ? state.folders.SettingsFolder : withTrailingSeparator(folder);
    const bool ownFile = isSameFolder(from, state.folders.SettingsFolder);
    const QString file = from + QLatin1String(RepositoryFileName);
    // Only the item table saves into the folder's journal; another table loaded from there
    // (a look at what is saved) reads it and leaves it alone.
    const bool ownTable = ownFile && &table == &state.cdsClipboardData;
    if (ownTable)
        state.Saver.detach();
    if (ownFile)
        state.RepositoryReadOnly = false;
    if (!QFileInfo::exists(file)) {
        std::vector<ItemRecord> rows;
        std::int32_t nextId = 1;
        const qsizetype keep = replayFolderJournal(state, rows, nextId, from, ownFile);
        table.CreateDataSet();
        if (!rows.empty() || nextId != 1)
            table.takeData(std::move(rows), nextId);
        if (ownTable && !state.RepositoryReadOnly)
            state.Saver.attach(keep);
        return result;
    }

    std::lock_guard lock(state.RepositoryLock);
    QFile in(file);
    QByteArray data;
    if (!in.open(QIODevice::ReadOnly)) {
        result.error = in.errorString();
    } else if (in.size() > std::numeric_limits<std::int32_t>::max()) {
        result.error = QStringLiteral("larger than the cipher can read");
    } else {
        data = largeBuffer(in.size());
        if (in.read(data.data(), data.size()) != data.size())
            result.error =
                in.errorString().isEmpty() ? QStringLiteral("short read") : in.errorString();
    }
    in.close();
    if (result.error.isEmpty()) {
        // Deciphered in place: a large repository is not held twice.
        const CipherKey key = cipherKey();
        auto *bytes = reinterpret_cast<std::uint8_t *>(data.data());
        const auto n = static_cast<std::int32_t>(data.size());
        DecryptBuffer(bytes, n, bytes, key, n);
        // The journal goes onto the rows before they go into the table: one reset of the
        // table, no copy of its rows.
        qsizetype keep = 0;
        const OpResult loaded = LoadTablePacket(
            state, data, table, [&](std::vector<ItemRecord> &rows, std::int32_t &nextId) {
                keep = replayFolderJournal(state, rows, nextId, from, ownFile);
            });
        if (loaded) {
            if (ownTable && !state.RepositoryReadOnly)
                state.Saver.attach(keep);
            return result;
        }
        result.error = loaded.message;
    } else {
        data.clear(); // not the file's bytes: nothing to recover from
    }
    result.ok = false;
    if (!ownFile)
        return result;
    keepAside(state, file, result);
    table.CreateDataSet();
    const quint32 held = recoverInto(table, data, result);
    // Recovered rows go into the item table's own file; another table only looks.
    if (result.recoveredRows > 0 && ownTable && !state.RepositoryReadOnly) {
        qCWarning(lcRepository) << "recovered" << result.recoveredRows << "of" << held << "items";
        SaveRepository(state, table);
    }
    if (ownTable && !state.RepositoryReadOnly)
        state.Saver.attach(0);
    tellUnreadable(state, file, result, held);
    return result;
}

OpResult LoadTablePacket(AppState &state, const QByteArray &packet, ItemTable &table,
                         const RowsHook &beforePut)
{
    TablePacketReader reader;
    QString error;
    if (!reader.open(packet, &error))
        return OpResult::failure(error);
    // A table without fields (the import) takes any layout unchanged. The whole packet is read
    // before the table is touched, so that a damaged packet leaves the table as it was; a
    // migration never copies the first field, the `ID`.
    const bool migrate = !layoutMatches(reader.fields()) && table.hasFields();
    std::vector<ItemRecord> rows;
    if (!reader.readRows(rows, migrate, &error))
        return OpResult::failure(error);
    if (migrate)
        qCInfo(lcRepository) << "migrating" << rows.size() << "items from another table layout";
    putRows(table, std::move(rows), reader.nextId(), migrate, beforePut);
    if (!migrate && !beforePut && table.nextId() != reader.nextId())
        qCWarning(lcRepository) << "next ID" << reader.nextId() << "corrected to" << table.nextId();
    // The file in the designed layout, once; another table (a look at what a folder holds)
    // is migrated in memory only and never saved over the item table's file.
    if (migrate && &table == &state.cdsClipboardData)
        SaveRepository(state, table);
    return {};
}

bool SaveRepository(AppState &state, const ItemTable &table, QString *error)
{
    if (state.RepositoryReadOnly)
        return false;
    // A checkpoint in progress writes the same file.
    state.Saver.waitForCheckpoint();
    std::lock_guard lock(state.RepositoryLock);
    const QByteArray cipher = encipheredTablePacket(table.rows(), table.nextId());
    if (cipher.isEmpty()) {
        qCWarning(lcRepository) << "the item table is too large to be saved";
        if (error)
            *error = QStringLiteral("the item table is too large to be saved");
        return false;
    }
    const QString file = state.folders.SettingsFolder + QLatin1String(RepositoryFileName);
    for (int attempt = 1; attempt <= SaveAttempts; ++attempt) {
        const OpResult written = writeRepositoryBytes(file, cipher);
        if (written) {
            state.Saver.repositoryWritten(&table == &state.cdsClipboardData);
            return true;
        }
        qCWarning(lcRepository) << "saving the repository failed, attempt" << attempt << ":"
                                << written.message;
        if (error)
            *error = written.message;
        if (attempt < SaveAttempts) {
            if (state.SaveRetryWait)
                state.SaveRetryWait(SaveRetryMs);
            else
                QThread::msleep(SaveRetryMs);
        }
    }
    return false;
}

} // namespace quorvo
