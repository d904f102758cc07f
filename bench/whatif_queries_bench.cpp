// The what-if queries on a generated plant of about 300 streams
// (test::BuildRandomMixingNetwork, one component) whose measured flows are
// read from a plant database of its own (SQLite, attached as DBO):
//  - WhatIfQuery: one query (the inputs written into the task, the solve, the
//    outputs filled and stored) after the base case; the counter
//    "beyond_solve_ms" is the time of a query outside its solve, which is to
//    stay under 50 ms; "solved" is 1 when every query solved.
//  - WhatIfAverages: the averages of 1000 tags over one balance hour, four
//    values each, which are to take under 2 s; "read" counts the values read.
#include "bench_outcome.h"
#include "core/appinfo/fixed_words.h"
#include "core/config/app_state.h"
#include "core/config/task_config.h"
#include "core/db/db_openers.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "exchange/source_connections.h"
#include "scenarios/whatif/whatif_db.h"
#include "scenarios/whatif/whatif_plant_values.h"
#include "scenarios/whatif/whatif_queries.h"
#include "scenarios/whatif/whatif_times.h"
#include "scenarios/whatif_plant_db.h"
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

double at(int hour, int minute = 0)
{
    return DateSerial(2024, 5, 12) + TimeSerial(hour, minute, 0);
}

// The measured flows of the plant at two stamps of the hour before 08:00,
// each read from tag S<item>; the task's definitions name them.
QList<test::PlantValue> measuredFlows(QList<QByteArray>& tags)
{
    QList<test::PlantValue> values;
    for (int i = 1; i <= gTask.Streams.Count; ++i) {
        if (gTask.Streams.Type[i] != QLatin1String("M"))
            continue;
        tags.append(QByteArray("S") + QByteArray::number(i));
        gTask.Streams.Source[i] = QStringLiteral("PLANT:%1[*]").arg(QString::fromLatin1(tags.last()));
        const double v = gTask.Streams.MeasuredValue[i];
        values.append({tags.last().constData(), at(7), v * 0.99});
        values.append({tags.last().constData(), at(7, 30), v * 1.01});
    }
    return values;
}

void WhatIfQuery(benchmark::State& state)
{
    BuildFixedWords();
    test::BuildRandomMixingNetwork(300, 1, 158);
    QTemporaryDir folder;
    gTaskFile.Folder = folder.path() + QLatin1Char('/');
    gTaskFile.Name = QStringLiteral("PLANT");
    gTaskFile.Extension = QStringLiteral(".BDT");
    gRunFiles.RunLog = folder.filePath(QStringLiteral("RUN.LOG"));
    RestoreProgramTaskSettings();
    CopyGlobalSettingsToTask();
    PrepareSolverSettings(0, 0, false);
    gTask.BalancingPeriod = 60;
    QList<QByteArray> tags;
    const QList<test::PlantValue> values = measuredFlows(tags);
    QString why;
    if (!WriteTaskFile(folder.filePath(QStringLiteral("PLANT.BDT")))
        || !test::OpenWhatIfPlant(folder.filePath(QStringLiteral("plant.db")), values, why)
        || !WriteQirSection(TaskConfigPath(gTaskFile.Folder, gTaskFile.Name), QStringLiteral("PLANT"), QString())) {
        state.SkipWithError("the task or its plant database could not be written");
        return;
    }
    gSnapTask = gTaskSaved = gTask;
    SetWhatIfClock([] { return at(8, 10); });
    // Two measured flows as inputs, five unmeasured ones as outputs.
    {
        Db db;
        OpenWhatIfDatabase(WhatIfDatabasePath(), db, false);
        int inputs = 0, outputs = 0;
        for (int i = 1; i <= gTask.Streams.Count; ++i) {
            const bool measured = gTask.Streams.Type[i] == QLatin1String("M");
            if (measured && inputs < 2 && InsertWhatIfRow(db, kWhatIfInputs, {"MF", gTask.Streams.Name[i], "", "0", "", "5"}))
                ++inputs;
            else if (!measured && outputs < 5 && InsertWhatIfRow(db, kWhatIfOutputs, {"MF", gTask.Streams.Name[i], "", "0", "", ""}))
                ++outputs;
        }
    }
    double solveSeconds = 0, totalSeconds = 0;
    int solvedRuns = 0;
    bool solved = true;
    const ToolRunner previous = SetToolRunner(bench::TimedToolRunner(solveSeconds, solvedRuns));
    {
        WhatIfQueries queries(ProgramTaskRecords(), nullptr);
        if (!bench::RunDid(state, queries.load() && queries.baseCaseDone(), "the base case was not solved")) {
            SetToolRunner(previous);
            return;
        }
        solveSeconds = 0;
        const double old = queries.inputs().value(0).oldVal.value_or(0);
        int k = 0;
        for (auto _ : state) {
            queries.editInput(0, old + (++k % 2 == 0 ? 1 : -1));
            const Clock::time_point start = Clock::now();
            solved = queries.simulate().solved && solved;
            totalSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        }
        queries.close();
    }
    SetToolRunner(previous);
    SetWhatIfClock({});
    CloseSourceConnections();
    const double iterations = std::max<double>(1, double(state.iterations()));
    state.counters["beyond_solve_ms"] = 1000 * (totalSeconds - solveSeconds) / iterations;
    state.counters["solved"] = solved ? 1 : 0;
    bench::RunDid(state, solved, "a query did not solve");
    bench::CountDone(state);
}

void WhatIfAverages(benchmark::State& state)
{
    QTemporaryDir folder;
    gTask.BalancingPeriod = 60;
    QList<QByteArray> names;
    ImportTags tags;
    for (int k = 1; k <= 1000; ++k) {
        names.append(QByteArray("FI") + QByteArray::number(k));
        tags.sources.append(QStringLiteral("PLANT"));
        tags.tags.append(QString::fromLatin1(names.last()));
        tags.units.append(QStringLiteral("T/H"));
    }
    QList<test::PlantValue> values;
    for (const QByteArray& name : names)
        for (int q = 0; q < 4; ++q)
            values.append({name.constData(), at(7, 15 * q), 100.0 + q});
    QString why;
    if (!test::OpenWhatIfPlant(folder.filePath(QStringLiteral("plant.db")), values, why)) {
        state.SkipWithError("the plant database could not be written");
        return;
    }
    int read = 0;
    for (auto _ : state) {
        const PlantValues averages = ReadAverageValues(QStringLiteral("PLANT"), at(8), gTask.BalancingPeriod, tags);
        read = int(averages.values.size()) - averages.missing;
        if (!bench::RunDid(state, read == 1000, "not every tag gave its average"))
            break;
    }
    CloseSourceConnections();
    state.counters["read"] = read;
    bench::CountDone(state);
}

}  // namespace

BENCHMARK(WhatIfQuery)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(WhatIfAverages)->Unit(benchmark::kMillisecond)->Iterations(3);
