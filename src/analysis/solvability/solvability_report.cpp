// The solvability report and the command that shows it.
#include "analysis/analysis_report.h"
#include "analysis/solvability/solvability.h"
#include "core/core.h"
#include "properties/properties.h"
#include "solver/solver.h"

namespace voran {

namespace {

const QString kBlank = QStringLiteral(" ");

void closeOrFail(ListingFile& file)
{
    CheckWritten(file);
    if (!file.close())
        throw PathAccessFailure();
}

void closingText(ListingFile& file)
{
    file.line(kBlank + GetText(1089));
    file.empty();
}

// Library mode for the second solve: its messages go to the run log.
class LibraryModeOn {
public:
    LibraryModeOn() : kept_(gAppState.LibraryMode) { gAppState.LibraryMode = true; }
    ~LibraryModeOn() { gAppState.LibraryMode = kept_; }
    LibraryModeOn(const LibraryModeOn&) = delete;
    LibraryModeOn& operator=(const LibraryModeOn&) = delete;

private:
    bool kept_;
};

AnalysisFailure conversionFailure(const TaskConversionError& error)
{
    QString text = QString::fromLatin1(kUnitDivisionErrorText);
    if (!error.unit.isEmpty())
        text += QStringLiteral(" (") + error.unit + QLatin1Char(')');
    return AnalysisFailure {ErrorInfo {kUnitDivisionErrorNumber, text}};
}

// The variables that came out redundant, their legend, and what the new
// redundancy means.
void writeRedundantVariables(ListingFile& file)
{
    const EquationSystem& s = gSolver;
    file.empty();
    file.line(kBlank + GetText(1058));
    file.empty();
    file.underlined(kBlank + GetText(1035), QStringLiteral("-"));
    int count = 0;
    Table2D<QString> labels = AddRedundantLabels(count);
    if (count == 0) {
        Beep();
    } else {
        // Sorted by label, so grouped by quantity code.
        SortArray2DByColumn(0, labels, 0);
        for (int i = 0; i < count; ++i)
            file.line(QStringLiteral("  ") + labels(i, 0));
        file.empty();
        file.line(kBlank + GetText(1038));
        WriteKindLegend(file, labels, 0);
        file.empty();
        file.underlined(kBlank + GetText(1141), QStringLiteral("-"));
        file.line(kBlank + GetText(1059));
        file.line(kBlank + QString::number(s.Redundancy) + kBlank + GetText(1060));
        file.empty();
        file.line(kBlank + GetText(1061));
        file.empty();
    }
    file.empty();
    closingText(file);
}

int analyse(ListingFile& file, const QString& path)
{
    TaskModel& t = gTask;
    WriteAnalysisTitle(file, kBlank);
    WriteBalanceHeader(file, kBlank);
    file.underlined(kBlank + GetText(1054).toUpper(), QStringLiteral("="));
    file.empty();

    if (gSolver.Redundancy + gSolver.ReducedEquationCount == gSolver.EquationCount) {
        file.line(kBlank + GetText(1055));
        file.empty();
        closingText(file);
        closeOrFail(file);
        return 0;
    }

    if (t.Nodes.Count > 0 && t.Streams.Count > 0) {
        closeOrFail(file);
        const bool wrote = AnalyzeSolvabilityTopology(path);
        file = ListingFile::append(path);
        if (!file.isOpen())
            throw PathAccessFailure();
        if (wrote)
            file.empty();
    }

    // The changes below are made in task units; a copy that stays in
    // internal units would be converted twice before the second solve.
    TaskConversionError error;
    if (!ConvertTaskValues(t, false, false, &error))
        throw conversionFailure(error);
    t.InternalUnits = 0;
    const int reduced = gSolver.ReducedEquationCount;
    const int redundancy = gSolver.Redundancy;

    ReleaseRedundantMeasurements(gSolver);
    // The tolerances of fixed temperatures and pressures are set with the
    // unit factors of this task.
    PrepareUnitFactors();
    if (MeasureFixedVariables(gTaskSolvedInternal, gSolver) == 0) {
        file.line(kBlank + QStringLiteral("No fix variables in this task!"));
        file.empty();
        closingText(file);
        closeOrFail(file);
        return 0;
    }

    // The second solve is prepared as a calculation run prepares its own.
    t.PeriodFactor = GetIntervalSeconds(t.BalanceStart);
    gFactorMassFlow *= t.PeriodFactor;
    gFactorHeatFlow *= t.PeriodFactor;
    t.GeneratedEquationCount = 0;
    ResizeAuxiliaryArrays(t.Auxiliaries.Count);
    // A task that cannot be converted cannot be solved: the report says that
    // it was interrupted and the analysis fails.
    if (!ConvertTaskValues(t, true, true, &error))
        throw conversionFailure(error);
    t.InternalUnits = -1;
    int code = 0;
    {
        const LibraryModeOn library;
        code = RunSolverIterations(nullptr, 0);
    }
    if (code != 0) {
        closeOrFail(file);
        return code;
    }

    if (t.Solved == -1) {
        if (ConvertTaskValues(t, false, false))
            t.InternalUnits = 0;
        else
            Beep();
    }
    const EquationSystem& s = gSolver;
    if (reduced + redundancy == s.ReducedEquationCount && s.Redundancy != 0 && s.NonRedundantCount < s.MeasuredCount) {
        writeRedundantVariables(file);
    } else {
        file.line(kBlank + GetText(1057));
        file.empty();
        file.empty();
        file.line(kBlank + GetText(1089));
    }
    closeOrFail(file);
    return 0;
}

// Puts back what the analysis changes, on every way out.
class SolutionKept {
public:
    SolutionKept()
        : task_(gTask), solved_(gTaskSolved), solvedInternal_(gTaskSolvedInternal), solver_(gSolver)
    {
    }
    ~SolutionKept()
    {
        gTask = task_;
        gTaskSolved = solved_;
        gTaskSolvedInternal = solvedInternal_;
        gSolver = solver_;
    }
    SolutionKept(const SolutionKept&) = delete;
    SolutionKept& operator=(const SolutionKept&) = delete;

private:
    TaskModel task_;
    TaskModel solved_;
    TaskModel solvedInternal_;
    EquationSystem solver_;
};

}  // namespace

int AnalSolv(const QString& path)
{
    const AnalysisBusyPointer busy;
    ListingFile file = path.isEmpty() ? ListingFile() : ListingFile::create(path);
    try {
        if (!file.isOpen())
            throw PathAccessFailure();
        return analyse(file, path);
    } catch (const AnalysisFailure& failure) {
        return EndAnalysisOnFailure(QStringLiteral("AnalSolv"), failure, file);
    }
}

int RunSolvability(StatusPanels* panels)
{
    int result = 0;
    const QString report = gRunFiles.SolvabilityReport;
    {
        const SolutionKept kept;
        gTask = gTaskSolvedInternal;
        ShowStatusText(panels, GetText(1054) + QStringLiteral(": ") + GetText(1013), 1);
        result = AnalSolv(report);
        ShowStatusText(panels, GetText(11), 1);
    }
    if (!gAppState.unattended())
        BrowseTextFile(report);
    return result;
}

}  // namespace voran
