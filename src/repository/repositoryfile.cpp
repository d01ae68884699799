#include "repository/repositoryfile.h"

#include "core/cipher.h"
#include "core/translation.h"
#include "general/filewrite.h"
#include "repository/appstate.h"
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
QString asideName(const AppState &state)
{
    const QDateTime now = state.clock ? state.clock->now() : QDateTime::currentDateTime();
    const QString base = state.folders.SettingsFolder +
                         QStringLiteral("ClipboardContainer.unreadable-") +
                         now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base + QStringLiteral(".stm");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + u'-' + QString::number(n) + QStringLiteral(".stm");
    return name;
}

// Moves the file that could not be read out of the way of the next save, so that the table
// can start afresh.
void keepAside(AppState &state, const QString &file, RepositoryLoad &result)
{
    const QString aside = asideName(state);
    if (QFile::rename(file, aside)) {
        result.keptAsidePath = aside;
        qCWarning(lcRepository) << "unreadable repository kept as" << aside << ":" << result.error;
    } else {
        // Without a way to keep the old file, saving would destroy it: stay read-only.
        state.RepositoryReadOnly = true;
        qCWarning(lcRepository) << "unreadable repository could not be moved aside:" << file;
    }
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
    if (state.prompter)
        state.prompter->messageBox(text, MessageButtons::Ok, MessageKind::Warning);
}

// Puts rows read from a packet into table: unchanged, or as a migration with new `ID`s 1, 2, …
// in packet order. One reset of the table instead of one post per row.
void putRows(ItemTable &table, std::vector<ItemRecord> rows, std::int32_t nextId, bool migrate)
{
    if (migrate) {
        std::int32_t id = 0;
        for (ItemRecord &r : rows)
            r.ID = ++id;
        nextId = id + 1;
    }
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
    if (ownFile)
        state.RepositoryReadOnly = false;
    if (!QFileInfo::exists(file)) {
        table.CreateDataSet();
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
        const OpResult loaded = LoadTablePacket(state, data, table);
        if (loaded)
            return result;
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
    if (result.recoveredRows > 0) {
        qCWarning(lcRepository) << "recovered" << result.recoveredRows << "of" << held << "items";
        SaveRepository(state, table);
    }
    tellUnreadable(state, file, result, held);
    return result;
}

OpResult LoadTablePacket(AppState &state, const QByteArray &packet, ItemTable &table)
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
    putRows(table, std::move(rows), reader.nextId(), migrate);
    if (!migrate && table.nextId() != reader.nextId())
        qCWarning(lcRepository) << "next ID" << reader.nextId() << "corrected to" << table.nextId();
    if (migrate)
        SaveRepository(state, table); // the file in the designed layout, once
    return {};
}

bool SaveRepository(AppState &state, const ItemTable &table)
{
    if (state.RepositoryReadOnly)
        return false;
    std::lock_guard lock(state.RepositoryLock);
    QByteArray cipher;
    {
        const QByteArray packet = writeTablePacket(table);
        if (packet.size() > std::numeric_limits<std::int32_t>::max()) {
            // The cipher counts in 32 bits; the previous file is better than a broken one.
            qCWarning(lcRepository) << "the item table is too large to be saved";
            return false;
        }
        cipher = largeBuffer(packet.size());
        const CipherKey key = cipherKey();
        const auto n = static_cast<std::int32_t>(packet.size());
        EncryptBuffer(reinterpret_cast<const std::uint8_t *>(packet.constData()), n,
                      reinterpret_cast<std::uint8_t *>(cipher.data()), key, n);
    }
    const QString file = state.folders.SettingsFolder + QLatin1String(RepositoryFileName);
    for (int attempt = 1; attempt <= SaveAttempts; ++attempt) {
        QString error;
        if (writeFileAtomically(file, cipher, &error))
            return true;
        qCWarning(lcRepository) << "saving the repository failed, attempt" << attempt << ":"
                                << error;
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
