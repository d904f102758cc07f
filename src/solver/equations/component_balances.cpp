#include "solver/equations/component_balances.h"

#include "core/task/task.h"
#include "properties/properties.h"
#include "solver/component_preparation.h"
#include "solver/equation_system.h"
#include "solver/equations/element_balances.h"
#include "solver/equations/family_rows.h"
#include "solver/type_letters.h"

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

void flowDerivative(FamilyRows& rows, int stream, double value)
{
    rows.derivative(TypeAt(gTask.Streams.Type, stream), SerialAt(gSolver.FlowIndex, stream), value);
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
            rows.derivative(TypeAt(c.ConcType, s.master, i), ConcSerial(s.master, i), s.sign * flow);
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
    const TaskModel& t = gTask;
    const ComponentList& c = t.Components;
    for (int s = 1; s <= t.Streams.Count; ++s) {
        if (!NeedsNormalizationRow(s))
            continue;
        rows.open();
        double residual = -1.0;
        for (int i = 1; i <= c.Count; ++i) {
            residual += c.ConcCalculated.At(s, i);
            rows.derivative(TypeAt(c.ConcType, s, i), ConcSerial(s, i), 1.0);
        }
        rows.close(residual);
    }
    return 0;
}

}  // namespace voran
