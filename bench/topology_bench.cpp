// The balance topology pre-analysis, reports off, on generated flow networks
// (flow_network.h) of 1000, 10000 and 100000 streams: 70 % measured, every
// tenth measured stream fixed. Aim: the 100000-stream network within 0.5 s,
// growing about as N log N.

#include "bench_outcome.h"
#include "flow_network.h"

#include "core/config/app_state.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "solver/topology/balance_topology.h"

#include <benchmark/benchmark.h>

namespace {

using namespace voran;

void makeTask(int streamCount)
{
    const bench::Network n = bench::generate(streamCount, 8, 11u);
    SetModelLimits();
    gTask = gTaskEmpty;
    ClearModel();
    TaskModel& t = gTask;
    t.Units.FlowRate = QStringLiteral("KG/S");
    // The node arrays are sized by hand: the table of each node's streams,
    // which the analysis does not read, would take nodes x streams cells.
    t.Streams.Count = streamCount;
    ResizeModelArrays();
    t.Nodes.Count = n.nodes;
    ResizeKeep(t.Nodes.Id, n.nodes);
    ResizeKeep(t.Nodes.FullName, n.nodes);
    ResizeKeep(t.Nodes.Balancing, n.nodes);
    ResizeKeep(t.Nodes.StreamCount, n.nodes);
    for (int i = 1; i <= n.nodes; ++i) {
        t.Nodes.Id[i] = QStringLiteral("N%1").arg(i);
        t.Nodes.Balancing[i] = 1;
    }
    int measured = 0;
    for (int i = 1; i <= streamCount; ++i) {
        const bench::Stream& s = n.streams[static_cast<std::size_t>(i - 1)];
        t.Streams.Name[i] = QStringLiteral("S%1").arg(i);
        t.FromNode[i] = s.from + 1;
        t.ToNode[i] = s.to + 1;
        t.Master[i] = i;
        t.Streams.MeasuredValue[i] = s.value;
        if (!s.measured) {
            t.Streams.Type[i] = QStringLiteral("N");
            continue;
        }
        const bool fixed = ++measured % 10 == 0;
        t.Streams.Type[i] = fixed ? QStringLiteral("F") : QStringLiteral("M");
        t.Streams.MaxError[i] = fixed ? 0.0 : s.tolerance;
    }
}

void BM_TopologyPreAnalysis(benchmark::State& state)
{
    const int streams = static_cast<int>(state.range(0));
    static int madeFor = 0;
    if (madeFor != streams) {
        makeTask(streams);
        madeFor = streams;
    }
    gAppState.LibraryMode = true;
    QStringList groups;
    for (auto _ : state) {
        AnalyzeBalanceTopology(QString(), false, groups);
        if (!bench::RunDid(state, !groups.isEmpty(), "the analysis gave no group list"))
            break;
    }
    state.SetComplexityN(streams);
    state.counters["groups"] = double(groups.size() - 1);
    bench::CountDone(state);
}
BENCHMARK(BM_TopologyPreAnalysis)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(
    benchmark::oNLogN);

}  // namespace
