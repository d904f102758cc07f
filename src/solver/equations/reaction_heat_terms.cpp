#include "solver/equations/reaction_heat_terms.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/properties.h"
#include "solver/component_preparation.h"
#include "solver/equation_system.h"
#include "solver/equations/derivative_entries.h"
#include "solver/equations/energy_support.h"

#include <cstdlib>

namespace voran {

namespace {

// The heat of formation of component j in stream s, from its heating value
// when it names one (the stored heat of formation is set aside for that).
double formationHeat(int stream, int component, bool& failed)
{
    ComponentList& c = gTask.Components;
    const bool fromHeatingValue = !ValueAt(c.HeatingValue, component).trimmed().isEmpty();
    if (fromHeatingValue && component < c.FormationHeat.size())
        c.FormationHeat[component] = 0.0;
    return GetFormationHeat(stream, component, failed, fromHeatingValue);
}

// One material terminal of a reaction node with an element balance.
struct FormationTerminal {
    int heatNode = 0;
    int k = 0;
    int stream = 0;
    double sign = 1.0;
    double flowScale = 1.0;  // frho / fM in a volume balance (residual and derivatives), else 1
};

void addHeatingValueDerivative(const FormationTerminal& t, int component, double hf, double x, double v)
{
    const int n = AuxiliaryTokenIndex(ValueAt(gTask.Components.HeatingValue, component));
    if (n == 0 || IsNearZero(x) || IsNearZero(v))
        return;
    AddPerturbedDerivative(AuxiliaryVariable(n), 200.0, false, hf, v * x, [&](bool& failed) {
        return formationHeat(t.stream, component, failed);
    });
}

// The terms of one terminal; failed when a heat of formation of a
// component it carries could not be found.
double addTerminal(const FormationTerminal& t, bool assembly)
{
    TaskModel& task = gTask;
    const double flow = ValueAt(task.Streams.CalculatedValue, t.stream);
    const double v = t.sign * flow * t.flowScale;
    const int master = ValueAt(task.Master, t.stream);
    const ComponentList kept = task.Components;
    double residual = 0.0, sum = 0.0;
    bool terminalFailed = false;
    for (int j = 1; j <= kept.Count; ++j) {
        const double x = kept.ConcCalculated.At(master, j);
        bool failed = false;
        const double hf = formationHeat(t.stream, j, failed);
        if (!IsNearZero(x)) {
            residual += v * x * hf;
            sum += x * hf;
            terminalFailed = terminalFailed || failed;
        }
        gTask.Components = kept;
        if (!assembly || failed)
            continue;
        const QString type = kept.ConcType.At(master, j);
        if (!IsNearZero(v))
            AccumulateDerivative(type, v * hf, ConcSerial(master, j));
        addHeatingValueDerivative(t, j, hf, x, v);
        gTask.Components = kept;
    }
    if (terminalFailed)
        ++gSolver.FailedEnergyTerms;
    if (assembly && !terminalFailed && !IsNearZero(sum))
        AccumulateDerivative(task.Streams.Type[t.stream], t.sign * sum * t.flowScale,
                             FlowSerial(t.stream));
    return residual;
}

}  // namespace

double AddReactionHeatTerms(int heatNode, bool assembly)
{
    const TaskModel& t = gTask;
    const EquationSystem& s = gSolver;
    int r = 0;
    const int node = ValueAt(t.HeatNodes.Node, heatNode);
    if (s.ComponentBalance != 1 || t.Reactions.Count < 1 || !FindReactionNodeWithReactions(node, r))
        return 0.0;
    double residual = 0.0;
    for (int k = 1; k <= ValueAt(t.Reactors.ReactionCount, r); ++k) {
        if (t.Reactors.Reactions.At(r, k) <= 0)
            continue;
        bool failed = false;
        const double heat = GetReactionHeat(r, k, failed);
        if (failed)
            continue;
        const double extent = r < static_cast<int>(s.ReactionExtent.size()) &&
                                      k < static_cast<int>(s.ReactionExtent[static_cast<std::size_t>(r)].size())
                                  ? s.ReactionExtent[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)]
                                  : 0.0;
        residual += extent * heat;
        if (assembly) {
            const int serial = r < static_cast<int>(s.ExtentIndex.size()) &&
                                       k < static_cast<int>(s.ExtentIndex[static_cast<std::size_t>(r)].size())
                                   ? s.ExtentIndex[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)]
                                   : 0;
            AccumulateDerivative(QStringLiteral("N"), heat, serial);
        }
    }
    return residual;
}

double AddFormationHeatTerms(int heatNode, int reactionNode, bool assembly)
{
    const TaskModel& task = gTask;
    if (gSolver.ComponentBalance != 1 || reactionNode == 0)
        return 0.0;
    const int node = ValueAt(task.HeatNodes.Node, heatNode);
    double residual = 0.0;
    for (int k = 1; k <= ValueAt(task.Nodes.StreamCount, node); ++k) {
        const int entry = task.Nodes.Streams.At(node, k);
        FormationTerminal t{heatNode, k, std::abs(entry), entry > 0 ? 1.0 : -1.0};
        SetCalcErrorStream(t.stream);
        if (ValueAt(task.Reactors.DatabaseHeat, reactionNode) != 1 || ValueAt(task.Energy, t.stream) == 1)
            continue;
        bool derivatives = assembly;
        if (task.BalanceBasis == 2) {
            const StreamBasisFactors f = GetNodeStreamBasisFactors(heatNode, t.stream, k);
            if (f.failed)
                derivatives = false;
            else
                t.flowScale = f.density / f.molarMass;
        }
        residual += addTerminal(t, derivatives);
    }
    return residual;
}

}  // namespace voran
