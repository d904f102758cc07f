#include "analysis/gross_errors/gross_error_markers.h"

#include "analysis/gross_errors/gross_error_rows.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "solver/solver.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace voran {

namespace {

// What the markers know of one solution, by item number.
struct MarkedItems {
    std::uint64_t solution = 0;
    bool built = false;
    std::vector<char> stream, node, exchanger;
};

void mark(std::vector<char>& flags, int i)
{
    if (i >= 0 && i < static_cast<int>(flags.size()))
        flags[static_cast<std::size_t>(i)] = 1;
}

bool marked(const std::vector<char>& flags, int i)
{
    return i >= 0 && i < static_cast<int>(flags.size()) && flags[static_cast<std::size_t>(i)] != 0;
}

// The solved copy in internal units stands in for gTask while the suspects
// are found; the task is moved back whole afterwards.
class SolvedCopyCurrent {
public:
    SolvedCopyCurrent() : kept_(std::move(gTask)) { gTask = gTaskSolvedInternal; }
    ~SolvedCopyCurrent() { gTask = std::move(kept_); }
    SolvedCopyCurrent(const SolvedCopyCurrent&) = delete;
    SolvedCopyCurrent& operator=(const SolvedCopyCurrent&) = delete;

private:
    TaskModel kept_;
};

// The suspect temperatures, pressures and wetnesses at the terminals of
// nodes and exchangers make those items suspect.
void markTerminals(const TaskModel& t, const std::vector<char> (&variables)[3], MarkedItems& items)
{
    const EndColumn columns[3] = {kEndTemperature, kEndPressure, kEndWetness};
    const auto anySuspect = [&](const auto& at) {
        for (int q = 0; q < 3; ++q)
            if (marked(variables[q], at(columns[q])))
                return true;
        return false;
    };
    for (int h = 1; h <= t.HeatNodes.Count; ++h) {
        const int node = ValueAt(t.HeatNodes.Node, h);
        for (int k = 1; k <= ValueAt(t.Nodes.StreamCount, node); ++k)
            if (anySuspect([&](EndColumn c) { return t.HeatNodes.StreamVars.At(h, k, c); }))
                mark(items.node, node);
    }
    for (int n = 1; n <= t.Nodes.Count; ++n)
        if (marked(variables[1], ValueAt(t.Nodes.PressureVar, n)))
            mark(items.node, n);
    const Table2D<int>* ends[] = {&t.Exchangers.HotIn, &t.Exchangers.HotOut, &t.Exchangers.ColdIn,
                                  &t.Exchangers.ColdOut};
    for (int e = 1; e <= t.Exchangers.Count; ++e)
        for (const Table2D<int>* end : ends)
            if (anySuspect([&](EndColumn c) { return end->At(e, c); }))
                mark(items.exchanger, e);
}

MarkedItems findMarkedItems()
{
    const SolvedCopyCurrent current;
    const TaskModel& t = gTask;
    const EquationSystem& s = gSolver;
    MarkedItems items;
    items.solution = s.SolutionId;
    items.built = true;
    items.stream.assign(static_cast<std::size_t>(t.Streams.Count + 1), 0);
    items.node.assign(static_cast<std::size_t>(t.Nodes.Count + 1), 0);
    items.exchanger.assign(static_cast<std::size_t>(t.Exchangers.Count + 1), 0);
    std::vector<char> variables[3] = {std::vector<char>(static_cast<std::size_t>(t.Temperatures.Count + 1), 0),
                                      std::vector<char>(static_cast<std::size_t>(t.Pressures.Count + 1), 0),
                                      std::vector<char>(static_cast<std::size_t>(t.Wetnesses.Count + 1), 0)};
    std::vector<char> roughness(static_cast<std::size_t>(t.Roughnesses.Count + 1), 0);

    const engine::GrossErrorContext context {s.SumSquares, s.Redundancy, kMarkerGrossErrorLevel, s.EPSA};
    RedundantMeasurementScope scope;
    scope.concentrations = s.ComponentBalance == 1 ? RedundantMeasurementScope::Concentrations::MultiComponentStreams
                                                   : RedundantMeasurementScope::Concentrations::None;
    ForEachRedundantMeasurement(scope, [&](Kind kind, int index, int component) {
        if (!engine::testGrossError(GetAdjustmentData(kind, index, component), context).suspect)
            return;
        if (kind == Kind::S || kind == Kind::C) {
            mark(items.stream, index);
        } else if (kind == Kind::T) {
            mark(variables[0], index);
        } else if (kind == Kind::P) {
            mark(variables[1], index);
        } else if (kind == Kind::X) {
            mark(variables[2], index);
        } else if (kind == Kind::EPS) {
            mark(roughness, index);
        } else if (kind == Kind::V && index > t.Auxiliaries.Count) {
            // A generated auxiliary stands for the flow or a concentration of
            // the stream its token names first.
            int first = 0, second = 0;
            ParseTokenIndices(ValueAt(t.Auxiliaries.Name, index), first, second);
            mark(items.stream, first);
        }
    });
    for (int i = 1; i <= t.Streams.Count; ++i)
        if (ValueAt(t.Hydraulic, i) == 1 && marked(roughness, ValueAt(t.PipeRoughness, i)))
            mark(items.stream, i);
    markTerminals(t, variables, items);
    return items;
}

// The items of the current solution. A record without a solution number
// (one not published by a run) is examined afresh every time.
const MarkedItems& markedItems()
{
    static MarkedItems items;
    const std::uint64_t solution = gSolver.SolutionId;
    if (!items.built || solution == 0 || items.solution != solution)
        items = findMarkedItems();
    return items;
}

// The current task is solved and its solution shows a gross error.
bool grossErrorShown()
{
    const EquationSystem& s = gSolver;
    return gTask.Solved == -1 && IsPositive(s.SumSquares - s.QminCritical);
}

}  // namespace

bool HasNodeGrossError(int node)
{
    if (!grossErrorShown() || ValueAt(gTask.Nodes.Balancing, node) == 0)
        return false;
    return marked(markedItems().node, node);
}

bool HasExchangerGrossError(int exchanger)
{
    if (!grossErrorShown() || ValueAt(gTask.Exchangers.Balancing, exchanger) == 0)
        return false;
    return marked(markedItems().exchanger, exchanger);
}

bool HasStreamGrossError(int stream)
{
    return grossErrorShown() && marked(markedItems().stream, stream);
}

}  // namespace voran
