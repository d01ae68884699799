#pragma once

#include "repository/itemrecord.h"
#include "repository/opresult.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace quorvo {

// The repository file written whole (a checkpoint): the packet of the rows, enciphered,
// through a temporary file renamed over the old one.
QByteArray encipheredTablePacket(const std::vector<ItemRecord> &rows, std::int32_t nextId);

// The points of a checkpoint at which a crash must lose nothing; crash tests stop there.
enum class CheckpointStage {
    TemporaryFileWritten, // the new file is complete under its temporary name
    FileRenamed,          // the new file is in place; the journal is not emptied yet
};
void setCheckpointStageHook(std::function<void(CheckpointStage)> hook);
void reachCheckpointStage(CheckpointStage stage);

// Writes bytes as the repository file; the cause of a failure names the system's error.
OpResult writeRepositoryBytes(const QString &file, const QByteArray &bytes);

// One checkpoint at a time on a thread of its own, from a snapshot of the rows (their
// strings are shared with the table, not copied), so that the user-interface thread does
// not wait for the enciphering and the disk.
class CheckpointWorker final
{
public:
    CheckpointWorker() = default;
    ~CheckpointWorker() { wait(); }
    CheckpointWorker(const CheckpointWorker &) = delete;
    CheckpointWorker &operator=(const CheckpointWorker &) = delete;

    bool busy() const { return m_thread.joinable(); }
    bool finished() const { return m_finished.load(); }
    // done runs on the worker thread once the file is written or the write failed.
    void start(const QString &file, std::vector<ItemRecord> rows, std::int32_t nextId,
               std::function<void()> done);
    // Waits for the checkpoint in progress, if any, and gives its result.
    OpResult wait();

private:
    std::thread m_thread;
    std::atomic<bool> m_finished{false};
    OpResult m_result;
};

} // namespace quorvo
