#include "properties/streams/reaction_heats.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/components/component_lookup.h"
#include "properties/components/component_table_load.h"
#include "properties/components/component_tables.h"
#include "properties/components/formation_heats.h"

namespace voran {

namespace {

double auxiliaryValue(int v, bool measured)
{
    const VariableList& a = gTask.Auxiliaries;
    return ValueAt(measured ? a.MeasuredValue : a.CalculatedValue, v);
}

// Every task component has its heat of formation and its molar mass.
bool completeFormationHeats(int component)
{
    if (EnsureFormationHeats(component) != FormationHeatCode::Ok)
        return false;
    return EnsureTaskMolarMasses();
}

}  // namespace

double GetStoichCoefficient(int reaction, int component, bool measured)
{
    const ReactionList& r = gTask.Reactions;
    const int variable = r.CoefVar.Contains(reaction, component) ? r.CoefVar.At(reaction, component) : 0;
    if (variable >= 1)
        return auxiliaryValue(variable, measured);
    return r.Coef.Contains(reaction, component) ? r.Coef.At(reaction, component) : 0.0;
}

double GetReactionHeatValue(int reaction)
{
    const ReactionList& r = gTask.Reactions;
    const int variable = ValueAt(r.HeatVar, reaction);
    if (variable >= 1)
        return auxiliaryValue(variable, false);
    return ValueAt(r.Heat, reaction);
}

double GetReactionHeat(int reactionNode, int k, bool& failed)
{
    failed = false;
    if (reactionNode == 0 || k == 0)
        return 0.0;
    failed = true;
    const TaskModel& t = gTask;
    const ReactorList& n = t.Reactors;
    const int reaction = n.Reactions.Contains(reactionNode, k) ? n.Reactions.At(reactionNode, k) : 0;
    if (reaction <= 0)
        return 0.0;
    double perKmol = 0.0, perKg = 0.0;
    if (ValueAt(n.DatabaseHeat, reactionNode) == 1) {
        if (!completeFormationHeats(0))
            return 0.0;
        const ComponentList& c = t.Components;
        for (int i = 1; i <= c.Count; ++i) {
            const double nu = GetStoichCoefficient(reaction, i, false);
            if (nu == 0.0)
                continue;
            const double hf = ValueAt(c.FormationHeat, i);
            const double m = ValueAt(c.MolarMass, i);
            if (IsMissingValue(hf) || IsNearZero(m))
                return 0.0;
            perKmol += nu * hf;
            perKg += nu * hf / m;
        }
    } else {
        perKmol = perKg = GetReactionHeatValue(reaction);
    }
    if (t.BalanceBasis == 0) {
        failed = false;
        return perKg;
    }
    if (t.BalanceBasis == 1) {
        failed = false;
        return perKmol;
    }
    return 0.0;
}

double GetFormationHeat(int stream, int component, bool& failed, bool oneComponent)
{
    failed = false;
    const TaskModel& t = gTask;
    if (ValueAt(t.Energy, stream) == 1)
        return 0.0;
    failed = true;
    if (stream == 0 || component == 0)
        return 0.0;
    if (EnsureFormationHeats(oneComponent ? component : 0) == FormationHeatCode::DatabaseMissing)
        return 0.0;
    if (LoadIdealGasTable() != TableLoadCode::Ok || gIdealGas.count() == 0)
        return 0.0;
    if (!EnsureTaskMolarMasses())
        return 0.0;
    const double x = ValueAt(t.Components.FormationHeat, component);
    if (IsMissingValue(x))
        return 0.0;
    switch (t.BalanceBasis) {
    case 0: {
        const double m = ValueAt(t.Components.MolarMass, component);
        if (IsNearZero(m))
            return 0.0;
        failed = false;
        return x / m;
    }
    case 1:
    case 2:
        failed = false;
        return x;
    default:
        return 0.0;
    }
}

}  // namespace voran
