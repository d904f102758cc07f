#include "exchange/history_period_load.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "history/history.h"
#include "solver/solver.h"
#include "taskfile/taskfile.h"

#include <QFile>

namespace voran {

namespace {

// The stored measured values of the period ending at `end` in column 4 of
// the results table, each with the unit it was stored in; the count found.
int FillFromHistory(Table2D<QString>& table, const QString& end)
{
    int found = 0;
    for (int r = 1; r <= table.Upper1(); ++r) {
        const QString kind = table.At(r, 0).trimmed().toUpper();
        const QString name = table.At(r, 1).trimmed();
        int item = 0, component = 0;
        if (!FindTableVariable(ParseKind(kind), name, item, component))
            continue;
        HistValue stored;
        double value = 0;
        if (!QueryHistoryVariableValue(ParseKind(kind), item, component, end, false, QStringLiteral("MVAL"), stored) ||
            !TryParseNumber(stored.Value, value))
            continue;
        table(r, 4) = stored.Value.trimmed();
        // The value is converted from the unit it was stored in, which need
        // not be the task's unit of today.
        if (!stored.Unit.trimmed().isEmpty())
            table(r, 8) = u'[' + stored.Unit.trimmed() + u']';
        ++found;
    }
    return found;
}

// The user keeps the period's data as the task's new saved state.
void KeepAsSavedTask(const QString& end)
{
    const QString name = gTaskFile.Name;
    gTaskFile.Name.remove(QStringLiteral("@MC"), Qt::CaseInsensitive);
    if (!BackupFile(gTaskFile.Folder + gTaskFile.Name + QStringLiteral(".BDT"), QStringLiteral(".BAK")))
        Beep();
    gTask.BalanceEnd = end;
    gTask.Solved = 0;
    gTaskSaved = gTask;
    ShowInfo(GetText(676));
    gTaskFile.Name = name;
    QFile::remove(gRunFiles.ResultListing);
    QFile::remove(gRunFiles.Warnings);
}

}  // namespace

bool LoadMeasuredValuesFromHistory(const QString& periodStart, bool ask)
{
    const QString end = FormatNextIntervalTime(periodStart.left(16));
    const TaskModel before = gTask;
    Table2D<QString> table;
    bool loaded = false;
    if (LoadResultsToArray(table) == 0) {
        if (FillFromHistory(table, end) == 0) {
            Beep();
        } else if (ApplyVariableTable(table, 0) != 0) {
            gTask = before;
        } else {
            loaded = true;
            if (ask) {
                QString more = GetText(2343);
                if (more.isEmpty())
                    more = QStringLiteral("Continue?");
                if (AskYesNo(GetText(808) + QStringLiteral("\r\n") + more, TaskCaption(), 0))
                    KeepAsSavedTask(end);
                else
                    gTask = before;
            }
        }
    }
    CloseHistoryDb(false);
    return loaded;
}

}  // namespace voran
