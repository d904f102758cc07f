// The node balances as the history store asks for them: BuildNodeBalance
// with measured and with reconciled values for every balanced node of a
// water and steam network of N streams. The network is a chain of water
// streams, every fifth stream a heat stream into a node; every node is a
// heat node with H2O(T,P) terminals, every stream has a measured
// temperature and pressure. The reconciled values are those of a solved
// task: the measured ones with the result statuses of a solution, 3 % of the
// streams unobservable.
#include "analysis/balances/node_balance.h"
#include "bench_outcome.h"

#include "core/appinfo/fixed_words.h"
#include "core/task/node_incidence.h"
#include "core/task/task_edits.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/units/task_units.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace voran;

void BuildSteamNetwork(int streams)
{
    BuildFixedWords();
    const int heated = streams / 5;
    const int water = streams - heated;
    // A chain of water streams through water - 1 nodes, without a drawing
    // (the drawing's coordinates do not reach that far).
    ClearModel();
    TaskModel& t = gTask;
    t.Units.FlowRate = QStringLiteral("T/H");
    t.Units.Concentration = QStringLiteral("%");
    t.Units.Temperature = QStringLiteral("C");
    t.Units.Pressure = QStringLiteral("BAR");
    t.Units.Energy = QStringLiteral("GJ");
    InitTaskUnits(t);
    t.Nodes.Count = water - 1;
    t.Streams.Count = water;
    t.Temperatures.Count = water;
    t.Pressures.Count = water;
    ResizeModelArrays();
    for (int n = 1; n < water; ++n) {
        t.Nodes.Id[n] = QStringLiteral("N%1").arg(n);
        t.Nodes.Balancing[n] = 1;
    }
    for (int i = 1; i <= water; ++i) {
        t.Streams.Name[i] = QStringLiteral("S%1").arg(i);
        t.FromNode[i] = i - 1;
        t.ToNode[i] = i == water ? 0 : i;
        t.Master[i] = i;
        t.Streams.MeasuredValue[i] = 100 + i / 7.0;
        t.Temperatures.Name[i] = QStringLiteral("T%1").arg(i);
        t.Temperatures.Type[i] = QStringLiteral("M");
        t.ModelTemperature[i].Variable = i;
        t.Pressures.Name[i] = QStringLiteral("P%1").arg(i);
        t.Pressures.Type[i] = QStringLiteral("M");
        t.Pressures.MeasuredValue[i] = 10.0;
        t.Temperatures.MeasuredValue[i] = 20.0 + i * (150.0 / water);
        t.Streams.Type[i] = QStringLiteral("M");
        t.PropertyModel[i].Variable = 3;
        t.ModelPressure[i].Variable = i;
    }
    const int step = std::max(1, (water - 1) / std::max(1, heated));
    for (int n = step, q = 0; n < water && q < heated; n += step, ++q) {
        const int s = ++t.Streams.Count;
        ResizeModelArrays();
        t.Streams.Name[s] = QStringLiteral("Q%1").arg(n);
        t.Streams.Type[s] = QStringLiteral("M");
        t.Streams.MeasuredValue[s] = 0.5;
        t.FromNode[s] = 0;
        t.ToNode[s] = n;
        t.Master[s] = s;
        t.Energy[s] = 1;
    }
    BuildNodeIncidence();
    for (int n = 1; n <= t.Nodes.Count; ++n) {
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
    // The state after a run: results beside the measured values.
    t.Streams.CalculatedValue = t.Streams.MeasuredValue;
    t.Temperatures.CalculatedValue = t.Temperatures.MeasuredValue;
    t.Pressures.CalculatedValue = t.Pressures.MeasuredValue;
    t.Solved = -1;
    gTaskSolved = t;
    for (int s = 1; s <= t.Streams.Count; ++s)
        gTaskSolved.Streams.Type[s] = s % 33 == 0 ? QStringLiteral("NN") : QStringLiteral("MC");
}

void NodeBalancesOfEveryNode(benchmark::State& state)
{
    BuildSteamNetwork(static_cast<int>(state.range(0)));
    const int nodes = gTask.Nodes.Count;
    double imbalance = 0;
    bool known = true;
    for (auto _ : state) {
        for (int n = 1; n <= nodes; ++n) {
            const NodeBalance measured = BuildNodeBalance(n, BalanceValues::Measured);
            const NodeBalance reconciled = BuildNodeBalance(n, BalanceValues::Reconciled);
            imbalance += measured.Imbalance + reconciled.Imbalance;
            // Every stream is measured: both totals of the measured balance are known.
            known = known && measured.MassKnown && measured.HeatKnown;
        }
        benchmark::DoNotOptimize(imbalance);
        if (!bench::RunDid(state, known, "a measured balance lacked a total"))
            break;
    }
    state.counters["nodes"] = nodes;
    state.counters["streams"] = gTask.Streams.Count;
    bench::CountDone(state);
}

}  // namespace

BENCHMARK(NodeBalancesOfEveryNode)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
