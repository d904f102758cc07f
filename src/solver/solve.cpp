#include "solver/solve.h"

#include "solver/run_services.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/properties.h"
#include "solver/assembly.h"
#include "solver/equation_system.h"
#include "solver/equations/hydraulic_equations.h"
#include "solver/equations/kept_terms.h"
#include "solver/equations/user_equation_rows.h"
#include "solver/iteration_stages.h"
#include "solver/kkt_iteration.h"
#include "solver/kernel/quality_measure.h"
#include "solver/preparation.h"
#include "solver/run_timers.h"

#include <cmath>
#include <exception>

namespace voran {

namespace {

bool writesListing() { return !gAppState.LibraryMode && !gSilentRun; }

QString notConvergedText() { return RunText(1134, "Task not converged") + QStringLiteral(" !!!"); }

// "[start; end)" of the balancing period that ends at endText; empty when it
// is not a date-time.
QString balanceIntervalText(const QString& endText)
{
    bool ok = false;
    const double end = ParseDateTimeText(endText, ok);
    if (!ok)
        return QString();
    const double start = end - gTask.BalancingPeriod / 1440.0;
    return QStringLiteral("[") + FormatDateTime16(start) + QStringLiteral("; ") + FormatDateTime16(end, true) +
           QStringLiteral(")");
}

void fillDefaultTolerances()
{
    EquationSystem& s = gSolver;
    if (s.EPSA <= 0)
        s.EPSA = gCfg.EpsA;
    if (s.EPSR <= 0)
        s.EPSR = gCfg.EpsR;
    if (s.EPSA <= 0)
        s.EPSA = 1e-14;
    if (s.EPSR <= 0)
        s.EPSR = 1e-4;
}

void forgetComponentProperties()
{
    ComponentList& c = gTask.Components;
    const auto n = static_cast<qsizetype>(std::max(0, c.Count) + 1);
    c.MolarMass = QList<double>(n, 0.0);
    c.DatabaseType = QList<int>(n, 0);
    c.FormationHeat = QList<double>(n, 0.0);
    c.PropertiesLoaded = 0;
}

void showIterationText(StatusPanels* statusForm, int shownLimit, int pass)
{
    if (gAppState.LibraryMode)
        return;  // the what-if window's own progress line is not built here
    QString text = RunText(1248, "Iteration") + QStringLiteral(" ") + QString::number(gSolver.Iteration) +
                   QStringLiteral("/") + QString::number(shownLimit);
    if (pass > 0)
        text += QStringLiteral(" (SQP ") + QString::number(pass) + QStringLiteral(")");
    if (gTask.Variant.CalculatedVariant != 0)
        text += QStringLiteral(": ") + RunText(2051, "Variant");
    ShowStatusText(statusForm, text, 1);
}

// The stages of one iteration; 0 or the run code of the stage that failed.
SolverStageHookFn& stageHook()
{
    static SolverStageHookFn hook;
    return hook;
}

void SolverStageHook(int stage)
{
    if (stageHook())
        stageHook()(stage);
}

int runIterationStages(bool sqpStep)
{
    if (Prepare2() != 0)
        return kRunErrorEquations;
    SolverStageHook(1);
    if (BilEqp() != 0)
        return kRunErrorEquations;
    SolverStageHook(20);
    if (KktStepTaken()) {
        if (const int rc = ClassifyForKktStep(); rc != 0)
            return rc;
        SolverStageHook(3);
        if (const int rc = KktStage(sqpStep); rc != 0)
            return rc == kKktFallback ? rc : kRunErrorReconciliation;
        SolverStageHook(4);
    } else {
        if (CallEliminationRoutine() != 0)
            return kRunErrorElimination;
        SolverStageHook(3);
        if (Reconc(sqpStep) != 0)
            return kRunErrorReconciliation;
        SolverStageHook(4);
        if (Coapt() != 0)
            return kRunErrorUnmeasured;
    }
    SolverStageHook(5);
    if (AdJoin() != 0)
        return kRunErrorAdjoin;
    SolverStageHook(6);
    if (RHS() != 0)
        return kRunErrorResiduals;
    SolverStageHook(2);
    return 0;
}

void appendListingLegend()
{
    if (!writesListing())
        return;
    AppendToLog(gRunFiles.ResultListing,
                QStringList{QString(), GetText(1038), QString(),
                            GetText(1126) + QStringLiteral(" ") + GetText(1127), GetText(1128), GetText(19),
                            QString()});
}

// The results listing begins before the first iteration: its header, under
// which the iteration lines are appended.
void startResultsListing()
{
    if (runServices().StartListing)
        runServices().StartListing(gRunFiles);
    DeleteFileQuiet(gRunFiles.Warnings);
}

int secondsSinceSolveStart()
{
    return static_cast<int>(gSolveTimer.StartTime.secsTo(QDateTime::currentDateTime()));
}

}  // namespace

SolverStageHookFn SetSolverStageHook(SolverStageHookFn hook)
{
    std::swap(stageHook(), hook);
    return hook;
}

int GetMaxIterations()
{
    const EquationSystem& s = gSolver;
    return s.ITERTWICE > 0 ? 2 * s.ITERMAX : s.ITERMAX;
}

int IsConverged(double qeb, double qxbMeasured, double qxbUnmeasured)
{
    const EquationSystem& s = gSolver;
    const bool ok = std::abs(s.QualityEquations) <= qeb && std::abs(s.QualityMeasured) <= qxbMeasured &&
                    std::abs(s.QualityUnmeasured) <= qxbUnmeasured;
    return ok ? -1 : 0;
}

int WriteIterationLine(StatusPanels* panels, bool sqpStep, int converged)
{
    const EquationSystem& s = gSolver;
    const bool reached = s.Iteration - s.SqpBaseIteration >= GetMaxIterations();
    const bool warn = reached && converged == 0;
    if (writesListing()) {
        QString line = FormatNumberField(s.Iteration, 5, 0);
        const std::pair<double, int> fields[] = {
            {s.QualityEquations, 13}, {s.QualityMeasured, 11}, {s.QualityUnmeasured, 13}, {s.SumSquares, 13}};
        for (auto [value, width] : fields)
            line += QStringLiteral("   ") + PadTextField(BuildNumberFormat(value, 1, 4, 2), width, false);
        if (sqpStep)
            line += QStringLiteral("  SQP");
        QStringList lines{line};
        if (warn)
            lines << QString() << QStringLiteral(" ") + notConvergedText();
        AppendToLog(gRunFiles.ResultListing, lines);
    }
    if (reached && !gAppState.LibraryMode) {
        if (warn)
            ShowStatusText(panels, notConvergedText(), 1);
        if (gAppState.AutomaticMode)
            AppendToLog(QString(), QStringList{balanceIntervalText(gTask.BalanceEnd) +
                                                   (s.SqpBaseIteration != 0 ? QStringLiteral(": SQP: ")
                                                                            : QStringLiteral(": ")) +
                                                   notConvergedText(),
                                               QString()});
    }
    return warn ? -1 : 0;
}

bool SolveConverged()
{
    const EquationSystem& s = gSolver;
    return s.Iteration > 0 && s.SolvedFlag == -1 && s.TooManyIterations == 0;
}

double ChiSquareCritical(int degrees) { return engine::chiSquareCritical(degrees); }

namespace {

// The loop of RunSolverIterations; kKktFallback when the step on the
// unreduced system gave way to the elimination's step.
int iterate(StatusPanels* statusForm, int timeLimit)
{
    EquationSystem& s = gSolver;
    fillDefaultTolerances();
    // The energy rows' terms of each residual pass serve the assembly after it.
    const TermsKeptInRun keptTerms;
    const TaskModel before = gTask;
    forgetComponentProperties();
    auto fail = [&](int code) {
        gTask = before;
        return code;
    };

    if (Prepare() != 0)
        return fail(kRunErrorEquations);
    if (const QString refusal = UnbuiltEquationFamily(); !refusal.isEmpty()) {
        AppendToLog(QString(), refusal);
        return fail(kRunErrorEquations);
    }
    SolverStageHook(0);
    const int residuals = RHS();
    SolverStageHook(2);
    if (residuals != 0)
        return fail(kRunErrorResiduals);
    if (writesListing())
        startResultsListing();

    StartKktRun();
    s.ChosenPivot = -1;
    s.SumSquares = 0;
    s.Iteration = 0;
    s.SqpBaseIteration = 0;
    s.TooManyIterations = 0;
    int shownLimit = GetMaxIterations();
    int pass = 0;
    bool sqpStep = false;
    int passBase = 0;
    int code = 0;
    for (;;) {
        s.ObservableCount = 0;
        s.NonRedundantCount = 0;
        ++s.Iteration;
        gElements.ElementCount = 0;
        showIterationText(statusForm, shownLimit, pass);
        if (const int failed = runIterationStages(sqpStep); failed != 0)
            return fail(failed);

        s.SqpBaseIteration = passBase;
        auto judge = [&s] {
            s.SolvedFlag = IsConverged(s.QEB, s.QXB, s.QXB);
            // Rows whose equations could not be evaluated, energy rows with a
            // term that entered as 0 and pipe rows whose loss could not be
            // computed were not satisfied.
            if (gUdeFailures > 0 || s.FailedEnergyTerms > 0 || HydraulicCalcErrorCount() > 0)
                s.SolvedFlag = 0;
        };
        judge();
        // The last iteration leaves no balance open where it set a measured
        // value back: the unmeasured variables next to it follow, and the
        // iteration is judged again with what they took.
        if (s.SolvedFlag != 0 && !KktStepTaken() && FollowSetBackValues()) {
            if (RHS() != 0)
                return fail(kRunErrorResiduals);
            judge();
        }
        s.TooManyIterations = WriteIterationLine(statusForm, sqpStep, s.SolvedFlag);

        if (s.SQPD == 0) {
            code = 0;
            if (s.TooManyIterations != 0 || s.SolvedFlag != 0)
                break;
        } else if (sqpStep) {
            sqpStep = false;
        } else if (s.SolvedFlag != 0 || s.TooManyIterations != 0) {
            code = 0;
            if (++pass > s.SQP)
                break;
            passBase = s.Iteration;
            sqpStep = true;
            shownLimit = s.Iteration + GetMaxIterations();
        }
        if (timeLimit > 0) {
            code = kRunErrorTimeLimit;
            if (secondsSinceSolveStart() > timeLimit)
                break;
        }
    }

    if (const int rc = FinishKktRun(); rc != 0)
        return fail(rc);
    s.Jacobian = engine::SparseJacobian{};  // its spare rows served the iterations
    if (const int rc = ComputeVariances(); rc != 0)
        return fail(kRunErrorAdjoin);
    AbsErrors();
    appendListingLegend();
    return code;
}

}  // namespace

int RunSolverIterations(StatusPanels* statusForm, int timeLimit)
{
    const int code = iterate(statusForm, timeLimit);
    if (code != kKktFallback)
        return code;
    // The run log has said why; the run starts again from the task as it was.
    EquationSystem& s = gSolver;
    const int step = s.STEP;
    s.STEP = 0;
    const int again = iterate(statusForm, timeLimit);
    s.STEP = step;
    return again;
}

int Solve(StatusPanels* panels, int timeLimit)
{
    gSolveTimer.start();
    int code = 0;
    try {
        code = RunSolverIterations(panels, timeLimit);
    } catch (const std::exception& e) {
        CloseComponentsDatabase();
        ShowRuntimeError(QStringLiteral("Solve"), ErrorInfo{kErrorOverflow, QString::fromLocal8Bit(e.what())});
        ShowStatusText(panels, QString(), 1);
        return -kErrorOverflow;
    }
    CloseComponentsDatabase();
    if (code != 0) {
        ShowStatusText(panels, QString(), 1);
        return code;
    }
    gSolver.QminCritical = gSolver.Redundancy != 0 ? ChiSquareCritical(gSolver.Redundancy) : 0.0;
    gSolveTimer.stop();
    ShowStatusText(panels, QString(), 1);
    return 0;
}

}  // namespace voran
