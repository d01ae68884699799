#include "repository/repositorysaver.h"

#include "core/translation.h"
#include "repository/appstate.h"
#include "repository/repositoryfile.h"
#include "repository/repositorylog.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <algorithm>

namespace quorvo {

namespace {

constexpr int SaveAttempts = 3;
constexpr int SaveRetryMs = 500;

} // namespace

RepositorySaver::RepositorySaver(AppState &state) : m_state(state)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(IdleCheckpointMs);
    connect(&m_idle, &QTimer::timeout, this, [this] {
        if (m_journal.hasRecords())
            startCheckpoint();
    });
    m_retry.setInterval(RetryMs);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (m_state.cdsClipboardData.hasChanges())
            SaveChanges();
        else
            startCheckpoint();
    });
}

RepositorySaver::~RepositorySaver()
{
    m_worker.wait();
}

QString RepositorySaver::repositoryPath() const
{
    return m_folder + QLatin1String(RepositoryFileName);
}

void RepositorySaver::attach(qsizetype journalKeep)
{
    waitForCheckpoint();
    m_attached = true;
    // The folder of this load, which a later switch of the data folder does not change.
    m_folder = m_state.folders.SettingsFolder;
    m_repositorySize = QFileInfo(repositoryPath()).size();
    // Temporary files of whole-file writes that a crash stopped before their rename.
    QDir folder(m_folder);
    for (const QString &name :
         folder.entryList({QLatin1String(RepositoryFileName) + QStringLiteral(".??????"),
                           QLatin1String(JournalFileName) + QStringLiteral(".??????")},
                          QDir::Files | QDir::Hidden))
        folder.remove(name);
    QString error;
    if (!m_journal.open(m_folder + QLatin1String(JournalFileName), journalKeep, &error))
        reportProblem(error);
}

void RepositorySaver::detach()
{
    if (!attached())
        return;
    SaveChanges();
    waitForCheckpoint();
    m_idle.stop();
    m_retry.stop();
    m_journal.close();
    m_attached = false;
}

bool RepositorySaver::appendChanges(const ItemTable::Changes &changes, QString *error)
{
    const ItemTable &table = m_state.cdsClipboardData;
    JournalChanges record;
    record.nextId = table.nextId();
    record.deleted = changes.deleted;
    std::vector<int> rows;
    rows.reserve(changes.changed.size());
    for (const std::int32_t id : changes.changed) {
        if (const int row = table.rowOfId(id); row >= 0)
            rows.push_back(row);
    }
    // Storage order, so that rows new to the journal are appended on replay as they stand.
    std::sort(rows.begin(), rows.end());
    record.rows.reserve(rows.size());
    for (const int row : rows)
        record.rows.push_back(table.at(row));
    const QByteArray bytes = encodeJournalRecord(record);

    // While saving fails already, one attempt per change: three with waits in between
    // would stop the program at every copy for as long as the disk stays full.
    const int attempts = m_problem.isEmpty() ? SaveAttempts : 1;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (!m_journal.isOpen())
            m_journal.open(m_folder + QLatin1String(JournalFileName), m_journal.size(), error);
        if (m_journal.isOpen() && m_journal.append(bytes, error))
            return true;
        qCWarning(lcRepository) << "saving the changes failed, attempt" << attempt << ":" << *error;
        if (attempt < attempts) {
            if (m_state.SaveRetryWait)
                m_state.SaveRetryWait(SaveRetryMs);
            else
                QThread::msleep(SaveRetryMs);
        }
    }
    return false;
}

bool RepositorySaver::SaveChanges()
{
    ItemTable &table = m_state.cdsClipboardData;
    if (m_state.RepositoryReadOnly)
        return false;
    if (!attached()) {
        // A table that was not loaded from this folder starts it with the whole file.
        QString error;
        if (!SaveRepository(m_state, table, &error)) {
            reportProblem(error);
            return false;
        }
        attach(0);
        return attached();
    }
    if (!table.hasChanges())
        return true;
    const ItemTable::Changes changes = table.takeChanges();
    QString error;
    if (!appendChanges(changes, &error)) {
        table.restoreChanges(changes);
        reportProblem(error);
        return false;
    }
    m_idle.start();
    if (m_journal.size() > std::max(m_repositorySize / 8, MinCheckpointJournalBytes))
        startCheckpoint();
    if (!m_problem.isEmpty() && !m_worker.busy())
        clearProblem();
    return true;
}

void RepositorySaver::startCheckpoint()
{
    if (!m_journal.isOpen() || m_worker.busy() || m_state.RepositoryReadOnly)
        return;
    ItemTable &table = m_state.cdsClipboardData;
    // Changes no append could keep are in the snapshot: the checkpoint keeps them.
    m_inFlight = table.takeChanges();
    m_mark = m_journal.size();
    m_worker.start(repositoryPath(), table.rows(), table.nextId(), [this] {
        QMetaObject::invokeMethod(this, &RepositorySaver::finishCheckpoint, Qt::QueuedConnection);
    });
}

void RepositorySaver::waitForCheckpoint()
{
    if (m_worker.busy())
        finishCheckpoint();
}

void RepositorySaver::finishCheckpoint()
{
    if (!m_worker.busy())
        return; // finished already (a wait came before the queued call)
    const OpResult written = m_worker.wait();
    const ItemTable::Changes inFlight = std::exchange(m_inFlight, {});
    if (!written) {
        qCWarning(lcRepository) << "writing the repository file failed:" << written.message;
        m_state.cdsClipboardData.restoreChanges(inFlight);
        if (!inFlight.empty())
            reportProblem(written.message);
        if (!m_retry.isActive() && !m_problem.isEmpty())
            m_retry.start();
        return;
    }
    m_repositorySize = QFileInfo(repositoryPath()).size();
    reachCheckpointStage(CheckpointStage::FileRenamed);
    QString error;
    // A journal that could not be emptied still replays to the same rows.
    if (!m_journal.dropBefore(m_mark, &error))
        qCWarning(lcRepository) << "emptying the journal failed:" << error;
    if (!m_problem.isEmpty() && !m_state.cdsClipboardData.hasChanges())
        clearProblem();
}

bool RepositorySaver::close()
{
    m_idle.stop();
    m_retry.stop();
    if (!attached())
        return !m_state.cdsClipboardData.hasChanges();
    const bool changesSaved = SaveChanges();
    waitForCheckpoint();
    const bool written = SaveRepository(m_state, m_state.cdsClipboardData);
    return changesSaved || written;
}

void RepositorySaver::repositoryWritten(bool fromOwnTable)
{
    if (fromOwnTable)
        m_state.cdsClipboardData.takeChanges();
    m_repositorySize = QFileInfo(repositoryPath()).size();
    reachCheckpointStage(CheckpointStage::FileRenamed);
    QString error;
    if (m_journal.isOpen()) {
        if (!m_journal.dropBefore(m_journal.size(), &error))
            qCWarning(lcRepository) << "emptying the journal failed:" << error;
    } else if (!emptyJournal(m_state.folders.SettingsFolder + QLatin1String(JournalFileName),
                             &error)) {
        qCWarning(lcRepository) << "emptying the journal failed:" << error;
    }
    if (fromOwnTable && !m_problem.isEmpty())
        clearProblem();
}

void RepositorySaver::reportProblem(const QString &cause)
{
    const bool newEpisode = m_problem.isEmpty();
    m_problem = Translate(m_state, QStringLiteral("New items are not being kept: the item list "
                                                  "cannot be saved")) +
                QStringLiteral(" (") + cause + u')';
    if (!m_retry.isActive())
        m_retry.start();
    if (!newEpisode)
        return;
    qCWarning(lcRepository) << m_problem;
    if (m_state.prompter)
        m_state.prompter->notify(m_problem);
    Q_EMIT problemChanged(m_problem);
}

void RepositorySaver::clearProblem()
{
    qCInfo(lcRepository) << "saving the item list works again";
    m_problem.clear();
    m_retry.stop();
    Q_EMIT problemChanged(QString());
}

} // namespace quorvo
