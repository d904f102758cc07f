// Whole copies of a large task record: the copies kept before risky work and
// the modified check against the saved copy.
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"

#include <benchmark/benchmark.h>

using namespace voran;

namespace {

void MakeLargeTask()
{
    SetModelLimits();
    ClearModel();
    gTask.Streams.Count = 1000;
    gTask.Nodes.Count = 1000;
    gTask.Components.Count = 30;
    gTask.HeatNodes.Count = 200;
    gTask.Temperatures.Count = 500;
    gTask.Pressures.Count = 500;
    gTask.Wetnesses.Count = 500;
    gTask.Equations.Count = 500;
    gTask.Groups.Count = 20;
    ResizeModelArrays();
    for (int s = 1; s <= 1000; ++s) {
        gTask.Streams.Name[s] = QString("STREAM%1").arg(s);
        gTask.Streams.MeasuredValue[s] = s;
        for (int c = 1; c <= 30; ++c)
            gTask.Components.ConcSource(s, c) = QString("SRC:TAG%1_%2[%]").arg(s).arg(c);
    }
}

void BM_CopyTask(benchmark::State& state)
{
    MakeLargeTask();
    for (auto _ : state) {
        TaskModel copy = gTask;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyTask)->Unit(benchmark::kMicrosecond);

// A copy followed by one write to it: the written array alone is duplicated.
void BM_CopyTaskAndChangeOneValue(benchmark::State& state)
{
    MakeLargeTask();
    for (auto _ : state) {
        TaskModel copy = gTask;
        copy.Streams.MeasuredValue[500] = 1;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyTaskAndChangeOneValue)->Unit(benchmark::kMicrosecond);

void BM_CompareWithUnchangedCopy(benchmark::State& state)
{
    MakeLargeTask();
    const TaskModel saved = gTask;
    for (auto _ : state)
        benchmark::DoNotOptimize(saved == gTask);
}
BENCHMARK(BM_CompareWithUnchangedCopy)->Unit(benchmark::kMicrosecond);

void BM_AddStreamsOneByOne(benchmark::State& state)
{
    for (auto _ : state) {
        SetModelLimits();
        ClearModel();
        gTask.Components.Count = 30;
        ResizeModelArrays();
        for (int s = 1; s <= 1000; ++s) {
            IncrementItemCount(Kind::S);
            ResizeModelArrays();
            gTask.Streams.Name[s] = "S";
        }
    }
}
BENCHMARK(BM_AddStreamsOneByOne)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
