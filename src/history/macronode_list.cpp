// The macronodes of the history lists: the node groups that the balance
// topology analysis finds after a silent solve of the task. The solve works
// on the task and the solver record of the program, which are put back
// however it ends.

#include "history/item_lists.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "equations/equations.h"
#include "properties/properties.h"
#include "solver/solver.h"

#include <exception>

namespace voran {

namespace {

// The group texts of the analysis of the open task, element 0 empty, once
// known: a task that cannot be solved is tried again at the next use.
QStringList gMacronodeCache;
bool gMacronodesKnown = false;

double* const kUnitFactors[] = {&gFactorMassFlow,      &gFactorTime,           &gFactorMass,
                                &gFactorEnergy,        &gFactorHeatFlow,       &gFactorVolume,
                                &gFactorSpecificEnergy, &gFactorConcentration, &gFactorTempScale,
                                &gFactorTempOffset,    &gFactorPressure,       &gFactorPressureOffset,
                                &gFactorWetness,       &gFactorLength,         &gFactorDensity,
                                &gFactorViscosity};
constexpr int kUnitFactorCount = int(sizeof(kUnitFactors) / sizeof(kUnitFactors[0]));

// Keeps what the silent solve changes and puts it back when it goes out of
// scope: the task, the solver record, the silent-run flag and the unit
// factor cache. The auxiliary-table caches are closed on both ways.
class SilentSolveScope {
public:
    SilentSolveScope() : task_(gTask), solver_(gSolver), silent_(gSilentRun)
    {
        for (int i = 0; i < kUnitFactorCount; ++i)
            factors_[i] = *kUnitFactors[i];
        gSilentRun = true;
    }
    ~SilentSolveScope()
    {
        CloseStrapTables();
        gTask = task_;
        gSolver = solver_;
        gSilentRun = silent_;
        for (int i = 0; i < kUnitFactorCount; ++i)
            *kUnitFactors[i] = factors_[i];
    }
    SilentSolveScope(const SilentSolveScope&) = delete;
    SilentSolveScope& operator=(const SilentSolveScope&) = delete;

private:
    TaskModel task_;
    EquationSystem solver_;
    bool silent_;
    double factors_[kUnitFactorCount] = {};
};

// Solves the task silently and runs the topology analysis on it: the group
// texts (element 0 empty); false when the task cannot be solved.
bool AnalyzeSolvedTopology(const MacronodeSolve& solve, QStringList& groups)
{
    groups = QStringList {QString()};
    const SilentSolveScope scope;
    TaskModel& t = gTask;
    t.Solved = 0;
    ResetResultArrays();
    CloseStrapTables();
    PrepareUnitFactors();
    if (!EvaluateUdfValues())
        return false;
    t.PeriodFactor = GetIntervalSeconds(t.BalanceStart);
    // Opening stocks from the stocks' own values: the list asks nobody and
    // reads no history. A stock without a value of its own leaves the task
    // unsolved.
    StockStartValues meters;
    if (AddStockCompanions(kStockOwnValues, meters, solve.stockTable, false) != -1) {
        WriteDebugLog({QStringLiteral("ListMacronodes: an opening stock has no value of its own")});
        return false;
    }
    gFactorMassFlow *= t.PeriodFactor;
    gFactorHeatFlow *= t.PeriodFactor;
    if (!ConvertTaskValues(gTask, true, true))
        return false;
    t.InternalUnits = -1;
    CopySolverLimits();
    gSolver.SQPD = 0;
    const int code = Solve(solve.panels, 0);
    if (code != 0) {
        WriteDebugLog({QStringLiteral("ListMacronodes: the task cannot be solved (%1)").arg(code)});
        return false;
    }
    t.Solved = -1;
    CloseStrapTables();
    SyncVirtualAuxiliaries();
    if (t.Nodes.Count > 0 && t.Streams.Count > 0)
        AnalyzeBalanceTopology(QString(), false, groups);
    return true;
}

}  // namespace

ItemList ListMacronodes(const MacronodeSolve& solve)
{
    // Without nodes and streams there is no topology to analyse.
    if (gTask.Nodes.Count < 1 || gTask.Streams.Count < 1)
        return ItemList {{0}, {QString()}};
    if (!gMacronodesKnown) {
        try {
            gMacronodesKnown = AnalyzeSolvedTopology(solve, gMacronodeCache);
        } catch (const std::exception& e) {
            WriteDebugLog({QStringLiteral("ListMacronodes: ") + QString::fromLocal8Bit(e.what())});
            gMacronodesKnown = false;
        } catch (...) {
            WriteDebugLog({QStringLiteral("ListMacronodes: the analysis failed")});
            gMacronodesKnown = false;
        }
        if (!gMacronodesKnown)
            gMacronodeCache.clear();
    }
    ItemList list {{0}, {QString()}};
    for (int i = 1; i < gMacronodeCache.size(); ++i) {
        if (gMacronodeCache.at(i).trimmed().isEmpty())
            continue;
        list.Names.append(gMacronodeCache.at(i));
        list.Map.append(int(list.Names.size()) - 1);
    }
    return list;
}

void ForgetMacronodeList()
{
    gMacronodeCache.clear();
    gMacronodesKnown = false;
}

}  // namespace voran
