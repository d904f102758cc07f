// The AC run of a parsed batch request.
#include "startup/batch_modes.h"

#include "core/folders/folders.h"
#include "core/messages/messages.h"
#include "core/util/util.h"
#include "properties/properties.h"
#include "startup/app_startup.h"
#include "startup/batch_periods.h"
#include "startup/entry_steps.h"
#include "startup/run_signals.h"

#include <exception>

namespace voran {

namespace {

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The line on standard error of a run whose periods did not all end well.
QString periodsLine(const BatchRunResult& result)
{
    QString line = QStringLiteral("%1 of %2 periods were calculated").arg(result.calculated).arg(result.periods);
    if (result.undelivered > 0)
        line += QStringLiteral("; the results of %1 of them could not be stored or exported").arg(result.undelivered);
    return line + QStringLiteral("; the run log says why: ") + gRunFiles.RunLog;
}

}  // namespace

namespace {

// The run of the periods and what the command line learns of it: the
// refusal's lines in the run log, the exit status and its line on standard
// error. An AC run closes everything after a refusal; a GEE run leaves that
// to its caller.
int runPeriodsOfRequest(const BatchRequest& batch, const TaskFileSpec& taskFile, bool shutDownOnRefusal)
{
    QString name = taskFile.Name;
    int variant = 0;
    SplitVariantSuffix(name, variant);
    const QString path = (taskFile.Folder + name + taskFile.Extension).trimmed();
    gAppState.LibraryMode = false;
    gAppState.AutomaticMode = true;

    // From here on a signal ends the run between two periods, also when it
    // comes while the task is still being opened.
    const BatchSignalGuard stopSignals;
    BatchRunResult result;
    try {
        result = RunBatchPeriods(variant, path, batch.StartText, batch.EndText, batch.Step);
    } catch (const std::exception&) {
        result.code = -1;
    }

    int status = kExitOk;
    if (result.code != kBatchOk) {
        // The command line was accepted: the refusal names what was refused.
        QString reason = result.code < 0 ? QStringLiteral("Error #%1").arg(result.code) : GetRunErrorText(result.code);
        if (result.code == kBatchUnknownFile && !path.isEmpty())
            reason += QLatin1Char(' ') + quoted(EchoedText(path));
        else if (result.code == kBatchBadPath && !taskFile.Folder.isEmpty())
            reason += QLatin1Char(' ') + quoted(EchoedText(taskFile.Folder));
        else if (result.code == kBatchBadDates)
            for (const QString& date : {batch.StartText, batch.EndText})
                if (!date.trimmed().isEmpty())
                    reason += QLatin1Char(' ') + quoted(EchoedText(date.trimmed()));
        // A run that stopped with a line of its own (opening failed, a held
        // task) has said why.
        if (result.stopLine.isEmpty())
            AppendToLog(QString(), reason);
        WriteToStandardError(result.stopLine.isEmpty() ? reason : result.stopLine);
        if (shutDownOnRefusal)
            ShutdownApplication();
        status = result.code > 0 ? 10 + result.code : kExitFailed;
    } else if (result.interruptedBy != 0) {
        WriteToStandardError(result.stopLine);
        status = 128 + result.interruptedBy;
    } else if (result.windowMissing) {
        WriteToStandardError(result.stopLine);
        status = kExitFailed;
    } else if (result.serviceMissing || result.calculated < result.periods) {
        WriteToStandardError(periodsLine(result));
        status = result.serviceMissing ? kExitNotAvailable : kExitFailed;
    } else if (result.undelivered > 0) {
        WriteToStandardError(periodsLine(result));
        status = kExitNotDelivered;
    }
    gBatchNoExport = false;
    gBatchNoHistory = false;
    return status;
}

}  // namespace

int RunCommandLineCalculation(const BatchRequest& batch, const TaskFileSpec& taskFile, const QString& /*loggedLine*/)
{
    gBatchExportPref = batch.ExportPref;
    gBatchMaxStatus = batch.MaxStatus;
    gBatchNoImport = batch.NoImport;
    gBatchNoExport = batch.NoExport;
    gBatchNoHistory = batch.NoHistory;
    return runPeriodsOfRequest(batch, taskFile, true);
}

int RunBatchCalculation(const BatchRequest& batch, const TaskFileSpec& taskFile)
{
    // A gross-error run never stores history and never exports, whatever
    // the line says.
    gBatchNoHistory = true;
    gBatchNoImport = batch.NoImport;
    gBatchNoExport = true;
    gBatchExportPref.clear();
    gBatchMaxStatus = 0;
    return runPeriodsOfRequest(batch, taskFile, false);
}

}  // namespace voran
