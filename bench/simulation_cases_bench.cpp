// A simulation case of 100 data rows on a generated plant of about 300
// streams (test::BuildRandomMixingNetwork, one component): every row sets
// two measured flows, solves the task and reads five flows and QMIN; the
// workbook is written at the end. Beside the time of the whole case, the
// counter "beyond_solves_s" gives the time spent outside the 100 solves
// (setting inputs, putting the task back, reading outputs, the workbook),
// which is to stay under 2 s. The counter "solved_rows" is the number of
// rows whose run solved; a case that wrote no workbook ends the benchmark
// with an error in place of a time.
#include "bench_outcome.h"
#include "core/appinfo/fixed_words.h"
#include "core/config/app_state.h"
#include "core/config/ini_file.h"
#include "core/config/run_flags.h"
#include "core/config/task_config.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/util/file_utils.h"
#include "scenarios/simulation/simulation_cases.h"
#include "solver/run_base.h"
#include "solver/solver_settings.h"
#include "solver/tool_runs.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_file.h"
#include "timed_tool_runs.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace voran;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 100;

void SimulationCaseRun(benchmark::State& state)
{
    BuildFixedWords();
    test::BuildRandomMixingNetwork(300, 1, 158);
    QTemporaryDir folder;
    if (!WriteTaskFile(folder.filePath(QStringLiteral("PLANT.BDT")))) {
        state.SkipWithError("the task file could not be written");
        return;
    }
    gTaskFile.Folder = folder.path() + QLatin1Char('/');
    gTaskFile.Name = QStringLiteral("PLANT");
    gTaskFile.Extension = QStringLiteral(".BDT");
    gRunFiles.RunLog = folder.filePath(QStringLiteral("RUN.LOG"));
    gAppState.AutomaticMode = true;
    RestoreProgramTaskSettings();
    CopyGlobalSettingsToTask();
    PrepareSolverSettings(0, 0, false);

    // Two measured flows as inputs, five flows and QMIN as outputs.
    QList<int> inputItems;
    QStringList inputs, outputs;
    for (int i = 1; i <= gTask.Streams.Count && (inputs.size() < 2 || outputs.size() < 5); ++i) {
        const QString ref = QStringLiteral("S<") + gTask.Streams.Name[i] + u'>';
        if (inputs.size() < 2 && gTask.Streams.Type[i] == QLatin1String("M")) {
            inputs << ref;
            inputItems << i;
        } else if (outputs.size() < 5) {
            outputs << ref;
        }
    }
    outputs << QStringLiteral("QMIN<QMIN>");
    const QString cfg = folder.filePath(QStringLiteral("PLANT@S1.CFG"));
    WriteIniValue(cfg, QStringLiteral("SIMUL"), QStringLiteral("INPUT"), inputs.join(u','));
    WriteIniValue(cfg, QStringLiteral("SIMUL"), QStringLiteral("OUTPUT"), outputs.join(u','));
    // Each row raises the first input a little; the second keeps its value.
    QStringList rows {inputs.join(u',')};
    for (int r = 0; r < kRows; ++r)
        rows << QString::number(gTask.Streams.MeasuredValue[inputItems[0]] * (0.95 + 0.001 * r)) + u','
                + QString::number(gTask.Streams.MeasuredValue[inputItems[1]]);
    WriteLinesToFile(folder.filePath(QStringLiteral("PLANT@S1.DAT")), rows);

    double solveSeconds = 0, totalSeconds = 0;
    int solvedRows = 0;
    const ToolRunner previous = SetToolRunner(bench::TimedToolRunner(solveSeconds, solvedRows));
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const bool written = !TaskSimulations(ProgramTaskRecords(), 1, nullptr, nullptr).isEmpty();
        totalSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        if (!bench::RunDid(state, written, "the case wrote no workbook"))
            break;
    }
    SetToolRunner(previous);
    const double iterations = std::max<double>(1, double(state.iterations()));
    state.counters["beyond_solves_s"] = (totalSeconds - solveSeconds) / iterations;
    state.counters["solved_rows"] = solvedRows / iterations;
    bench::CountDone(state);
}

}  // namespace

BENCHMARK(SimulationCaseRun)->Unit(benchmark::kSecond)->Iterations(1);
