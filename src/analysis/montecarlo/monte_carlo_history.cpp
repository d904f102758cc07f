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
    return pending_.size() < kRunsPerCommit || Flush();
}

bool MonteCarloRunStore::Flush()
{
    if (pending_.isEmpty())
        return true;
    const QList<HistPeriodRows> runs = std::exchange(pending_, {});
    const QScopedValueRollback<QString> name(gTaskFile.Name, MonteCarloHistoryName(ownName_));
    if (!gHistoryDb.Database.isOpen()) {
        if (!CreateOrOpenHistoryDb())
            return false;
        // Each analysis makes this file anew, so runs that a power failure
        // takes from it are no loss: the commits need not wait for the disk
        // (the file stays sound), and the write-ahead log is copied into the
        // file less often.
        for (const char* pragma : {"PRAGMA synchronous=NORMAL", "PRAGMA wal_autocheckpoint=20000"})
            RunStatement(gHistoryDb.Database, SqlStatement(QString::fromLatin1(pragma)));
    }
    return WriteHistoryPeriods(runs);
}

}  // namespace voran
