/*
 * Wraps one user-started import so that the task either takes the new values or ends as it began.
 * The run log is prepared first, then the task is copied, the values are read and CompleteImport
 * decides whether they stay; a stop or a refusal puts the copy back. The log's length ties the
 * steps together: it is noted after the heading, so only lines added by the import itself cause
 * the log to be shown.
 */
#include "exchange/period_import.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "exchange/source_connections.h"
#include "solver/solver.h"

namespace voran {

namespace {

// The import's tables start and end every import empty.
void emptyImportTables(Table2D<QString>& itemRows)
{
    itemRows.Recreate(0, 0);
    ResetImportLists();
}

}  // namespace

ImportOutcome ImportPeriodForUser(const TaskRecords& records, StatusPanels* form, int mode, bool& stop,
                                  Table2D<QString>& itemRows, const std::function<void(bool on)>& lockMenus)
{
    TaskModel& task = records.task;
    if (gRunFiles.InteractiveLog.isEmpty())
        SetResultFileNames(gTaskFile.Folder, gTaskFile.Name);
    const QString log = gRunFiles.InteractiveLog;
    gRunFiles.RunLog = log;
    // The log's heading names no period: the import chooses it.
    const QString dataTime = task.BalanceEnd;
    task.BalanceEnd.clear();
    WriteErrorsWarnings(log, true, QString());
    task.BalanceEnd = dataTime;
    const qint64 logBytes = FileLength(log);

    // The copy is taken after the data time is back in place; taken earlier, a restored task would
    // lose its BalanceEnd.
    const TaskModel before = task;
    emptyImportTables(itemRows);
    stop = false;
    if (lockMenus)
        lockMenus(true);
    QString message;
    const int result = ImportMeasuredValues(records, form, 0, mode, stop, message, itemRows);
    if (lockMenus)
        lockMenus(false);

    ImportOutcome outcome = ImportOutcome::Failed;
    // The stop flag is tested before the reading's result, so a stopped import never reaches
    // CompleteImport, whatever was read by then.
    if (stop) {
        // A stopped import keeps none of the values it read.
        AppendToLog(log, GetText(573) + QStringLiteral(": ") + GetText(422));
        ShowInfo(GetText(573), GetFormCaption(false, false));
        task = before;
        stop = false;
        // The box has said it; the same text is not shown twice.
        message.clear();
        outcome = ImportOutcome::Stopped;
    } else {
        const bool applied = CompleteImport(records, result, mode, message);
        stop = false;
        emptyImportTables(itemRows);
        if (applied) {
            ShowImportResultMessage(mode);
            AppendToLog(log, QStringList {GetText(402) + u' ' + gUser.Id, QStringLiteral(" ")});
            outcome = ImportOutcome::Applied;
        } else {
            task = before;
            // Only an applied import still shows its closing message; here text 422 in the log
            // stands in for it.
            message.clear();
            AppendToLog(log, QStringList {GetText(422), QString()});
        }
    }
    CloseSourceConnections();
    if (FileLength(log) > logBytes)
        BrowseTextFile(log);
    if (!message.isEmpty())
        ShowInfo(message, GetFormCaption(false, true));
    return outcome;
}

}  // namespace voran
