// Batch mode AS: one simulation case of a task, run unattended.
#include "startup/batch_modes.h"

#include "core/core.h"
#include "exchange/exchange.h"
#include "scenarios/scenarios.h"
#include "solver/solver.h"
#include "sources/sources.h"
#include "startup/app_startup.h"
#include "startup/entry_steps.h"
#include "startup/mode_parsers.h"
#include "taskfile/taskfile.h"

#include <QFileInfo>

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

QString quotedFile(const QString& path)
{
    return QStringLiteral(" '") + paths::resolve(path) + QLatin1Char('\'');
}

bool isTaskFile(const QString& path)
{
    return QFileInfo(paths::resolve(path)).isFile();
}

// Why the case has no data to run, in the words of the run log's line
// "Data not available": an unknown task, no such case, no data file, or a
// data file without a row of numbers. Empty when none of these holds.
QString missingCaseData(const QString& taskPath, const QString& caseText)
{
    if (!isTaskFile(taskPath))
        return QStringLiteral("unknown task") + quotedFile(taskPath);
    const QString task = QStringLiteral(" of task ") + gTaskFile.Name;
    bool isNumber = false;
    const int n = caseText.toInt(&isNumber);
    if (!isNumber || n < 1 || n > 9)
        return QStringLiteral("no simulation case '") + caseText + QLatin1Char('\'') + task +
               QStringLiteral(" (a case is a number from 1 to 9)");
    const QString data = SimulationCaseDataFile(n);
    if (!paths::exists(data)) {
        if (!paths::exists(SimulationCaseFile(n)))
            return QStringLiteral("no simulation case %1").arg(n) + task + QStringLiteral(" (no file") +
                   quotedFile(SimulationCaseFile(n)) + QLatin1Char(')');
        return QStringLiteral("simulation case %1").arg(n) + task + QStringLiteral(" has no data file") +
               quotedFile(data);
    }
    return QStringLiteral("the data file") + quotedFile(data) + QStringLiteral(" of simulation case %1").arg(n) +
           task + QStringLiteral(" holds no row of numbers");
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
    const QString path = request.Folder + name + request.Extension;

    // The line says which of the causes it was, naming the task or the case;
    // a damaged data file says so itself.
    QString fault;
    if (!isTaskFile(path) || IsEmptyTable(ReadSimulationCaseData(caseText, &fault)))
        return refuseCase(line, !fault.isEmpty() ? fault
                                                 : GetText(1934) + QStringLiteral(": ") + missingCaseData(path, caseText));
    const StringTable cases = ListSimulationCases(caseText);
    if (cases.At(0, CaseInputColumn).isEmpty() || cases.At(0, CaseOutputColumn).isEmpty())
        return refuseCase(line, GetText(13) + QStringLiteral(": ") + GetText(1934) + QStringLiteral(": ") +
                                    QStringLiteral("simulation case ") + caseText + QStringLiteral(" of task ") +
                                    gTaskFile.Name + QStringLiteral(" names no input or no output (file") +
                                    quotedFile(SimulationCaseFile(caseText.toInt())) + QLatin1Char(')'));

    // A task that cannot be opened (a damaged file) is named after the
    // run log's "????".
    const QString unopened = QStringLiteral("The task could not be opened: ") + EchoedText(path);
    if (!InitApplication(path)) {
        AppendToLog(QString(), {QStringLiteral("????"), unopened});
        WriteToStandardError(unopened);
        return kExitFailed;
    }
    gAppState.AutomaticMode = true;
    if (!OpenTask()) {
        AppendToLog(QString(), {QStringLiteral("????"), unopened});
        WriteToStandardError(unopened);
        gAppState.TaskModified = false;
        ShutdownApplication();
        return kExitFailed;
    }
    LoadSources(QString());
    PrepareSolverSettings(variant, gTask.Components.Count > 1 ? 1 : 0, true);
    int status = kExitFailed;
    const ToolRunResult base = RunTaskForTool(gCallerForm, &gGridData);
    if (base.code != 0 || !base.solved) {
        AppendToLog(QString(), QStringLiteral("????"));
        WriteToStandardError(QStringLiteral("The base case of the task was not solved; the run log says why: ")
                             + gRunFiles.RunLog);
    } else {
        const QString workbook = TaskSimulations(ProgramTaskRecords(), caseText.toInt(), nullptr, &gGridData);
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
