#include "solver/equations/component_balances.h"

#include "core/task/task.h"
#include "properties/properties.h"
#include "solver/component_preparation.h"
#include "solver/equation_system.h"
#include "solver/equations/element_balances.h"
#include "solver/equations/family_rows.h"
#include "solver/type_letters.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace voran {

namespace {

template <typename T>
T valueAt(const std::vector<T>& v, int i)
{
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : T{};
}

// The Jacobian column of a stream's flow, and of a concentration of the
// component list as it is now.
int flowColumnNow(int stream)
{
    return JacobianColumnOf(TypeAt(gTask.Streams.Type, stream), SerialAt(gSolver.FlowIndex, stream));
}
int concentrationColumnNow(int stream, int component)
{
    return JacobianColumnOf(TypeAt(gTask.Components.ConcType, stream, component), ConcSerial(stream, component));
}

// The Jacobian columns of the flows and concentrations, read from their
// types and serial numbers when an assembly pass first asks for a stream's:
// a stream enters several component rows at each of its nodes, and each
// entry would read them again. Types and serial numbers do not change
// within a pass, so the columns are those that each entry would find.
// Outside a pass (and for a component list that a reaction node has
// expanded for the while) each is read where it is asked.
class StreamColumns {
public:
    // A new assembly pass, unless one is on (passes nest): every column is
    // read again when first asked.
    void start()
    {
        if (depth_++ > 0)
            return;
        const auto streams = static_cast<std::size_t>(std::max(0, gTask.Streams.Count) + 1);
        components_ = std::max(0, gTask.Components.Count);
        if (++pass_ == 0 || flowPass_.size() != streams || concentrationPass_.size() != streams ||
            concentration_.size() != streams * static_cast<std::size_t>(components_ + 1)) {
            pass_ = 1;
            flowPass_.assign(streams, 0);
            concentrationPass_.assign(streams, 0);
            flow_.assign(streams, kNoColumn);
            concentration_.assign(streams * static_cast<std::size_t>(components_ + 1), kNoColumn);
        }
    }
    void stop() { depth_ = std::max(0, depth_ - 1); }
    int flow(int stream)
    {
        const auto at = static_cast<std::size_t>(stream);
        if (depth_ == 0 || stream < 0 || at >= flow_.size())
            return flowColumnNow(stream);
        if (flowPass_[at] != pass_) {
            flowPass_[at] = pass_;
            flow_[at] = flowColumnNow(stream);
        }
        return flow_[at];
    }
    // Component `component` (from 1) of the composition of `stream`.
    int concentration(int stream, int component)
    {
        const auto at = static_cast<std::size_t>(stream);
        if (depth_ == 0 || stream < 0 || at >= concentrationPass_.size() || component < 1 || component > components_)
            return concentrationColumnNow(stream, component);
        const std::size_t first = at * static_cast<std::size_t>(components_ + 1);
        if (concentrationPass_[at] != pass_) {
            concentrationPass_[at] = pass_;
            for (int i = 1; i <= components_; ++i)
                concentration_[first + static_cast<std::size_t>(i)] = concentrationColumnNow(stream, i);
        }
        return concentration_[first + static_cast<std::size_t>(component)];
    }

private:
    int depth_ = 0;
    unsigned pass_ = 0;
    int components_ = 0;
    std::vector<unsigned> flowPass_, concentrationPass_;
    std::vector<int> flow_, concentration_;
};

StreamColumns gColumns;

StreamColumns& columns() { return gColumns; }


void flowDerivative(FamilyRows& rows, int stream, double value)
{
    rows.derivativeAt(columns().flow(stream), value);
}

bool hasMixtureComponent()
{
    const ComponentList& c = gTask.Components;
    for (int i = 1; i <= c.Count; ++i)
        if (ValueAt(c.DatabaseType, i) < 0)
            return true;
    return false;
}

// The reaction terms of component i at reaction node r: minus nu times the
// extent of each reaction of the node in which the component takes part.
double reactionTerms(FamilyRows& rows, int reactor, int component)
{
    const TaskModel& t = gTask;
    const EquationSystem& s = gSolver;
    double residual = 0.0;
    for (int k = 1; k <= ValueAt(t.Reactors.ReactionCount, reactor); ++k) {
        const int reaction = t.Reactors.Reactions.At(reactor, k);
        if (t.Reactions.Coef.At(reaction, component) == 0.0 && t.Reactions.CoefVar.At(reaction, component) < 1)
            continue;
        const double nu = GetStoichCoefficient(reaction, component, false);
        if (reactor < static_cast<int>(s.ReactionExtent.size()))
            residual -= nu * valueAt(s.ReactionExtent[static_cast<std::size_t>(reactor)], k);
        if (reactor < static_cast<int>(s.ExtentIndex.size()))
            rows.unmeasuredDerivative(SerialAt(s.ExtentIndex[static_cast<std::size_t>(reactor)], k), -nu);
    }
    return residual;
}

}  // namespace

ComponentColumnsOfPass::ComponentColumnsOfPass(bool assembly) : assembly_(assembly)
{
    if (assembly_)
        columns().start();
}

ComponentColumnsOfPass::~ComponentColumnsOfPass()
{
    if (assembly_)
        columns().stop();
}

void EqCompositionGroups(const std::vector<NodeMaterialStream>& streams, FamilyRows& rows)
{
    for (int m : CompositionMasters(streams)) {
        rows.open();
        double residual = 0.0;
        for (const NodeMaterialStream& s : streams) {
            if (s.master != m)
                continue;
            residual += s.sign * ValueAt(gTask.Streams.CalculatedValue, s.stream);
            flowDerivative(rows, s.stream, s.sign);
        }
        rows.close(residual);
    }
}

void EqComponentBalances(int node, const std::vector<NodeMaterialStream>& streams, FamilyRows& rows,
                         bool& dependentStream)
{
    TaskModel& t = gTask;
    int reactor = 0;
    const bool reacting = t.Reactions.Count > 0 && FindReactionNodeWithReactions(node, reactor);
    // Mixtures take part in reactions by their members; the component list is
    // put back when the node is done.
    std::optional<ComponentListGuard> kept;
    if (reacting && hasMixtureComponent()) {
        kept.emplace();
        for (const NodeMaterialStream& s : streams)
            ExpandStreamMixtures(s.stream);
    }
    const ComponentList& c = t.Components;
    const bool assembly = rows.assembly();
    for (int i = 1; i <= c.Count; ++i) {
        if (!NodeHasComponentBalance(streams, i))
            continue;
        rows.open();
        double residual = 0.0;
        for (const NodeMaterialStream& s : streams) {
            const double flow = ValueAt(t.Streams.CalculatedValue, s.stream);
            const double conc = c.ConcCalculated.At(s.master, i);
            residual += s.sign * flow * conc;
            if (!assembly)
                continue;
            flowDerivative(rows, s.stream, s.sign * conc);
            rows.derivativeAt(kept ? concentrationColumnNow(s.master, i) : columns().concentration(s.master, i),
                              s.sign * flow);
            if (s.master != s.stream)
                dependentStream = true;
        }
        if (reacting)
            residual += reactionTerms(rows, reactor, i);
        rows.close(residual);
    }
}

int EqMulti(int mode, bool& dependentStream, int& counter)
{
    FamilyRows rows(mode, counter);
    const ComponentColumnsOfPass pass(rows.assembly());
    if (rows.assembly())
        dependentStream = false;
    const TaskModel& t = gTask;
    // The streams of one node at a time, in storage kept over the nodes.
    std::vector<NodeMaterialStream> streams;
    for (int node = 1; node <= t.Nodes.Count; ++node) {
        if (!IsBalancedMaterialNode(node))
            continue;
        int reactor = 0;
        if (t.Nodes.Streams.At(node, 0) == 2) {
            NodeMaterialStreams(node, streams);
            EqCompositionGroups(streams, rows);
        } else if (FindInvariantBalanceNode(node, reactor)) {
            EqElementBalances(node, rows, dependentStream);
        } else {
            NodeMaterialStreams(node, streams);
            EqComponentBalances(node, streams, rows, dependentStream);
        }
    }
    return 0;
}

int EqNorm(int mode, int& counter)
{
    if (gSolver.WithoutNormalization == 1)
        return 0;
    FamilyRows rows(mode, counter);
    const ComponentColumnsOfPass pass(rows.assembly());
    const TaskModel& t = gTask;
    const ComponentList& c = t.Components;
    for (int s = 1; s <= t.Streams.Count; ++s) {
        if (!NeedsNormalizationRow(s))
            continue;
        rows.open();
        double residual = -1.0;
        for (int i = 1; i <= c.Count; ++i) {
            residual += c.ConcCalculated.At(s, i);
            rows.derivativeAt(columns().concentration(s, i), 1.0);
        }
        rows.close(residual);
    }
    return 0;
}

}  // namespace voran
