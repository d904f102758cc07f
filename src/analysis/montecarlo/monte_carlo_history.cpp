#include "analysis/montecarlo/monte_carlo_history.h"

#include "core/config/app_state.h"
#include "core/config/task_config.h"
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/messages/message_service.h"
#include "core/task/task_model.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_rows.h"
#include "history/history_store.h"
#include "history/history_variables.h"

#include <QScopedValueRollback>

#include <utility>

namespace voran {

QString MonteCarloHistoryName(const QString& ownName)
{
    return ownName + QStringLiteral("@MC");
}

bool CreateHistoryMC(const QString& folder, const QString& ownName)
{
    CloseHistoryDb(false);
    const QString name = MonteCarloHistoryName(ownName);
    if (!RemoveHistoryFiles(folder, name)) {
        Beep();
        return false;
    }
    // The template gives the new file when there is one; the tables it lacks
    // are made either way.
    const QString file = HistoryDbFile(folder, name);
    Db handle;
    const bool made = OpenOrCreateDatabase(file, QStringLiteral("HIST"), handle, true) &&
                      CreateHistoryTables(file, handle);
    CloseObject(handle);
    if (!made)
        Beep();
    return made;
}

MonteCarloHistoryScope::MonteCarloHistoryScope()
    : source_(gTaskData.HistoryDtb), available_(gHistoryDb.HistoryAvailable),
      existsAtOpen_(gHistoryDb.ExistsAtOpen), taskId_(gHistoryDb.TaskId)
{
    CloseHistoryDb(false);
    gTaskData.HistoryDtb.clear();
}

MonteCarloHistoryScope::~MonteCarloHistoryScope()
{
    CloseHistoryDb(false);
    gTaskData.HistoryDtb = source_;
    gHistoryDb.HistoryAvailable = available_;
    gHistoryDb.ExistsAtOpen = existsAtOpen_;
    gHistoryDb.TaskId = taskId_;
}

MonteCarloRunStore::~MonteCarloRunStore()
{
    Flush();
}

bool MonteCarloRunStore::SaveMonteHist()
{
    HistPeriodRows run;
    if (gTask.Solved != -1 || !TaskHistPeriod(run.period))
        return false;
    run.rows = CollectHistoryRows(false);
    pending_.append(std::move(run));
    return pending_.size() < kRunsPerCommit || store();
}

bool MonteCarloRunStore::Flush()
{
    const bool stored = store();
    const bool indexed = makeIndexes();
    if (db_.isOpen()) {
        CloseObject(db_);
        // Damage the engine met in the file is dealt with now, as when the
        // history closes.
        if (DamageReported(path_))
            IsSoundOrRecovered(path_);
    }
    return stored && indexed;
}

bool MonteCarloRunStore::open()
{
    if (db_.isOpen())
        return true;
    const QScopedValueRollback<QString> name(gTaskFile.Name, MonteCarloHistoryName(ownName_));
    if (!CreateOrOpenHistoryDb())
        return false;
    // Every run writes its task copy, which closes the history: the runs
    // keep a handle of their own on the file until Flush.
    db_ = std::exchange(gHistoryDb.Database, Db());
    path_ = std::exchange(gHistoryDb.Path, QString());
    gHistoryDb.HistoryOpen = false;
    // Each analysis makes this file anew, so runs that a power failure takes
    // from it are no loss: the commits need not wait for the disk (the file
    // stays sound), and the write-ahead log is copied into the file less
    // often.
    for (const char* pragma : {"PRAGMA synchronous=NORMAL", "PRAGMA wal_autocheckpoint=20000"})
        RunStatement(db_, SqlStatement(QString::fromLatin1(pragma)));
    // Rows of new periods into a file made afresh go in unindexed: each
    // run's rows would land all over the value key, a page of it for every
    // variable.
    if (stored_.isEmpty()) {
        const Recordset values = OpenRecordset(db_, SqlStatement(QStringLiteral("SELECT 1 FROM HIST2 LIMIT 1")));
        fresh_ = values.valid && values.rows.isEmpty();
        unindexed_ = fresh_ && DropHistoryValueIndexes(db_);
        // Then a group of runs fills new pages only, a few MB, and the page
        // cache need not grow with the file to its 64 MB.
        if (unindexed_)
            RunStatement(db_, SqlStatement(QStringLiteral("PRAGMA cache_size=-8192")));
    }
    return true;
}

bool MonteCarloRunStore::store()
{
    if (pending_.isEmpty())
        return true;
    QList<HistPeriodRows> runs = std::exchange(pending_, {});
    if (!open())
        return false;
    for (HistPeriodRows& run : runs) {
        // A period stored already (each run has a period of its own, so this
        // does not happen) has its rows replaced, which needs the key.
        const std::pair<double, int> period {run.period.start, run.period.minutes};
        const bool repeated = stored_.contains(period);
        if (repeated && !makeIndexes())
            return false;
        run.period.fresh = fresh_ && !repeated;
        stored_.insert(period);
    }
    const QScopedValueRollback<QString> name(gTaskFile.Name, MonteCarloHistoryName(ownName_));
    const QScopedValueRollback<Db> handle(gHistoryDb.Database, db_);
    return WriteHistoryPeriods(runs);
}

bool MonteCarloRunStore::makeIndexes()
{
    if (!unindexed_)
        return true;
    unindexed_ = false;
    // The rows are sorted for the indexes within the page cache's size.
    RunStatement(db_, SqlStatement(QStringLiteral("PRAGMA cache_size=-65536")));
    return CreateHistoryValueIndexes(db_);
}

}  // namespace voran
