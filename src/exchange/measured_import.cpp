/*
 * Reads one period's measured values into the task and puts the whole task back when the reading
 * fails or is stopped. A run collects the rows to read, settles the period's times, tests that the
 * sources or the history can be reached, reads the rows and then lists the items left missing or
 * zero. A second step, called with the run's result, uses those lists to ask the user or accept
 * the import. The task copy taken when the run is built is the way back and, in modes 1 and 2, the
 * base for telling whether anything changed.
 */
#include "exchange/measured_import.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "exchange/data_time.h"
#include "exchange/import_result.h"
#include "exchange/import_rows.h"
#include "exchange/source_check.h"
#include "exchange/source_connections.h"
#include "history/history.h"
#include "solver/solver.h"
#include "sources/sources.h"

#include <QFileInfo>
#include "core/config/config.h"
#include "core/task/task.h"
#include "exchange/import_lists.h"
#include "exchange/pending_tables.h"

namespace voran {

bool gImportOnly = false;

namespace {

MeasuredValuesReader& installedReader()
{
    // A static inside the function is built on the first call, so a reader can be installed before
    // this file's own globals are set up. An empty reader counts as none.
    static MeasuredValuesReader reader;
    return reader;
}

}  // namespace

void setMeasuredValuesReader(MeasuredValuesReader reader)
{
    installedReader() = std::move(reader);
}

namespace {

const QString kCrLf = QStringLiteral("\r\n");

void Log(const QStringList& lines)
{
    AppendToLog(gRunFiles.RunLog, lines);
}

// The steps of one import; each failure leaves the task as the run found it.
class ImportRun {
public:
    ImportRun(const TaskRecords& records, StatusPanels* form, int method, int mode, const bool& stop,
              QString& message, Table2D<QString>& itemRows, bool fromGrid, bool* nothingToImport)
        : task_(records.task), form_(form), method_(method), mode_(mode), stop_(stop), message_(message),
          itemRows_(itemRows), fromGrid_(fromGrid), nothingToImport_(nothingToImport), before_(task_)
    {
    }

    int run()
    {
        message_.clear();
        if (nothingToImport_)
            *nothingToImport_ = false;
        if (gRunFiles.RunLog != gRunFiles.InteractiveLog) {
            // A batch run's warnings copy takes the line from the run log.
            Log({FormatDateTimeText(NowDateTime(), true) + QStringLiteral(": ") + GetText(460) +
                 QStringLiteral(" ...")});
        }
        if (yieldStopped())
            return stopped();
        const bool sources = method_ == 0;
        // A register that is missing or cannot be read is said as such: its
        // sources are not unregistered.
        if (sources && !IsSourceRegisterReadable()) {
            Log({GetText(1322) + QStringLiteral(": '") + SourcesRegisterFile() + QStringLiteral("' "), QString()});
            return failed();
        }
        bool firstSourceEmpty = false;
        rows_ = BuildTaskImportRows(task_, firstSourceEmpty);
        if (rows_.isEmpty()) {
            Log({GetText(310), GetText(1507)});
            // No rows alone do not raise the caller's flag; BuildTaskImportRows must also have
            // reported firstSourceEmpty.
            if (nothingToImport_ && firstSourceEmpty)
                *nothingToImport_ = true;
            return failed();
        }
        if (sources) {
            QStringList unregistered;
            ListImportSources(rows_, used_, unregistered);
            if (!unregistered.isEmpty()) {
                QStringList lines {GetText(1324) + u':'};
                for (const QString& id : unregistered)
                    lines.append(QString(10, u' ') + GetText(719) + u' ' + id);
                lines.append(QString());
                Log(lines);
                return failed();
            }
        }
        if (yieldStopped())
            return stopped();
        message_.clear();
        // In automatic mode a preset time is taken without PrepareDataTime, cut to its first 16
        // characters; a blank one goes through PrepareDataTime like an interactive run.
        if (gAppState.AutomaticMode && !gAppState.DataTime.trimmed().isEmpty())
            task_.BalanceEnd = gAppState.DataTime.trimmed().left(16);
        else if (!PrepareDataTime(task_, task_.BalanceEnd))
            return failed();
        // Must follow the branches above, as the start is worked out from the end they set.
        task_.BalanceStart = FormatPrevIntervalTime(task_.BalanceEnd, task_.BalancingPeriod);
        if (yieldStopped())
            return stopped();

        messages().setBusy(true);
        const QString checking = GetText(1401) + QStringLiteral(": ") + GetText(1879) + QStringLiteral(" ...");
        ShowStatusText(form_, checking, 1);
        // Only storing values, one reachable source is enough.
        const bool ready = !sources ? IsHistOpen()
            : gImportOnly           ? AnySourceReady(used_, task_.BalanceEnd, task_.BalancingPeriod)
                                    : CheckSources(used_, task_.BalanceEnd, task_.BalancingPeriod);
        messages().setBusy(false);
        if (!ready) {
            Log({GetText(235) + QStringLiteral(" -> ") + GetText(1507)});
            return failed();
        }
        if (yieldStopped())
            return stopped();

        messages().setBusy(true);
        ImportRowsRun rowsRun;
        rowsRun.Method = static_cast<ImportMethod>(method_);
        rowsRun.Form = form_;
        rowsRun.Stop = &stop_;
        rowsRun.ImportOnly = gImportOnly;
        rowsRun.PanelTag = GetText(311) + u' ' + FormatBalanceInterval(task_.BalanceEnd, task_.BalancingPeriod) +
                           QStringLiteral(" ... ");
        QString readTime = task_.BalanceEnd;
        if (fromGrid_) {
            // The grid's rows replace those built from the task and must be taken here, because
            // buildResult() below empties itemRows_.
            rows_ = LoadRowsFromGrid(task_, itemRows_);
            readTime = task_.BalanceStart;
        }
        ImportRows(task_, rowsRun, rows_, readTime);
        ApplyDerivedZeros(task_, rows_, rowsRun.Method, task_.BalanceEnd);
        RestoreNonmeasured(task_);
        messages().setBusy(false);
        if (yieldStopped())
            return stopped();

        bool changed = rowsRun.Changed;
        if (rowsRun.RowFailed || !buildResult())
            return notCompleted();
        // RestoreStandardValues works with the itemRows_ that the first buildResult() filled; the
        // second call lists again what is left after it. rowsRun.Changed knows nothing of the
        // restored values, so the task is compared with before_ instead.
        if (mode_ == 1 || mode_ == 2) {
            RestoreStandardValues(task_, itemRows_);
            if (!buildResult())
                return notCompleted();
            QString label;
            changed = IsBDTChanged(task_, before_, label);
        }
        if (changed)
            gAppState.TaskModified = true;
        if (yieldStopped())
            return stopped();
        if (!rowsRun.Missing)
            return -1;
        // This 0 does not go through failed(): the task keeps the values read, and the lists stay
        // filled for CompleteImport.
        if (!gAppState.AutomaticMode)
            return 0;
        // Unattended, missing values do not fail the period: each has its
        // line in the run log.
        if (!gImportOnly)
            ShowImportResultMessage(mode_);
        return -1;
    }

private:
    bool yieldStopped()
    {
        YieldToEvents();
        return stop_;
    }

    bool buildResult()
    {
        // The grid's empty table: a single empty cell.
        itemRows_.Recreate(0, 0);
        ResetImportLists();
        return BuildImportResult(task_, rows_, itemRows_) == 0;
    }

    int failed()
    {
        // Puts back everything, the balance times set by run() included. message_ is not set here,
        // so a plain failure leaves it empty, unlike notCompleted() and stopped().
        task_ = before_;
        return 0;
    }

    int notCompleted()
    {
        Log({QString(), GetText(1507)});
        message_ = GetText(1507);
        return failed();
    }

    int stopped()
    {
        messages().setBusy(false);
        ShowStatusText(form_, GetText(573), 1);
        message_ = GetText(573);
        Log({GetText(573)});
        return failed();
    }

    TaskModel& task_;
    StatusPanels* form_;
    int method_;
    int mode_;
    // A reference, not a copy: the flag can be set while YieldToEvents() handles events, and a
    // copied bool would not show it.
    const bool& stop_;
    QString& message_;
    Table2D<QString>& itemRows_;
    bool fromGrid_;
    bool* nothingToImport_;
    // Initialised from task_, so it must stay declared after it: members are set up in the order
    // of declaration, not of the constructor's list.
    const TaskModel before_;
    QList<ImportRow> rows_;
    QStringList used_;
};

}  // namespace

int ImportMeasuredValues(const TaskRecords& records, StatusPanels* form, int method, int mode, const bool& stop,
                         QString& message, Table2D<QString>& itemRows, bool fromGrid, bool* nothingToImport)
{
    message.clear();
    // An installed reader takes over completely: it gets neither records, itemRows nor fromGrid,
    // and no step of ImportRun is carried out.
    if (const MeasuredValuesReader& reader = installedReader())
        return reader(form, method, mode, stop, message);
    return ImportRun(records, form, method, mode, stop, message, itemRows, fromGrid, nothingToImport).run();
}

bool CompleteImport(const TaskRecords& records, int result, int mode, QString& message)
{
    if (mode == 2)
        MarkMissingUnmeasured(records.task);
    bool accepted = false;
    // The lists outrank the result: with a row listed the user is asked even after -1, and message
    // is left as it came.
    if (CountMissingImportRows() > 0 || CountZeroImportRows() > 0) {
        AskAboutPendingTables(accepted);
        return accepted;
    }
    if (result == -1) {
        message = GetText(1159) + QStringLiteral("\r\n") + GetText(676);
        gAppState.TaskModified = true;
        return true;
    }
    WriteDebugLog({QStringLiteral("Import ") +
                   FormatBalanceInterval(records.task.BalanceEnd, records.task.BalancingPeriod) +
                   QStringLiteral(" failed")});
    return false;
}

void ShowImportResultMessage(int mode)
{
    static const int kKindTexts[] = {584, 585, 586};
    // Keeps the index inside the three entries; mode 1, for example, picks text 585.
    if (mode < 0 || mode > 2)
        return;
    AppendToLog(gRunFiles.RunLog, QStringLiteral("... ") + GetText(1478) + u' ' + GetText(kKindTexts[mode]));
}

}  // namespace voran
