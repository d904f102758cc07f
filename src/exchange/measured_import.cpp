#include "exchange/measured_import.h"

#include "core/messages/event_yield.h"
#include "core/messages/message_service.h"
#include "core/messages/status_line.h"
#include "core/platform/paths.h"
#include "core/util/date_text.h"
#include "equations/checks/change_detection.h"
#include "exchange/data_time.h"
#include "exchange/import_result.h"
#include "exchange/import_rows.h"
#include "exchange/source_check.h"
#include "exchange/source_connections.h"
#include "history/history_variables.h"
#include "solver/start_values.h"
#include "sources/register_file.h"
#include "sources/source_register.h"

#include <QFileInfo>
#include "core/config/app_state.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/messages/task_dialogs.h"
#include "core/platform/balance_intervals.h"
#include "core/task/task_model.h"
#include "exchange/import_lists.h"
#include "exchange/pending_tables.h"

namespace voran {

bool gImportOnly = false;

namespace {

MeasuredValuesReader& installedReader()
{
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
    ImportRun(StatusPanels* form, int method, int mode, const bool& stop, QString& message,
              Table2D<QString>& itemRows, bool fromGrid, bool* nothingToImport)
        : form_(form), method_(method), mode_(mode), stop_(stop), message_(message), itemRows_(itemRows),
          fromGrid_(fromGrid), nothingToImport_(nothingToImport), before_(gTask)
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
        rows_ = BuildTaskImportRows(firstSourceEmpty);
        if (rows_.isEmpty()) {
            Log({GetText(310), GetText(1507)});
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
        if (gAppState.AutomaticMode && !gAppState.DataTime.trimmed().isEmpty())
            gTask.BalanceEnd = gAppState.DataTime.trimmed().left(16);
        else if (!PrepareDataTime(gTask.BalanceEnd))
            return failed();
        gTask.BalanceStart = FormatPrevIntervalTime(gTask.BalanceEnd);
        if (yieldStopped())
            return stopped();

        messages().setBusy(true);
        const QString checking = GetText(1401) + QStringLiteral(": ") + GetText(1879) + QStringLiteral(" ...");
        ShowStatusText(form_, checking, 1);
        // Only storing values, one reachable source is enough.
        const bool ready = !sources      ? IsHistOpen()
                           : gImportOnly ? AnySourceReady(used_, gTask.BalanceEnd)
                                         : CheckSources(used_, gTask.BalanceEnd);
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
        rowsRun.PanelTag = GetText(311) + u' ' + FormatBalanceInterval(gTask.BalanceEnd) + QStringLiteral(" ... ");
        QString readTime = gTask.BalanceEnd;
        if (fromGrid_) {
            rows_ = LoadRowsFromGrid(itemRows_);
            readTime = gTask.BalanceStart;
        }
        ImportRows(rowsRun, rows_, readTime);
        ApplyDerivedZeros(rows_, rowsRun.Method, gTask.BalanceEnd);
        RestoreNonmeasured();
        messages().setBusy(false);
        if (yieldStopped())
            return stopped();

        bool changed = rowsRun.Changed;
        if (rowsRun.RowFailed || !buildResult())
            return notCompleted();
        if (mode_ == 1 || mode_ == 2) {
            RestoreStandardValues(itemRows_);
            if (!buildResult())
                return notCompleted();
            QString label;
            changed = IsBDTChanged(before_, label);
        }
        if (changed)
            gAppState.TaskModified = true;
        if (yieldStopped())
            return stopped();
        if (!rowsRun.Missing)
            return -1;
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
        return BuildImportResult(rows_, itemRows_) == 0;
    }

    int failed()
    {
        gTask = before_;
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

    StatusPanels* form_;
    int method_;
    int mode_;
    const bool& stop_;
    QString& message_;
    Table2D<QString>& itemRows_;
    bool fromGrid_;
    bool* nothingToImport_;
    const TaskModel before_;
    QList<ImportRow> rows_;
    QStringList used_;
};

}  // namespace

int ImportMeasuredValues(StatusPanels* form, int method, int mode, const bool& stop, QString& message,
                         Table2D<QString>& itemRows, bool fromGrid, bool* nothingToImport)
{
    message.clear();
    if (const MeasuredValuesReader& reader = installedReader())
        return reader(form, method, mode, stop, message);
    return ImportRun(form, method, mode, stop, message, itemRows, fromGrid, nothingToImport).run();
}

bool CompleteImport(int result, int mode, QString& message)
{
    if (mode == 2)
        MarkMissingUnmeasured();
    bool accepted = false;
    if (CountMissingImportRows() > 0 || CountZeroImportRows() > 0) {
        AskAboutPendingTables(accepted);
        return accepted;
    }
    if (result == -1) {
        message = GetText(1159) + QStringLiteral("\r\n") + GetText(676);
        gAppState.TaskModified = true;
        return true;
    }
    WriteDebugLog({QStringLiteral("Import ") + FormatBalanceInterval(gTask.BalanceEnd) + QStringLiteral(" failed")});
    return false;
}

void ShowImportResultMessage(int mode)
{
    static const int kKindTexts[] = {584, 585, 586};
    if (mode < 0 || mode > 2)
        return;
    AppendToLog(gRunFiles.RunLog, QStringLiteral("... ") + GetText(1478) + u' ' + GetText(kKindTexts[mode]));
}

}  // namespace voran
