/*
 * Sets up the engine's global state from small tables, so that a test can check either the rows of
 * one assembly pass or a whole run. buildTask replaces gTask and gElements and sets a few switches
 * in gSolver; addReactionNode extends that task and so has to come after it. From there,
 * solveQuietly runs the solver, or assemble collects the Jacobian entries that expectEntries
 * compares with a hand-written table. Since all of this goes through globals, the fixture holds
 * copies of them and puts them back after each test.
 */
#pragma once
// Small tasks with components for the tests of the component, element and
// generated rows: balanced nodes, streams with their compositions, a
// reaction node.

#include "solver/equation_system.h"
#include "solver/equations/component_balances.h"
#include "solver/equations/mass_balances.h"
#include "solver/equations/user_equation_rows.h"
#include "solver/solve.h"

#include "core/config/app_state.h"
#include "core/config/run_flags.h"

#include "core/appinfo/fixed_words.h"
#include "core/task/element_matrix.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace voran::test {

struct Conc {
    const char* type;
    double value;
    double tolerance = 0.0;
};

// The position in conc is the component: conc[0] belongs to A, conc[1] to B. A list shorter than
// the component count is allowed and is filled up by buildTask.
struct StreamRow {
    const char* type;
    int from, to;
    double value, tolerance;
    int master;  // 0: its own
    std::vector<Conc> conc;
};

// Nodes 1..nodes (all balanced), mass basis, components A, B, C...
inline void buildTask(int nodes, int components, const std::vector<StreamRow>& rows)
{
    BuildFixedWords();
    // Emptying the task has to come before the resizing and filling below, or it would wipe them
    // out. gSolver is not emptied here: only the switches at the end are set, and its other fields
    // keep their values.
    gTask = gTaskEmpty;
    gElements = ElementMatrix{};
    const int n = static_cast<int>(rows.size());
    ResizeStreamArrays(n);
    ResizeNodeArrays(nodes);
    ResizeComponentArrays(n, components);
    gTask.Streams.Count = n;
    gTask.Nodes.Count = nodes;
    gTask.Components.Count = components;
    gTask.BalanceBasis = 0;
    for (int j = 1; j <= components; ++j)
        gTask.Components.Name[j] = QString(QChar('A' + j - 1));
    for (int node = 1; node <= nodes; ++node)
        gTask.Nodes.Balancing[node] = 1;
    for (int i = 1; i <= n; ++i) {
        // The task arrays count from 1, the rows from 0: stream 1 is rows[0].
        const StreamRow& r = rows[static_cast<std::size_t>(i - 1)];
        gTask.Streams.Type[i] = r.type;
        gTask.Streams.MeasuredValue[i] = r.value;
        gTask.Streams.MaxError[i] = r.tolerance;
        gTask.FromNode[i] = r.from;
        gTask.ToNode[i] = r.to;
        gTask.Master[i] = r.master == 0 ? i : r.master;
        for (int j = 1; j <= components; ++j) {
            // Components without an entry become type "F" with value 0. With three components and
            // two entries in conc, C gets {"F", 0.0}; entries beyond the component count are
            // ignored.
            const Conc c = j <= static_cast<int>(r.conc.size()) ? r.conc[static_cast<std::size_t>(j - 1)]
                                                                : Conc{"F", 0.0};
            gTask.Components.ConcType(i, j) = c.type;
            gTask.Components.ConcMeasured(i, j) = c.value;
            gTask.Components.ConcMaxError(i, j) = c.tolerance;
        }
    }
    gSolver.ComponentBalance = 1;
    gSolver.WithoutNormalization = 0;
    gSolver.HeatBalance = gSolver.HydraulicCalculation = gSolver.UserFunctions = 0;
    gSolver.EPSA = 1e-14;
}

// One reaction node at `node` with the reactions given by their
// coefficients per component.
inline void addReactionNode(int node, int invariant, const std::vector<std::vector<double>>& coefficients)
{
    const int reactions = static_cast<int>(coefficients.size());
    ResizeReactionList(reactions, gTask.Components.Count);
    // An empty reaction list still gets one reaction column, so the table never has zero width.
    ResizeReactorArrays(1, std::max(1, reactions));
    gTask.Reactions.Count = reactions;
    gTask.Reactors.Count = 1;
    gTask.Reactors.Node[1] = node;
    gTask.Reactors.InvariantBalance[1] = invariant;
    // With invariant 1 the node refers to no reactions, though they stay listed in
    // gTask.Reactions.
    gTask.Reactors.ReactionCount[1] = invariant == 1 ? 0 : reactions;
    for (int r = 1; r <= reactions; ++r) {
        gTask.Reactions.Name[r] = QStringLiteral("R%1").arg(r);
        gTask.Reactors.Reactions(1, r) = r;
        // Each coefficient row needs at least as many values as the task has components, since the
        // index is not checked.
        for (int j = 1; j <= gTask.Components.Count; ++j)
            gTask.Reactions.Coef(r, j) = coefficients[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(j - 1)];
    }
}

// The engine's switches, the task and the run flags as a test found them,
// put back when it ends.
class KeptEngineState {
public:
    ~KeptEngineState()
    {
        gSolver = solver_;
        gTask = task_;
        gElements = elements_;
        gAppState = app_;
        gSilentRun = silent_;
    }

private:
    // The copies are taken when the object is constructed, so it must exist before a test changes
    // the globals.
    EquationSystem solver_ = gSolver;
    TaskModel task_ = gTask;
    ElementMatrix elements_ = gElements;
    AppState app_ = gAppState;
    bool silent_ = gSilentRun;
};

// The member is constructed before the test body runs and destroyed after it, so the globals are
// restored even when a failed ASSERT leaves the body early.
class ComponentTaskTest : public ::testing::Test {
    KeptEngineState kept_;
};

// Solves the task without a listing, to tight limits; the run code.
inline int solveQuietly()
{
    gSilentRun = true;
    gAppState.LibraryMode = true;
    EquationSystem& s = gSolver;
    // These limits are set on every call and overwrite what a test put there before.
    s.ITERMAX = 30;
    s.ITERTWICE = 0;
    s.SQPD = 0;
    s.QEB = 1e-12;
    s.QXB = 1e-10;
    return Solve(nullptr, 0);
}

// (row, 'X' or 'Y', column from 1) -> value.
using Entries = std::map<std::tuple<int, char, int>, double>;

// Runs the material families of an assembly pass as BilEqp does.
inline Entries assemble()
{
    // The column counts are read from gSolver, and neither this function nor buildTask sets them,
    // so they must be in place before the call.
    EquationSystem& s = gSolver;
    s.Jacobian.reset(0, s.MeasuredCount, s.UnmeasuredCount);
    s.RHS.assign(1, 0.0);
    s.CurrentEquation = 0;
    int counter = 0;
    if (s.WithoutNormalization == 1) {
        EXPECT_EQ(EqSingle(0, counter), 0);
    }
    bool dependent = false;
    EXPECT_EQ(EqMulti(0, dependent, counter), 0);
    EXPECT_EQ(EqNorm(0, counter), 0);
    if (gTask.GeneratedEquationCount > 0) {
        EXPECT_EQ(EqUDE(0, counter), 0);
    }
    // Finishing sorts each row, sums entries of the same column and trims by the tolerance, so it
    // must come before the rows are read.
    EXPECT_EQ(s.Jacobian.finish(1e-14), engine::KernelStatus::Ok);
    Entries e;
    for (int r = 0; r < s.Jacobian.rowCount(); ++r) {
        // Rows and columns count from 0 in the Jacobian and from 1 in the keys: row 0, measured
        // column 2 becomes {1, 'X', 3}.
        for (const engine::SparseEntry& x : s.Jacobian.measuredRow(r))
            e[{r + 1, 'X', x.column + 1}] = x.value;
        for (const engine::SparseEntry& y : s.Jacobian.unmeasuredRow(r))
            e[{r + 1, 'Y', y.column + 1}] = y.value;
    }
    return e;
}

inline void expectEntries(const Entries& actual, const Entries& expected)
{
    // Equal sizes, together with finding each expected key below, rule out entries that nobody
    // expected.
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [key, value] : expected) {
        const auto it = actual.find(key);
        ASSERT_NE(it, actual.end()) << "row " << std::get<0>(key) << " " << std::get<1>(key) << std::get<2>(key);
        EXPECT_NEAR(it->second, value, 1e-12) << "row " << std::get<0>(key) << " " << std::get<1>(key)
                                              << std::get<2>(key);
    }
}

}  // namespace voran::test
