// Batch mode AS: one simulation case of a task, run unattended.
#include "startup/batch_modes.h"

#include "core/config/app_state.h"
#include "core/folders/task_path.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/util/echoed_text.h"
#include "exchange/source_connections.h"
#include "reports/simulation/simulation_cases.h"
#include "solver/solver_settings.h"
#include "solver/tool_runs.h"
#include "sources/source_register.h"
#include "startup/app_startup.h"
#include "startup/entry_steps.h"
#include "taskfile/task_open.h"
#include "startup/mode_parsers.h"

namespace voran {

namespace {

// The run log's two lines of a case that cannot run: the command line, then
// why.
int refuseCase(const BatchLine& line, const QString& reason)
{
    EnsureBatchRunLog();
    AppendToLog(QString(), {GetText(94) + QStringLiteral(" \"") + EchoedText(line.logged) + QLatin1Char('"'), reason});
    WriteToStandardError(reason);
    return kExitFailed;
}

}  // namespace

int RunCommandLineSimulation(const SimulationRequest& request, const BatchLine& line)
{
    QString name = request.Name;
    int variant = 0;
    SplitVariantSuffix(name, variant);
    gTaskFile.Folder = request.Folder;
    gTaskFile.Name = name;
    gTaskFile.Extension = request.Extension;
    const QString caseText = request.SetName.trimmed();

    QString fault;
    if (IsEmptyTable(ReadSimulationCaseData(caseText, &fault)))
        return refuseCase(line, fault.isEmpty() ? GetText(1934) : fault);
    const StringTable cases = ListSimulationCases(caseText);
    if (cases.At(0, CaseInputColumn).isEmpty() || cases.At(0, CaseOutputColumn).isEmpty())
        return refuseCase(line, GetText(13) + QStringLiteral(": ") + GetText(1934));

    const QString path = request.Folder + name + request.Extension;
    if (!InitApplication(path)) {
        AppendToLog(QString(), QStringLiteral("????"));
        WriteToStandardError(QStringLiteral("The task could not be opened: ") + EchoedText(path));
        return kExitFailed;
    }
    gAppState.AutomaticMode = true;
    if (!OpenTask()) {
        AppendToLog(QString(), QStringLiteral("????"));
        WriteToStandardError(QStringLiteral("The task could not be opened: ") + EchoedText(path));
        gAppState.TaskModified = false;
        ShutdownApplication();
        return kExitFailed;
    }
    LoadSources(QString());
    PrepareSolverSettings(variant, gTask.Components.Count > 1 ? 1 : 0, true);
    int status = kExitFailed;
    const ToolRunResult base = RunTaskForTool();
    if (base.code != 0 || !base.solved) {
        AppendToLog(QString(), QStringLiteral("????"));
        WriteToStandardError(QStringLiteral("The base case of the task was not solved; the run log says why: ")
                             + gRunFiles.RunLog);
    } else {
        const QString workbook = TaskSimulations(caseText.toInt(), nullptr);
        if (!workbook.isEmpty())
            status = kExitOk;
        else
            WriteToStandardError(QStringLiteral("No workbook was written; the run log says why: ") + gRunFiles.RunLog);
    }
    CloseSourceConnections();
    gAppState.TaskModified = false;
    ShutdownApplication();
    return status;
}

}  // namespace voran
