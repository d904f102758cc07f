// The whole calculation run (RunBase, without the results listing but for
// ListedNetworkRun and ListedComponentNetworkRun) of generated plants, and
// the task check before it (TaskCheckOfChain):
// - a chain of N streams, 30 % of them unmeasured, with one component or
//   with C measured concentrations on every stream and component balances;
// - a random acyclic plant of about N streams whose nodes mix their inflows
//   and split the mixture (test::BuildRandomMixingNetwork), C components in
//   mass %, every concentration and 70 % of the flows measured; with the
//   classic step and with SQP steps (task settings SQPD 1, SQP 3);
// - a water network heated at H of its nodes: every stream has a measured
//   temperature and pressure and H2O(T,P) enthalpies, each heated node an
//   energy stream and a heat balance; the same with C measured
//   concentrations on every stream and component balances beside the heat
//   balances;
// - E balanced exchangers, each between a cold and a hot water stream that
//   pass through a node of their own, with the four end temperatures
//   measured and a constant heat capacity.
// The mass network may also have a reaction node with element balances at
// every R-th node, its components' atoms from a components database of the
// benchmark's own. Chains are drawn in rows, so that tasks of 10,000 streams
// keep to the drawing's coordinates.
// Every run takes the solver limits a new task gets from the program's
// settings (iteration limit, tolerances), as a task opened from disk does.
// Beside the time of the run, the counter "solve_ms" gives the share of the
// solve loop, so that the time spent around it shows, and "listed_solve_ms"
// the whole solve as the listing's "Duration of the solve" counts it (the
// loop, the elimination at the converged point and the variances). A run is timed only
// when it solved and its last iteration passed the convergence test: the
// counter "converged" is then 1, "iterations" counts its iterations and
// "sum_squares" is its weighted sum of squares; a run that did not solve or
// reached the iteration limit without converging ends the benchmark with an
// error in place of a time.
// With VORAN_RUN_DUMP set to a folder, every task writes the results of its
// last run there (one file per benchmark, named for its arguments): each
// variable's type, calculated value and error, the counts and quality
// measures of the run and the variances by serial number, all to 17
// digits, so that two builds can be compared value by value
// (bench/compare_run_dumps.py); every run also leaves its run log there
// (the lines that say why a run went back to the elimination's step), a
// listed run its results listing. With VORAN_NETWORK_EXPORT set to a folder,
// the random plants are also written there as plain text for
// bench/scipy_reconcile.py, which solves the same problem with scipy.
// VORAN_PIVOT=1 runs every task with the sparse pivot order of the
// elimination (the task setting [SOLVER] PIVOT); VORAN_STEP=1 with the step
// on the unreduced system (the task setting [SOLVER] STEP); VORAN_EPSR=1e-12
// with that drop threshold of the elimination (the reference of the results);
// VORAN_SQP, VORAN_QXB, VORAN_QEB and VORAN_ITERMAX set the number of SQP
// passes, the convergence limits and the iteration limit (the task settings
// of those names), to follow a run past the point where its limits stop it.
// VORAN_KKT_VARIANCES=1 also takes the variances of the last run from a
// regularised factor of its unreduced system and reports how far they are
// from the run's (bench/support/kkt_variances.h).
#include "bench_outcome.h"
#include "support/kkt_variances.h"
#include "core/appinfo/fixed_words.h"
#include "core/config/app_state.h"
#include "core/config/run_flags.h"
#include "core/config/task_config.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/flowsheet_layout.h"
#include "core/task/node_incidence.h"
#include "core/task/task_edits.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "solver/equation_system.h"
#include "solver/run_base.h"
#include "solver/run_timers.h"
#include "solver/checks/task_check.h"
#include "solver/solve.h"
#include "solver/solver_settings.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

namespace {

using namespace voran;
using Clock = std::chrono::steady_clock;

// The drawing of a chain: 400 streams to a row, 30 units apart, rows 200
// units apart.
constexpr int kChainRow = 400;
int chainX(int i) { return 30 * (i % kChainRow); }
int chainY(int i) { return 200 * (i / kChainRow); }

// Lays the chain of test::BuildChainTask out in rows.
void WrapChain(int streams)
{
    for (int n = 1; n < streams; ++n) {
        gLayout.NodeX1[n] = chainX(n);
        gLayout.NodeY1[n] = chainY(n);
    }
    for (int i = 1; i <= streams; ++i)
        test::SetStreamPath(i, {chainX(i), chainY(i), chainX(i) + 20, chainY(i), chainX(i) + 20, chainY(i) + 80});
}

// Three streams in ten of a chain unmeasured, the others measured within
// 1.25 T/H; the chain's value is the start or measured value.
void MeasureChainStream(int i)
{
    const bool unmeasured = i % 10 < 3;
    test::SetStreamValue(i, unmeasured ? QStringLiteral("N") : QStringLiteral("M"), gTask.Streams.MeasuredValue[i],
                         unmeasured ? 0.0 : 1.25, QStringLiteral("T/H"));
}

// Element counts of hydrogen, carbon, oxygen and nitrogen in component c.
struct Atoms {
    int h, c, o, n;
};
Atoms atomsOf(int c) { return {2 + 2 * (c % 4), 1 + c % 3, c % 2, c % 5 == 0 ? 2 : 0}; }
constexpr double kAtomicWeights[] = {1.008, 12.011, 15.999, 14.007};

// A components database in the data folder with the task's components.
bool WriteComponentsDatabase(int components)
{
    CloseComponentsDatabase();
    Db db;
    if (!CheckComponentsDatabase(db))
        return false;
    QStringList rows;
    const char* symbols[] = {"H", "C", "O", "N"};
    for (int e = 0; e < 4; ++e)
        rows << QStringLiteral("INSERT INTO CHEMELEM (COUNT,ID,NAME,TYPE,AW,USER_DEF) VALUES(%1,'%2','%2',0,%3,0)")
                    .arg(e + 1)
                    .arg(QString::fromLatin1(symbols[e]))
                    .arg(kAtomicWeights[e]);
    for (int c = 1; c <= components; ++c) {
        rows << QStringLiteral("INSERT INTO CHEMCOMP (COUNT,NAME,TYPE,USER_DEF) VALUES(%1,'C%1',0,0)").arg(c);
        const Atoms a = atomsOf(c);
        const int counts[] = {a.h, a.c, a.o, a.n};
        for (int e = 0; e < 4; ++e)
            if (counts[e] > 0)
                rows << QStringLiteral("INSERT INTO ELEM (IDX,IDX2,ATOMS) VALUES(%1,%2,%3)").arg(c).arg(e + 1).arg(counts[e]);
    }
    bool ok = true;
    for (const QString& r : rows)
        ok = ok && ExecuteDML(db, r, true);
    CloseObject(db);
    return ok;
}

// The results of the last run into VORAN_RUN_DUMP/<label>.txt (see above).
void DumpResults(const std::string& label)
{
    const char* folder = std::getenv("VORAN_RUN_DUMP");
    if (!folder || !*folder)
        return;
    const std::string file = std::string(folder) + "/" + label + ".txt";
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (!out)
        return;
    // The values are gTask's; the statuses are those of the solved task, since
    // RunBase has put the input types back into gTask.
    const TaskModel& t = gTask;
    const TaskModel& solved = gTaskSolved;
    const EquationSystem& s = gSolver;
    auto list = [&](const char* kind, const VariableList& l, const VariableList& statuses) {
        for (int i = 1; i <= l.Count && i < l.Type.size(); ++i) {
            const QString& status = i < statuses.Type.size() ? statuses.Type[i] : l.Type[i];
            std::fprintf(out, "%s %d %s %.17g %.17g\n", kind, i, qPrintable(status), l.CalculatedValue[i],
                         l.CalculatedError[i]);
        }
    };
    list("S", t.Streams, solved.Streams);
    list("T", t.Temperatures, solved.Temperatures);
    list("P", t.Pressures, solved.Pressures);
    list("X", t.Wetnesses, solved.Wetnesses);
    list("EPS", t.Roughnesses, solved.Roughnesses);
    list("V", t.Auxiliaries, solved.Auxiliaries);
    const ComponentList& c = t.Components;
    const ComponentList& solvedC = solved.Components;
    for (int i = 1; i <= t.Streams.Count; ++i)
        for (int j = 1; j <= c.Count; ++j)
            if (c.ConcType.Contains(i, j))
                std::fprintf(out, "C %d %d %s %.17g %.17g\n", i, j,
                             qPrintable(solvedC.ConcType.Contains(i, j) ? solvedC.ConcType(i, j) : c.ConcType(i, j)),
                             c.ConcCalculated.At(i, j), c.ConcCalculatedError.At(i, j));
    for (int r = 1; r <= t.Reactors.Count; ++r)
        for (int k = 0; k <= t.Reactors.Extent.Upper2(); ++k)
            std::fprintf(out, "R %d %d %.17g\n", r, k, t.Reactors.Extent.At(r, k));
    for (int x = 1; x <= t.Exchangers.Count; ++x)
        std::fprintf(out, "E %d %.17g %.17g %.17g %.17g %.17g\n", x, t.Exchangers.HotHeatFlow.value(x),
                     t.Exchangers.ColdHeatFlow.value(x), t.Exchangers.HeatDuty.value(x), t.Exchangers.Lmtd.value(x),
                     t.Exchangers.Htc.value(x));
    std::fprintf(out, "counts %d %d %d %d %d %d %d %d %d\n", s.EquationCount, s.MeasuredCount, s.UnmeasuredCount,
                 s.ReducedEquationCount, s.Redundancy, s.ObservableCount, s.NonRedundantCount, s.Iteration,
                 s.SolvedFlag);
    std::fprintf(out, "quality %.17g %.17g %.17g %.17g %.17g\n", s.QualityMeasured, s.QualityUnmeasured,
                 s.QualityEquations, s.SumSquares, s.QminCritical);
    for (std::size_t k = 1; k < s.AdjustmentVariance.size(); ++k)
        std::fprintf(out, "AV %zu %.17g\n", k, s.AdjustmentVariance[k]);
    const engine::EliminatedSystem& e = s.Eliminated;
    for (int p = 0; p < e.observableCount && p + 1 < static_cast<int>(s.YVariance.size()); ++p)
        std::fprintf(out, "YV %d %.17g\n", e.columnY[static_cast<std::size_t>(p)] + 1,
                     s.YVariance[static_cast<std::size_t>(p + 1)]);
    // The form of the eliminated system: its row and column orders.
    for (int p = 0; p < e.equationCount; ++p)
        std::fprintf(out, "row %d %d\n", p, e.rowEquation[static_cast<std::size_t>(p)]);
    for (int p = 0; p < e.measuredCount; ++p)
        std::fprintf(out, "cx %d %d\n", p, e.columnX[static_cast<std::size_t>(p)]);
    for (int p = 0; p < e.unmeasuredCount; ++p)
        std::fprintf(out, "cy %d %d\n", p, e.columnY[static_cast<std::size_t>(p)]);
    std::fclose(out);
}

// A run's log and a listed run's results listing beside its dump
// (VORAN_RUN_DUMP/<label>.log and .res), to be compared line by line.
void DumpListing(const std::string& label)
{
    const char* folder = std::getenv("VORAN_RUN_DUMP");
    if (!folder || !*folder)
        return;
    const QString base = QString::fromLocal8Bit(folder) + QLatin1Char('/') + QString::fromStdString(label);
    for (const auto& [from, to] : {std::pair {gRunFiles.ResultListing, base + QStringLiteral(".res")},
                                   std::pair {gRunFiles.RunLog, base + QStringLiteral(".log")}}) {
        QFile::remove(to);
        QFile::copy(from, to);
    }
}

// Writes the task built in gTask to a temporary folder, prepares a run with
// the given balances and times RunBase over the benchmark's iterations.
void TimeRuns(benchmark::State& state, const std::string& label, int componentBalances, bool heatBalances,
              const std::unique_ptr<QTemporaryDir>& given = nullptr, bool sqpSteps = false, bool listed = false)
{
    QTemporaryDir own;
    const QTemporaryDir& folder = given ? *given : own;
    const QString path = folder.filePath(QStringLiteral("CHAIN.BDT"));
    if (!WriteTaskFile(path)) {
        state.SkipWithError("the task file could not be written");
        return;
    }
    gTaskFile.Folder = folder.path() + QLatin1Char('/');
    gTaskFile.Name = QStringLiteral("CHAIN");
    gTaskFile.Extension = QStringLiteral(".BDT");
    gRunFiles.RunLog = folder.filePath(QStringLiteral("RUN.LOG"));
    gRunFiles.ResultListing = folder.filePath(QStringLiteral("CHAIN.RES"));
    gAppState.AutomaticMode = true;
    // A listed run writes the results listing (and the task's report
    // template) as a run the user starts does.
    gSilentRun = !listed;
    // The program has its language texts from its start; read here, they
    // would be read by the first run, inside its time.
    GetText(2031);
    // The limits a new task gets (CreateTaskConfig), with SQP steps on request.
    RestoreProgramTaskSettings();
    CopyGlobalSettingsToTask();
    if (sqpSteps) {
        gSolverLimits.SQPD = 1;
        gSolverLimits.SQP = 3;
    }
    // The solver settings of the task that the environment gives (see above).
    for (const auto& [name, setting] : {std::pair {"VORAN_PIVOT", &gSolverLimits.Pivot},
                                        std::pair {"VORAN_STEP", &gSolverLimits.Step},
                                        std::pair {"VORAN_SQP", &gSolverLimits.SQP},
                                        std::pair {"VORAN_ITERMAX", &gSolverLimits.IterMax}})
        if (const char* value = std::getenv(name); value && *value)
            *setting = std::atoi(value);
    for (const auto& [name, setting] : {std::pair {"VORAN_EPSR", &gSolverLimits.EpsR},
                                        std::pair {"VORAN_QXB", &gSolverLimits.QXB},
                                        std::pair {"VORAN_QEB", &gSolverLimits.QEB}})
        if (const char* value = std::getenv(name); value && *value)
            *setting = std::atof(value);
    PrepareSolverSettings(0, componentBalances, heatBalances);
    const TaskModel task = gTask;
    double solveMs = 0;
    double wholeSolveMs = 0;
    Clock::time_point start, last, previousStage;
    // The time of each iteration's stages, by the stage that ends it: the
    // equations' preparation (1, with the convergence test and iteration
    // line of the iteration before), their rows and derivatives (20), the
    // elimination or classification (3), the step (4), the unmeasured
    // variables' changes (5), the new values (6) and the residuals (2).
    std::map<int, double> stageMs;
    // With VORAN_KKT_VARIANCES set, each iteration's Jacobian is kept (the
    // last one stays) for the comparison after the runs.
    const bool kktVariances = std::getenv("VORAN_KKT_VARIANCES") != nullptr;
    engine::SparseJacobian lastJacobian;
    const SolverStageHookFn previous = SetSolverStageHook([&](int stage) {
        if (kktVariances && stage == 20)
            lastJacobian = gSolver.Jacobian;
        const Clock::time_point now = Clock::now();
        if (stage == 0)
            start = now;
        else
            stageMs[stage] += std::chrono::duration<double, std::milli>(now - previousStage).count();
        if (stage == 2)
            last = now;
        previousStage = now;
    });
    for (auto _ : state) {
        state.PauseTiming();
        gTask = task;
        state.ResumeTiming();
        if (RunBase() != 0 || !RunSolved()) {
            state.SkipWithError("the run did not solve");
            break;
        }
        if (!RunConverged()) {
            state.SkipWithError("the run did not converge");
            break;
        }
        solveMs += std::chrono::duration<double, std::milli>(last - start).count();
        wholeSolveMs += gSolveTimer.elapsedSeconds() * 1000.0;
    }
    SetSolverStageHook(previous);
    if (kktVariances) {
        for (const auto& [name, d] : {std::pair {"kkt8", 1e-8}, std::pair {"kkt10", 1e-10}, std::pair {"kkt12", 1e-12}}) {
            const bench::KktVarianceComparison c = bench::CompareKktVariances(lastJacobian, d);
            const std::string n = name;
            state.counters[n + "_factored"] = c.factored ? 1 : 0;
            if (!c.taken)
                continue;
            state.counters[n + "_ms"] = c.milliseconds;
            state.counters[n + "_x"] = c.reconciled;
            state.counters[n + "_a"] = c.adjustment;
            state.counters[n + "_y"] = c.unmeasured;
            state.counters[n + "_beyond"] = c.beyond;
            state.counters["kkt_order"] = c.variables;
            state.counters["kkt_factor"] = c.factorEntries;
        }
    }
    DumpResults(label);
    DumpListing(label);
    state.counters["solve_ms"] = benchmark::Counter(solveMs, benchmark::Counter::kAvgIterations);
    state.counters["listed_solve_ms"] = benchmark::Counter(wholeSolveMs, benchmark::Counter::kAvgIterations);
    stageMs[6] += stageMs[5];
    for (const auto& [stage, name] : {std::pair {1, "prepare_ms"}, std::pair {20, "rows_ms"},
                                      std::pair {3, "eliminate_ms"}, std::pair {4, "step_ms"},
                                      std::pair {6, "adjoin_ms"}, std::pair {2, "residuals_ms"}})
        state.counters[name] = benchmark::Counter(stageMs[stage], benchmark::Counter::kAvgIterations);
    state.counters["equations"] = gSolver.EquationCount;
    state.counters["iterations"] = gSolver.Iteration;
    state.counters["sum_squares"] = gSolver.SumSquares;
    state.counters["converged"] = state.error_occurred() ? 0 : 1;
    voran::bench::CountDone(state);
}

void MassNetworkRun(benchmark::State& state)
{
    const int streams = static_cast<int>(state.range(0));
    const int components = static_cast<int>(state.range(1));
    const int reactorStep = static_cast<int>(state.range(2));
    BuildFixedWords();
    test::BuildChainTask(streams, components);
    WrapChain(streams);
    for (int c = 1; c <= components; ++c) {
        const Atoms a = atomsOf(c);
        gTask.Components.MolarMass[c] =
            reactorStep > 0 ? a.h * kAtomicWeights[0] + a.c * kAtomicWeights[1] + a.o * kAtomicWeights[2] +
                                  a.n * kAtomicWeights[3]
                            : 10.0 + c;
    }
    std::unique_ptr<QTemporaryDir> data;
    const QString keptData = gFolders.Data;
    if (reactorStep > 0) {
        data = std::make_unique<QTemporaryDir>();
        gFolders.Data = data->path() + QLatin1Char('/');
        if (!WriteComponentsDatabase(components)) {
            state.SkipWithError("the components database could not be written");
            return;
        }
        TaskModel& t = gTask;
        const int reactors = (streams - 1) / reactorStep;
        ResizeReactorArrays(reactors, 1);
        t.Reactors.Count = reactors;
        for (int r = 1; r <= reactors; ++r) {
            t.Reactors.Node[r] = r * reactorStep;
            t.Reactors.InvariantBalance[r] = 1;
            t.Reactors.ReactionCount[r] = 0;
        }
    }
    for (int i = 1; i <= streams; ++i) {
        MeasureChainStream(i);
        gTask.ModelTemperature[i].Variable = 0;
    }
    gTask.Temperatures.Count = 0;
    TimeRuns(state, "mass_" + std::to_string(streams) + "_" + std::to_string(components) + "_" + std::to_string(reactorStep),
             components > 0 ? 1 : 0, false, data);
    if (data) {
        CloseComponentsDatabase();
        gFolders.Data = keptData;
    }
}

// The task check that a calculation from the menu makes first (IsTaskOK) on
// the mass chain of N streams, without its run: "passed" is 1 when the task
// passed it (a task of more than the program's 1,000 streams does not).
void TaskCheckOfChain(benchmark::State& state)
{
    const int streams = static_cast<int>(state.range(0));
    BuildFixedWords();
    test::BuildChainTask(streams, 0);
    WrapChain(streams);
    for (int i = 1; i <= streams; ++i) {
        MeasureChainStream(i);
        gTask.ModelTemperature[i].Variable = 0;
    }
    gTask.Temperatures.Count = 0;
    gTask.BalancingPeriod = 60;
    gAppState.AutomaticMode = true;
    GetText(2031);
    RestoreProgramTaskSettings();
    CopyGlobalSettingsToTask();
    PrepareSolverSettings(0, 0, false);
    bool passed = false;
    for (auto _ : state)
        passed = IsTaskOK(QString(), QString());
    state.counters["passed"] = passed ? 1 : 0;
}

// A mass network whose every third stream is measured by volume at a fixed
// density: one generated auxiliary and one generated equation per such
// stream, so that the rows of the equations grow with the plant.
void VolumeNetworkRun(benchmark::State& state)
{
    const int streams = static_cast<int>(state.range(0));
    BuildFixedWords();
    test::BuildChainTask(streams, 0);
    WrapChain(streams);
    TaskModel& t = gTask;
    t.Temperatures.Count = 0;
    t.Auxiliaries.Count = 1;
    ResizeModelArrays();
    t.Auxiliaries.Name[1] = QStringLiteral("RHO");
    t.Auxiliaries.Type[1] = QStringLiteral("F");
    t.Auxiliaries.MeasuredValue[1] = t.Auxiliaries.CalculatedValue[1] = 0.8;
    for (int i = 1; i <= streams; ++i) {
        MeasureChainStream(i);
        t.ModelTemperature[i].Variable = 0;
        if (i % 3 == 0) {
            t.FlowBasis[i] = 2;
            t.Density[i].Variable = 1;
            t.Streams.MeasuredValue[i] /= 0.8;
        }
    }
    TimeRuns(state, "volume_" + std::to_string(streams), 0, false);
}

// The water chain of `streams` streams heated at `heated` of its nodes, with
// `components` measured concentrations on every stream.
void BuildWaterChain(int streams, int heated, int components)
{
    BuildFixedWords();
    test::BuildChainTask(streams, components);
    WrapChain(streams);
    TaskModel& t = gTask;
    for (int c = 1; c <= components; ++c)
        t.Components.MolarMass[c] = 10.0 + c;
    t.Units.Energy = QStringLiteral("GJ");
    // Water at 10 bar, warming by 1/3 K from stream to stream; a longer
    // chain warms by less, so that its last streams stay below about 320 C,
    // inside the range of the steam tables.
    const double warming = std::max(3.0, streams / 300.0);  // streams per kelvin
    t.Pressures.Count = streams;
    ResizeModelArrays();
    for (int i = 1; i <= streams; ++i) {
        t.Temperatures.MeasuredValue[i] = 20 + i / warming;
        t.Pressures.Name[i] = QStringLiteral("P%1").arg(i);
        t.Pressures.Type[i] = QStringLiteral("M");
        t.Pressures.MeasuredValue[i] = 10.0;
        t.Pressures.MaxError[i] = 0.2;
        t.Temperatures.MaxError[i] = 0.5;
        MeasureChainStream(i);
        t.PropertyModel[i].Variable = 3;
        t.ModelPressure[i].Variable = i;
    }
    // Every (streams / heated)-th node takes in the heat of its warming.
    const int step = std::max(1, (streams - 1) / std::max(1, heated));
    std::vector<int> nodes;
    for (int n = step; n < streams && static_cast<int>(nodes.size()) < heated; n += step)
        nodes.push_back(n);
    // The heat streams' arrays grow once, not once a stream.
    int q = t.Streams.Count;
    t.Streams.Count += static_cast<int>(nodes.size());
    ResizeModelArrays();
    ResizeLayoutSegmentTables(t.Streams.Count, std::max(1, gLayout.SegmentX1.Upper2()));
    for (int n : nodes) {
        ++q;
        t.Streams.Name[q] = QStringLiteral("Q%1").arg(n);
        t.FromNode[q] = 0;
        t.ToNode[q] = n;
        t.Master[q] = q;
        t.Energy[q] = 1;
        const double flow = t.Streams.MeasuredValue[n];
        test::SetStreamValue(q, QStringLiteral("M"), flow * 4.19 / warming / 1000.0, 0.02, QStringLiteral("GJ/H"));
        test::SetStreamPath(q, {chainX(n) + 10, chainY(n) - 60, chainX(n) + 10, chainY(n)});
    }
    BuildNodeIncidence();
    for (int n : nodes) {
        int hn = 0;
        AddHeatNodeOfNode(n, hn);
        for (int k = 1; k <= t.Nodes.StreamCount.at(n); ++k) {
            const int s = std::abs(t.Nodes.Streams(n, k));
            if (t.Energy.at(s) == 1)
                continue;
            t.HeatNodes.StreamVars(hn, k, kEndFunction) = -3;
            t.HeatNodes.StreamVars(hn, k, kEndTemperature) = s;
            t.HeatNodes.StreamVars(hn, k, kEndPressure) = s;
        }
    }
}

void WaterNetworkRun(benchmark::State& state)
{
    const int streams = static_cast<int>(state.range(0));
    const int heated = static_cast<int>(state.range(1));
    BuildWaterChain(streams, heated, 0);
    TimeRuns(state, "water_" + std::to_string(streams) + "_" + std::to_string(heated), 0, true);
}

// The water chain with component balances beside its heat balances: each
// terminal of a heat node also takes the derivatives of its term by the
// concentrations of its stream.
void ComponentWaterNetworkRun(benchmark::State& state)
{
    const int streams = static_cast<int>(state.range(0));
    const int heated = static_cast<int>(state.range(1));
    const int components = static_cast<int>(state.range(2));
    BuildWaterChain(streams, heated, components);
    TimeRuns(state,
             "water_" + std::to_string(streams) + "_" + std::to_string(heated) + "_" + std::to_string(components), 1,
             true);
}

void ExchangerNetworkRun(benchmark::State& state)
{
    const int exchangers = static_cast<int>(state.range(0));
    BuildFixedWords();
    test::BuildChainTask(1, 0);  // units and an empty drawing
    TaskModel& t = gTask;
    t.Streams.Count = t.Nodes.Count = t.Temperatures.Count = 0;
    t.HeatFunctions.Count = 1;
    ResizeModelArrays();
    t.HeatFunctions.Name[1] = QStringLiteral("WATER");
    t.HeatFunctions.Coef(1, 0) = 1;  // a cp polynomial
    t.HeatFunctions.Coef(1, 1) = 4.186;
    const QString flow = QStringLiteral("T/H"), celsius = QStringLiteral("C");
    for (int e = 1; e <= exchangers; ++e) {
        // Cold water warms from 20 to 40 C, hot water cools from 90 to 50 C
        // at half the flow: the duties agree within the tolerances.
        const double wobble = (e % 7 - 3) * 0.1;
        int stream[2] = {0, 0};
        for (int side = 0; side < 2; ++side) {
            const int node = test::AddNode(QStringLiteral("N%1%2").arg(side ? 'H' : 'C').arg(e), QString());
            const QString name = QStringLiteral("%1%2").arg(side ? 'H' : 'C').arg(e);
            stream[side] = test::AddStream(name, 0, node);
            test::SetStreamValue(stream[side], QStringLiteral("M"), (side ? 50.0 : 100.0) + wobble, 1.0, flow);
            const int out = test::AddStream(name + QStringLiteral("X"), node, 0);
            test::SetStreamValue(out, QStringLiteral("M"), (side ? 50.0 : 100.0) - wobble, 1.0, flow);
        }
        const int cIn = test::AddVariable(t.Temperatures, QStringLiteral("TCI%1").arg(e), QStringLiteral("M"),
                                          20.0 + wobble, 0.5, celsius);
        const int cOut = test::AddVariable(t.Temperatures, QStringLiteral("TCO%1").arg(e), QStringLiteral("M"),
                                           40.0, 0.5, celsius);
        const int hIn = test::AddVariable(t.Temperatures, QStringLiteral("THI%1").arg(e), QStringLiteral("M"),
                                          90.0 - wobble, 0.5, celsius);
        const int hOut = test::AddVariable(t.Temperatures, QStringLiteral("THO%1").arg(e), QStringLiteral("M"),
                                           50.0, 0.5, celsius);
        const int x = ++t.Exchangers.Count;
        ResizeModelArrays();
        t.Exchangers.Id[x] = QStringLiteral("E%1").arg(e);
        t.Exchangers.Area[x] = 50.0;
        t.Exchangers.TubePasses[x] = 1;
        t.Exchangers.Balancing[x] = 1;
        t.Exchangers.ColdStream[x] = stream[0];
        t.Exchangers.HotStream[x] = stream[1];
        const std::pair<Table2D<int>*, int> ends[] = {{&t.Exchangers.ColdIn, cIn}, {&t.Exchangers.ColdOut, cOut},
                                                      {&t.Exchangers.HotIn, hIn}, {&t.Exchangers.HotOut, hOut}};
        for (auto [end, temperature] : ends) {
            (*end)(x, kEndFunction) = 1;
            (*end)(x, kEndTemperature) = temperature;
        }
    }
    BuildNodeIncidence();
    TimeRuns(state, "exchangers_" + std::to_string(exchangers), 0, true);
}

// The random plant in gTask as plain text for bench/scipy_reconcile.py:
// "components C", then per stream "stream i from to measured value
// tolerance" and per concentration "conc i j value tolerance", in T/H and
// mass %; tolerances are 95 % half-widths.
void ExportNetwork(const std::string& label)
{
    const char* folder = std::getenv("VORAN_NETWORK_EXPORT");
    if (!folder || !*folder)
        return;
    std::FILE* out = std::fopen((std::string(folder) + "/" + label + ".net").c_str(), "w");
    if (!out)
        return;
    const TaskModel& t = gTask;
    std::fprintf(out, "components %d\n", t.Components.Count);
    for (int i = 1; i <= t.Streams.Count; ++i) {
        std::fprintf(out, "stream %d %d %d %d %.17g %.17g\n", i, t.FromNode[i], t.ToNode[i],
                     t.Streams.Type[i] == QLatin1String("M") ? 1 : 0, t.Streams.MeasuredValue[i],
                     t.Streams.MaxError[i]);
        for (int j = 1; j <= t.Components.Count; ++j)
            std::fprintf(out, "conc %d %d %.17g %.17g\n", i, j, t.Components.ConcMeasured(i, j),
                         t.Components.ConcMaxError(i, j));
    }
    std::fclose(out);
}

// In a plant of flows alone an unmeasured flow that lies on a cycle of
// unmeasured streams (the environment counted as one node) is not
// observable: it keeps its start value, the balances that value breaks keep
// their residuals and the run never passes the convergence test. The random
// plant without components has such flows measured as well (at their start
// values, within 2 % + 0.5 T/H), so that the program and the scipy script
// solve the same well-posed problem.
void MeasureUnobservableFlows()
{
    TaskModel& t = gTask;
    std::vector<int> unmeasured;
    for (int i = 1; i <= t.Streams.Count; ++i)
        if (t.Streams.Type[i] == QLatin1String("N"))
            unmeasured.push_back(i);
    std::vector<std::vector<std::pair<int, int>>> links(static_cast<std::size_t>(t.Nodes.Count + 1));
    for (int i : unmeasured) {
        links[static_cast<std::size_t>(t.FromNode[i])].emplace_back(t.ToNode[i], i);
        links[static_cast<std::size_t>(t.ToNode[i])].emplace_back(t.FromNode[i], i);
    }
    // A stream lies on a cycle when its ends stay linked without it.
    auto onCycle = [&](int stream) {
        std::vector<char> seen(links.size(), 0);
        std::vector<int> open {t.FromNode[stream]};
        seen[static_cast<std::size_t>(t.FromNode[stream])] = 1;
        while (!open.empty()) {
            const int node = open.back();
            open.pop_back();
            for (auto [next, via] : links[static_cast<std::size_t>(node)]) {
                if (via == stream || seen[static_cast<std::size_t>(next)])
                    continue;
                if (next == t.ToNode[stream])
                    return true;
                seen[static_cast<std::size_t>(next)] = 1;
                open.push_back(next);
            }
        }
        return false;
    };
    std::vector<int> cyclic;
    for (int i : unmeasured)
        if (onCycle(i))
            cyclic.push_back(i);
    for (int i : cyclic) {
        const double value = t.Streams.MeasuredValue[i];
        test::SetStreamValue(i, QStringLiteral("M"), value, 0.02 * value + 0.5, QStringLiteral("T/H"));
    }
}

void ComponentNetworkRun(benchmark::State& state)
{
    const int streams = static_cast<int>(state.range(0));
    const int components = static_cast<int>(state.range(1));
    const bool sqp = state.range(2) != 0;
    BuildFixedWords();
    test::BuildRandomMixingNetwork(streams, components, 158);
    if (components == 0)
        MeasureUnobservableFlows();
    const std::string label =
        "network_" + std::to_string(streams) + "_" + std::to_string(components) + (sqp ? "_sqp" : "");
    ExportNetwork(label);
    state.counters["streams"] = gTask.Streams.Count;
    TimeRuns(state, label, components > 0 ? 1 : 0, false, nullptr, sqp);
}

// The flow network's run as the user starts it, with its results listing.
void ListedNetworkRun(benchmark::State& state)
{
    const int streams = static_cast<int>(state.range(0));
    BuildFixedWords();
    test::BuildRandomMixingNetwork(streams, 0, 158);
    MeasureUnobservableFlows();
    state.counters["streams"] = gTask.Streams.Count;
    TimeRuns(state, "listed_network_" + std::to_string(streams), 0, false, nullptr, false, true);
    gSilentRun = true;
}

// A component plant's run as the user starts it, with its results listing
// (the flow table, the blocks of every stream's composition and the
// warnings of concentrations out of range).
void ListedComponentNetworkRun(benchmark::State& state)
{
    const int streams = static_cast<int>(state.range(0));
    const int components = static_cast<int>(state.range(1));
    BuildFixedWords();
    test::BuildRandomMixingNetwork(streams, components, 158);
    state.counters["streams"] = gTask.Streams.Count;
    TimeRuns(state, "listed_network_" + std::to_string(streams) + "_" + std::to_string(components), 1, false, nullptr,
             false, true);
    gSilentRun = true;
}

}  // namespace

BENCHMARK(ComponentNetworkRun)
    ->ArgNames({"streams", "components", "sqp"})
    ->Args({1000, 0, 0})
    ->Args({1000, 5, 0})
    ->Args({1000, 5, 1})
    ->Args({1000, 20, 0})
    ->Args({1000, 20, 1})
    ->Args({200, 20, 0})
    ->Args({200, 20, 1})
    ->Args({400, 20, 0})
    ->Args({400, 20, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ListedNetworkRun)->ArgName("streams")->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(TaskCheckOfChain)->ArgName("streams")->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(ListedComponentNetworkRun)
    ->ArgNames({"streams", "components"})
    ->Args({1000, 5})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MassNetworkRun)
    ->ArgNames({"streams", "components", "reactor_every"})
    ->Args({1000, 0, 0})
    ->Args({10000, 0, 0})
    ->Args({100, 5, 0})
    ->Args({200, 5, 0})
    ->Args({400, 5, 0})
    ->Args({1000, 5, 0})
    ->Args({100, 20, 0})
    ->Args({1000, 20, 0})
    ->Args({1000, 5, 50})
    ->Args({1000, 20, 50})
    ->Args({200, 20, 50})
    ->Args({400, 20, 50})
    ->Unit(benchmark::kMillisecond);
// The growth to 10,000 streams with components, one run each (4,000 and
// 6,000 bracket the size at which the errors' rounding first reaches 1e-6).
BENCHMARK(MassNetworkRun)
    ->ArgNames({"streams", "components", "reactor_every"})
    ->Args({2000, 5, 0})
    ->Args({4000, 5, 0})
    ->Args({6000, 5, 0})
    ->Args({10000, 5, 0})
    ->Args({10000, 5, 50})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(VolumeNetworkRun)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
// 800 water streams and 200 heat streams: 1000 streams, 200 heat nodes.
BENCHMARK(WaterNetworkRun)->Args({160, 40})->Args({800, 200})->Args({8000, 2000})->Unit(benchmark::kMillisecond);
BENCHMARK(ComponentWaterNetworkRun)
    ->ArgNames({"streams", "heated", "components"})
    ->Args({800, 200, 5})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ExchangerNetworkRun)->Arg(50)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
