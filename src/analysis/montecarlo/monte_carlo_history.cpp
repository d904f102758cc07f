#include "analysis/montecarlo/monte_carlo_history.h"

#include "core/config/app_state.h"
#include "core/config/task_config.h"
#include "core/db/db_files.h"
#include "core/messages/message_service.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_store.h"
#include "history/history_variables.h"

#include <QScopedValueRollback>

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

bool SaveMonteHist(const QString& ownName)
{
    const QScopedValueRollback<QString> name(gTaskFile.Name, MonteCarloHistoryName(ownName));
    return CreateOrOpenHistoryDb() && SaveHistRec(false);
}

}  // namespace voran
