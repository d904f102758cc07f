// The AC run of a parsed batch request.
#include "startup/batch_modes.h"

#include "core/folders/task_path.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "startup/app_startup.h"
#include "startup/batch_periods.h"
#include "startup/entry_steps.h"
#include "solver/texts/run_error_texts.h"

#include <exception>

namespace voran {

namespace {

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

int RunCommandLineCalculation(const BatchRequest& batch, const TaskFileSpec& taskFile, const QString& loggedLine)
{
    QString name = taskFile.Name;
    int variant = 0;
    SplitVariantSuffix(name, variant);
    const QString path = (taskFile.Folder + name + taskFile.Extension).trimmed();

    gBatchExportPref = batch.ExportPref;
    gBatchMaxStatus = batch.MaxStatus;
    gBatchNoImport = batch.NoImport;
    gBatchNoExport = batch.NoExport;
    gBatchNoHistory = batch.NoHistory;
    gAppState.LibraryMode = false;
    gAppState.AutomaticMode = true;

    BatchRunResult result;
    try {
        result = RunBatchPeriods(variant, path, batch.StartText, batch.EndText, batch.Step);
    } catch (const std::exception&) {
        result.code = -1;
    }

    int status = kExitOk;
    if (result.code != kBatchOk) {
        QString reason = result.code < 0 ? QString() : GetRunErrorText(result.code);
        if (result.code == kBatchUnknownFile && !path.isEmpty())
            reason += QLatin1Char(' ') + quoted(path);
        else if (result.code == kBatchBadPath && !taskFile.Folder.isEmpty())
            reason += QLatin1Char(' ') + quoted(taskFile.Folder);
        AppendToLog(QString(), QStringList {GetText(94) + QLatin1Char(' ') + quoted(loggedLine), reason});
        ShutdownApplication();
        status = result.code > 0 ? 10 + result.code : kExitFailed;
    } else if (result.serviceMissing) {
        status = kExitNotAvailable;
    } else if (result.calculated < result.periods) {
        status = kExitFailed;
    }
    gBatchNoExport = false;
    gBatchNoHistory = false;
    return status;
}

}  // namespace voran
