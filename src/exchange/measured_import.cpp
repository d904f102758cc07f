#include "exchange/measured_import.h"

#include "core/appinfo/not_yet_available.h"
#include "core/config/app_state.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/platform/balance_intervals.h"
#include "core/task/task_model.h"
#include "exchange/import_lists.h"
#include "taskfile/task_dialogs.h"

namespace voran {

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

int ImportMeasuredValues(StatusPanels* form, int method, int mode, const bool& stop, QString& message)
{
    message.clear();
    if (const MeasuredValuesReader& reader = installedReader())
        return reader(form, method, mode, stop, message);
    ReportNotYetAvailable(QStringLiteral("Reading measured values from the data sources"));
    return 0;
}

bool CompleteImport(int result, int mode, QString& message)
{
    Q_UNUSED(mode);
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
