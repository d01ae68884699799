#include "repository/checkpoint.h"

#include "core/cipher.h"
#include "general/filewrite.h"
#include "repository/largebuffer.h"
#include "repository/tablepacket.h"

#include <limits>
#include <mutex>

namespace quorvo {

namespace {

std::mutex hookMutex;
std::function<void(CheckpointStage)> &stageHook()
{
    static std::function<void(CheckpointStage)> hook;
    return hook;
}

} // namespace

void setCheckpointStageHook(std::function<void(CheckpointStage)> hook)
{
    const std::lock_guard lock(hookMutex);
    stageHook() = std::move(hook);
}

void reachCheckpointStage(CheckpointStage stage)
{
    std::function<void(CheckpointStage)> hook;
    {
        const std::lock_guard lock(hookMutex);
        hook = stageHook();
    }
    if (hook)
        hook(stage);
}

QByteArray encipheredTablePacket(const std::vector<ItemRecord> &rows, std::int32_t nextId)
{
    const QByteArray packet = writeTablePacket(rows, nextId);
    // The cipher counts in 32 bits; the previous file is better than a broken one.
    if (packet.size() > std::numeric_limits<std::int32_t>::max())
        return {};
    QByteArray cipher = largeBuffer(packet.size());
    const auto n = static_cast<std::int32_t>(packet.size());
    EncryptBuffer(reinterpret_cast<const std::uint8_t *>(packet.constData()), n,
                  reinterpret_cast<std::uint8_t *>(cipher.data()), cipherKey(), n);
    return cipher;
}

OpResult writeRepositoryBytes(const QString &file, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return OpResult::failure(QStringLiteral("the item table is too large to be saved"));
    QString error;
    if (!writeFileAtomically(file, bytes, &error,
                             [] { reachCheckpointStage(CheckpointStage::TemporaryFileWritten); }))
        return OpResult::failure(error);
    return {};
}

void CheckpointWorker::start(const QString &file, std::vector<ItemRecord> rows, std::int32_t nextId,
                             std::function<void()> done)
{
    wait();
    m_finished = false;
    m_thread = std::thread([this, file, rows = std::move(rows), nextId, done = std::move(done)] {
        m_result = writeRepositoryBytes(file, encipheredTablePacket(rows, nextId));
        m_finished = true;
        if (done)
            done();
    });
}

OpResult CheckpointWorker::wait()
{
    if (!m_thread.joinable())
        return {};
    m_thread.join();
    return std::exchange(m_result, OpResult{});
}

} // namespace quorvo
