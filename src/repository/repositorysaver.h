#pragma once

#include "repository/checkpoint.h"
#include "repository/itemtable.h"
#include "repository/journal.h"

#include <QObject>
#include <QTimer>

namespace quorvo {

struct AppState;

// Keeps the item table saved: each change as one record appended to the journal (cheap,
// whatever the table's size), and now and then the whole repository file written from a
// snapshot on a worker thread (a checkpoint), after which the journal starts again.
//
// A save that fails (a full disk) is not hidden: the cause is reported once per episode,
// the unsaved changes stay in the table's change list and are written by the next save
// that works (the next change, or a retry on a timer), and then the report clears.
class RepositorySaver final : public QObject
{
    Q_OBJECT

public:
    explicit RepositorySaver(AppState &state);
    ~RepositorySaver() override;

    // The item table has just been loaded from SettingsFolder, with the journal's first
    // journalKeep bytes replayed: appends go to that journal from now on.
    void attach(qsizetype journalKeep);
    // Saves what is unsaved into the journal in use and lets go of it, before the table is
    // loaded again (perhaps from another folder).
    void detach();
    bool attached() const { return m_attached; }

    // The table's after-post and after-delete hook: the unsaved changes as one record.
    bool SaveChanges();
    // Starts a checkpoint on the worker thread unless one is running.
    void startCheckpoint();
    // Waits for a running checkpoint and finishes it.
    void waitForCheckpoint();
    // At close: the remaining changes and the whole file, waiting for both.
    bool close();
    // The repository file was just written whole from the table: the journal's records
    // are in it.
    void repositoryWritten(bool fromOwnTable);

    // Why saving fails at the moment, empty while it works.
    QString problem() const { return m_problem; }
    qsizetype journalSize() const { return m_journal.size(); }

    // Without changes, a checkpoint follows this long after the last append.
    static constexpr int IdleCheckpointMs = 3000;
    static constexpr int RetryMs = 5000;
    // A journal past 1/8 of the file, and past this, is folded in at once; a smaller one
    // waits for the pause after the copies. A checkpoint enciphers and writes the whole
    // file: started after every large copy, it competes with the next copy of a burst for
    // the processor and the disk, while the replay of this much at the next start takes
    // well under a second.
    static constexpr qsizetype MinCheckpointJournalBytes = qsizetype(64) << 20;

Q_SIGNALS:
    // A save failed (problem names the cause) or, with an empty problem, saving works again.
    void problemChanged(const QString &problem);

private:
    void finishCheckpoint();
    bool appendChanges(const ItemTable::Changes &changes, QString *error);
    void reportProblem(const QString &cause);
    void clearProblem();
    QString repositoryPath() const;

    AppState &m_state;
    bool m_attached = false; // from attach() to detach(), also while the journal cannot open
    QString m_folder;        // the settings folder the table was loaded from
    JournalFile m_journal;
    CheckpointWorker m_worker;
    ItemTable::Changes m_inFlight; // unsaved changes that the running checkpoint writes
    qsizetype m_mark = 0;          // the journal's size when the checkpoint's snapshot was taken
    qsizetype m_repositorySize = 0;
    QString m_problem;
    QTimer m_idle;
    QTimer m_retry;
};

} // namespace quorvo
