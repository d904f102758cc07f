#include "solver/run_base.h"

#include "solver/run_services.h"

#include "core/core.h"
#include "equations/equations.h"
#include "properties/properties.h"
#include "solver/assembly.h"
#include "solver/equation_system.h"
#include "solver/monte_carlo_perturbation.h"
#include "solver/nested_run.h"
#include "solver/phase_check.h"
#include "solver/results/after_run_values.h"
#include "solver/results/export_basis.h"
#include "solver/run_timers.h"
#include "solver/solve.h"
#include "solver/variable_utilities.h"

#include <algorithm>
#include <exception>

namespace voran {

namespace {

// State of one run: the step mark written into an error line, the run code
// and the texts of an interruption.
struct RunState {
    StatusPanels* panels = nullptr;
    Table2D<QString>* stockTable = nullptr;
    QString mark;
    int code = 0;
    QString interruption;
};

bool interactive() { return !gAppState.unattended(); }

void restoreBeforeRun(const TaskModel& before)
{
    gTask = before;
    gTaskSolved = gTaskEmpty;
    gTaskResults = gTaskEmpty;
}

// Steps 2 to 5: the task in internal units, solved. False when the run ends
// at once without anything further (the data-time prompt).
bool prepareAndSolve(RunState& r, const TaskModel& before, int meterMode, StockStartValues& meters, int timeLimit)
{
    TaskModel& t = gTask;
    if (!FileExists(gTaskFile.path())) {
        AppendToLog(QString(), GetRunErrorText(1) + QStringLiteral(": ") + gTaskFile.path());
        return true;
    }
    r.mark = QStringLiteral("2");
    PrepareUnitFactors();
    if (t.BalanceEnd.trimmed().isEmpty() && t.StockCount > 0) {
        if (gAppState.AutomaticMode && !gAppState.DataTime.isEmpty()) {
            t.BalanceEnd = gAppState.DataTime;
        } else if (!(runServices().AskDataTime && runServices().AskDataTime(t.BalanceEnd))) {
            return false;
        }
    }

    r.mark = QStringLiteral("3");
    // A Monte Carlo run solves the task with noisy measured values and keeps
    // the perturbed task beside the task file.
    if (gMonteCarloRun) {
        PerturbMeasuredValues(before);
        if (runServices().WriteTaskCopy)
            runServices().WriteTaskCopy(QStringLiteral("@MC_L"));
    }
    if (!EvaluateUdfValues())
        return true;
    // The rate factor of the period; BalanceStart becomes its start.
    t.PeriodFactor = GetIntervalSeconds(t.BalanceStart);
    if (AddStockCompanions(meterMode, meters, r.stockTable) != -1)
        return true;
    gFactorMassFlow *= t.PeriodFactor;
    gFactorHeatFlow *= t.PeriodFactor;

    r.mark = QStringLiteral("4");
    TaskConversionError error;
    if (!ConvertTaskValues(gTask, true, true, &error)) {
        AppendToLog(QString(), QStringLiteral("UnitsBDT: ") + r.interruption);
        return true;
    }
    t.InternalUnits = -1;

    r.mark = QStringLiteral("5");
    // A flow or composition whose basis cannot be converted into the balance
    // basis is refused before the solve, with the stream and its bases.
    if (const QString refusal = UnbuiltEquationFamily(); !refusal.isEmpty()) {
        AppendToLog(QString(), refusal);
        if (interactive())
            MsgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
        return true;
    }
    r.code = Solve(r.panels, timeLimit);
    if (r.code == 0) {
        t.Solved = -1;
        CheckStreamPhase();
    }
    return true;
}

// Steps 7 to 13 after a successful solve.
void publishResults(RunState& r, const TaskModel& before)
{
    TaskModel& t = gTask;
    r.mark = QStringLiteral("7");
    gTaskSolvedInternal = gTask;
    gSolver.SolutionId = NewSolutionId();
    SyncVirtualAuxiliaries();
    r.mark = QStringLiteral("7.1");
    // The derived stream and exchanger values; the concentrations go to the
    // export in the basis the task asks for.
    gTaskSolved = gTask;
    ComputeStreamPipeResults(gStreamProperties);
    ComputeExchangerResults();
    ConvertResultConcentrationBasis(gComponentsResultBasis);
    gTaskSolved = gTaskEmpty;

    if (t.GeneratedWetnessCount > 0) {
        ResizeWetnessArrays(t.Wetnesses.Count);
        t.GeneratedWetnessCount = 0;
    }

    if (interactive() || !gSilentRun) {
        r.mark = QStringLiteral("7.2");
        if (runServices().WriteListing)
            runServices().WriteListing(gRunFiles.ResultListing);
        ShowStatusText(r.panels, GetText(1909), 1);
        r.mark = QStringLiteral("7.3");
        if (!(runServices().CreateReportTemplate && runServices().CreateReportTemplate()))
            Beep();
        ShowStatusText(r.panels, QString(), 1);
    } else {
        // A silent Monte Carlo run keeps the listing of its last run under
        // its own name.
        if (gMonteCarloRun && runServices().WriteListing) {
            QString path = gRunFiles.ResultListing;
            if (path.endsWith(QStringLiteral(".RES"), Qt::CaseInsensitive))
                path = path.left(path.size() - 4) + QStringLiteral("@MC_L.RES");
            DeleteFileQuiet(path);
            runServices().WriteListing(path);
        }
    }
    if (!(interactive() || !gSilentRun) && t.Auxiliaries.Count > 0) {
        r.mark = QStringLiteral("7.4");
        if (!EvaluatePostprocessingFunctions())
            Beep();
    }

    if (ConvertTaskValues(gTask, false, false))
        t.InternalUnits = 0;
    else
        Beep();
    gTaskSolved = gTask;

    r.mark = QStringLiteral("8");
    CopyResultStatuses(before, true);
    CopyPreprocessedValues(gTaskSolved);
    if (t.StockCount > 0) {
        CopyVariableCounts(before);
        // The companions' heat-node entries go with them.
        t.HeatNodes.StreamVars = before.HeatNodes.StreamVars;
    }
    if (t.GeneratedEquationCount > 0) {
        ResizeAuxiliaryArrays(t.Auxiliaries.Count);
        t.GeneratedEquationCount = 0;
    }
    ResizeEquationArrays(t.Equations.Count);
    if (!gMonteCarloRun)
        gTaskResults = gTask;

    if (interactive()) {
        r.mark = QStringLiteral("9");
        BrowseTextFile(gRunFiles.ResultListing);
        r.mark = QStringLiteral("10");
        if (!gMonteCarloRun) {
            const RunServices& services = runServices();
            if (services.HistoryHasPeriods && services.HistoryHasPeriods() && services.OfferSaveToHistory) {
                r.mark = QStringLiteral("11");
                services.OfferSaveToHistory(r.panels);
            }
            r.mark = QStringLiteral("12");
            if (t.Variant.CalculatedVariant == 0 && services.OfferExport)
                services.OfferExport(r.panels);
        }
    }
    if (!gMonteCarloRun)
        CopyPreprocessedValues(before);
}

}  // namespace

void CopySolverLimits()
{
    const SolverLimits& l = gSolverLimits;
    EquationSystem& s = gSolver;
    s.QXB = l.QXB;
    s.QEB = l.QEB;
    s.QNH = l.QNH;
    s.SQPD = std::clamp(l.SQPD, 0, 1);
    s.SQP = std::max(l.SQP, 1);
    s.ITERMAX = l.IterMax;
    s.ITERTWICE = std::clamp(l.IterTwice, 0, 1);
    // Taken here, before any zero test repairs a missing tolerance to its
    // built-in value.
    s.EPSA = l.EpsA > 0 ? l.EpsA : gCfg.EpsA;
    s.EPSR = l.EpsR > 0 ? l.EpsR : gCfg.EpsR;
    s.STATUSMAX = std::max(l.StatusMax, 0.0);
    // 0 and 1 fix the order; any other value, and a file without the key,
    // lets the run take the order that fills less.
    s.PIVOT = l.Pivot == 0 || l.Pivot == 1 ? l.Pivot : 2;
    s.STEP = l.Step == 1 ? 1 : 0;
}

bool RunSolved() { return gTask.Solved == -1; }

bool RunConverged() { return RunSolved() && SolveConverged(); }

int RunBase(StatusPanels* panels, Table2D<QString>* stockTable, int timeLimit)
{
    StockStartValues meters;
    return RunBase(panels, stockTable, 0, meters, timeLimit);
}

int RunBase(StatusPanels* panels, Table2D<QString>* stockTable, int meterMode, StockStartValues& meters,
            int timeLimit)
{
    // The run's logs and reports stay open until it ends, and its settings
    // files are read once.
    const LogFilesKeptOpen keptLogs;
    const SettingsReadOnce settingsOnce;
    if (!runLogServices().runErrorText)
        runLogServices().runErrorText = GetRunErrorText;
    // A run inside another one (an equation's own reconciliation) leaves
    // the pointer to the outer run; a run of its own averages its readings
    // afresh (and logs what it drops) once.
    const bool nested = NestedRunScope::Active();
    if (!nested)
        ForgetAverages();
    RunState r;
    r.panels = panels;
    r.stockTable = stockTable;
    r.mark = QStringLiteral("1");
    r.interruption = RunText(1163, "Interrupted due to error !");
    meters.Names.clear();
    meters.Units.clear();
    const TaskModel before = gTask;
    bool pendingError = false;
    bool published = false;
    try {
        CopySolverLimits();
        gTaskResults = gTaskEmpty;
        gTaskSolvedInternal = gTaskEmpty;
        gRunTimer.start();
        if (!nested)
            messages().setBusy(true);
        gTask.Solved = 0;
        gTask.InternalUnits = 0;
        gComponentsResultBasis = gComponentsEmpty;
        ResetResultArrays();
        CloseStrapTables();

        const bool goOn = prepareAndSolve(r, before, meterMode, meters, timeLimit);
        CloseStrapTables();
        if (!nested)
            messages().setBusy(false);
        gRunTimer.stop();
        if (!goOn)
            return 0;

        if (gTask.Solved != -1) {
            r.mark = QStringLiteral("6");
            restoreBeforeRun(before);
            if (r.code > 0)
                AppendToLog(QString(), GetRunErrorText(r.code));
            if (r.code != 0)
                AppendToLog(QString(), r.interruption);
        } else {
            publishResults(r, before);
            published = true;
        }
    } catch (const std::exception& e) {
        pendingError = true;
        if (!nested)
            messages().setBusy(false);
        const QString line = QStringLiteral("RunBase: ") + r.mark + QStringLiteral(" - ") + r.interruption +
                             QStringLiteral(" \"") + QString::fromLocal8Bit(e.what()) + QStringLiteral("\"");
        AppendToLog(QString(), line);
        if (gAppState.LibraryMode)
            WriteDebugLog(QStringList{line});
        restoreBeforeRun(before);
        gTaskSolvedInternal = gTaskEmpty;
    }
    if (!pendingError && r.code != 0 && gAppState.LibraryMode)
        WriteDebugLog(QStringList{QStringLiteral("RunBase: ") + GetRunErrorText(r.code)});
    // A library run has no listing: its log says what the listing would.
    if (published && !SolveConverged() && gAppState.LibraryMode)
        WriteDebugLog(QStringList{QStringLiteral("RunBase: ") + GetRunErrorText(kRunErrorNotConverged)});
    if (gAppState.LibraryMode) {
        gSolveTimer.stop();
        WriteDebugLog(QStringList{QStringLiteral("RunBase: ") + FormatDuration(gSolveTimer.elapsedSeconds())});
    }
    return r.code;
}

}  // namespace voran
