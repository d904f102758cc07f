#pragma once
// Generated flow networks for the benchmarks: N streams between about N/2
// nodes, 70 % of them measured. The network is connected; streams join nodes
// that lie close to each other in the node order, as plant sections do
// (units feed their neighbours), with a few feeds and products to the
// surroundings. Header only: every file of bench/ is a program of its own.

#include "solver/solver.h"

#include <algorithm>
#include <random>
#include <vector>

namespace voran::bench {

using namespace voran::engine;

struct Stream {
    int from, to;
    bool measured;
    double value, tolerance;
};

struct Network {
    int nodes = 0;
    std::vector<Stream> streams;
    int measured = 0;
};

inline Network generate(int streamCount, int reach, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Network n;
    n.nodes = std::max(2, streamCount / 2);
    auto add = [&](int from, int to) {
        Stream s{from, to, unit(rng) < 0.7, 10.0 + 90.0 * unit(rng), 0.5 + 2.0 * unit(rng)};
        n.measured += s.measured ? 1 : 0;
        n.streams.push_back(s);
    };
    // A node before i at most `reach` places back (any earlier node when the
    // reach covers them all).
    auto near = [&](int i) {
        if (i == 0)
            return 0;
        int d = std::uniform_int_distribution<int>(1, std::min(reach, i))(rng);
        return i - d;
    };
    for (int i = 1; i < n.nodes; ++i)
        unit(rng) < 0.5 ? add(near(i), i) : add(i, near(i));
    while (static_cast<int>(n.streams.size()) < streamCount) {
        const int i = std::uniform_int_distribution<int>(0, n.nodes - 1)(rng);
        const double kind = unit(rng);
        if (kind < 0.04)
            add(-1, i);
        else if (kind < 0.08)
            add(i, -1);
        else if (int j = near(i); j != i)
            add(j, i);
    }
    return n;
}

// Assembles into `j`, whose rows keep their storage from the last pass, as
// the solve's Jacobian keeps it from one iteration to the next.
inline void assemble(const Network& n, SparseJacobian& j)
{
    j.reset(n.nodes, n.measured, static_cast<int>(n.streams.size()) - n.measured);
    int x = 0, y = 0;
    for (const Stream& s : n.streams) {
        const int serial = s.measured ? x++ : y++;
        for (int side = 0; side < 2; ++side) {
            const int node = side == 0 ? s.to : s.from;
            if (node < 0)
                continue;
            const double sign = side == 0 ? 1.0 : -1.0;
            if (s.measured)
                j.addMeasured(node, serial, sign);
            else
                j.addUnmeasured(node, serial, sign);
            j.addResidual(node, sign * s.value);
        }
    }
    j.finish(1e-14);
}

inline SolverValues startValues(const Network& n)
{
    SolverValues v;
    for (const Stream& s : n.streams) {
        if (s.measured) {
            v.measured.push_back(s.value);
            v.tolerance.push_back(s.tolerance);
            v.calculatedX.push_back(s.value);
        } else {
            v.calculatedY.push_back(s.value);
        }
    }
    return v;
}

// The network solved as a run leaves it: its balances are linear, so one
// kernel pass solves it.
struct KernelSolution {
    SolverValues values;
    std::vector<double> variance;
    EliminatedSystem system;
    ReconciliationStep step;
    ResultVariances variances;
    double sumSquares = 0;
};

// One kernel pass over the network; false when the kernel refused a step.
inline bool solveOnce(const Network& n, KernelSolution& out)
{
    out.values = startValues(n);
    out.variance = variancesFromTolerances(out.values.tolerance);
    SparseJacobian j;
    assemble(n, j);
    EliminationWorkspace work;
    if (eliminate(std::move(j), 1e-14, 1e-4, out.system, work) != KernelStatus::Ok ||
        reconcile(out.system, out.variance, 1e-14, out.step) != KernelStatus::Ok)
        return false;
    UnmeasuredStep changes;
    computeUnmeasuredChanges(out.system, out.step, changes);
    out.sumSquares = adjoinStep(out.system, out.step, changes, out.values);
    return computeVariances(out.system, out.variance, out.step, out.variances) == KernelStatus::Ok;
}

}  // namespace voran::bench
