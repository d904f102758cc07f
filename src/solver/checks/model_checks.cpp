#include "solver/checks/model_checks.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/properties.h"
#include "solver/checks/check_services.h"
#include "solver/equation_system.h"

#include <cmath>
#include <cstdlib>

namespace voran {

namespace {

bool IsHeatStream(int s) { return ValueAt(gTask.Energy, s) == 1; }
bool IsStockStream(int s) { return ValueAt(gTask.Stock, s) == 1; }
bool IsHydraulicStream(int s) { return ValueAt(gTask.Hydraulic, s) == 1; }

// Given by a task variable or a user function rather than a model.
bool IsGiven(const StreamProperty& p)
{
    return p.Variable > 0 || p.Equation > 0;
}

// Two ends of a pipe are in different phases when the liquid fractions of a
// water state differ by more than this, or when one density is more than
// this ratio times the other.
constexpr double kPhaseTolerance = 0.05;
constexpr double kDensityRatioLimit = 2.0;

}  // namespace

bool IsStrmModelAvailable(int stream, int& code)
{
    code = 0;
    const TaskModel& t = gTask;
    if (!StreamFlowFactorAvailable(stream)) {
        code = 13;
        return false;
    }
    for (int c = 1; c <= t.Components.Count; ++c) {
        if (!ComponentBasisFactorsAvailable(stream, c)) {
            code = 14;
            return false;
        }
    }
    if (IsHeatStream(stream))
        return true;
    if (IsStockStream(stream)) {
        const int f = ValueAt(t.FlowPreproc, stream).Equation;
        if (f > 0 && ValueAt(t.Equations.Kind, f) == kEquationPreprocessing
            && !FunctionCodeEvaluates(ValueAt(t.Equations.Code, f)))
            code = 15;
    } else if (IsHydraulicStream(stream) && ValueAt(t.Reduction, stream) == 1) {
        if (!PipePressureDropAvailable(stream))
            code = 12;
    }
    return code == 0;
}

int CheckStreamConcentrations(int stream)
{
    int code = 0;
    if (IsStrmModelAvailable(stream, code))
        return -1;
    return code != 0 ? code : 16;
}

int PipeEndsCompatibility(int code, double density1, double density2, double phase1, double phase2)
{
    if (IsWaterMethod(code))
        return std::fabs(phase1 - phase2) > kPhaseTolerance ? 7 : 0;
    // A density computed without an error is expected to be positive; one
    // that is not cannot be compared and counts as a failed calculation.
    if (density1 <= 0 || density2 <= 0)
        return 16;
    return density1 > kDensityRatioLimit * density2 || density2 > kDensityRatioLimit * density1 ? 7 : 0;
}

bool IsStrmModelCompatible(int stream, int& code)
{
    code = 0;
    const TaskModel& t = gTask;
    if (IsHeatStream(stream) || IsStockStream(stream))
        return true;
    if (IsHydraulicStream(stream)) {
        if (ValueAt(t.Reduction, stream) == 1
            || (IsGiven(ValueAt(t.Density, stream)) && IsGiven(ValueAt(t.Viscosity, stream))))
            return true;
        PipeEndProperties ends;
        code = GetPipeEndProperties(stream, ends)
            ? PipeEndsCompatibility(ends.code, ends.density1, ends.density2, ends.phase1, ends.phase2)
            : 16;
        return code == 0;
    }
    if (!IsPositive(ValueAt(t.Diameter, stream).Value) || IsGiven(ValueAt(t.Density, stream)))
        return true;
    // The density at each end whose node is a heat node, and the kind of
    // method that gives it there.
    double densities[2] = {0, 0};
    int models[2] = {0, 0};
    int e = 0;
    for (int node : {ValueAt(t.FromNode, stream), ValueAt(t.ToNode, stream)}) {
        int heatNode = 0;
        if (FindHeatNodeOfNode(node, heatNode) && !GetTerminalDensity(stream, heatNode, densities[e], models[e])) {
            code = 4;
            return false;
        }
        ++e;
    }
    // One end by a water method, the other by a component method.
    if (densities[0] > 0 && densities[1] > 0 && models[0] != 0 && models[1] != 0
        && IsWaterMethod(models[0]) != IsWaterMethod(models[1]))
        code = 8;
    return code == 0;
}

namespace {

// Collects the failures of one heat node: with a log each is written and the
// check goes on, without one the first ends it.
class HeatNodeFailures {
public:
    HeatNodeFailures(const QString& logPath, const QString& prefix, const QString& nodeName, QString& reason)
        : logPath_(logPath), prefix_(prefix), nodeName_(nodeName), reason_(reason)
    {
    }
    // True when the check is to end.
    bool add(const QString& failure)
    {
        reason_ = failure;
        if (logPath_.isEmpty())
            return true;
        AppendToLog(logPath_, prefix_ + GetText(50) + QLatin1Char(' ') + nodeName_ + QStringLiteral(": ") + failure);
        return false;
    }

private:
    const QString& logPath_;
    const QString& prefix_;
    const QString nodeName_;
    QString& reason_;
};

}  // namespace

bool IsHNodeModelAvailable(int heatNode, const QString& logPath, QString& reason, const QString& prefix)
{
    reason.clear();
    const TaskModel& t = gTask;
    const int node = ValueAt(t.HeatNodes.Node, heatNode);
    if (ValueAt(t.Nodes.Balancing, node) == 0)
        return true;
    HeatNodeFailures failures(logPath, prefix, ValueAt(t.Nodes.Id, node), reason);
    const bool multiComponent = gSolver.ComponentBalance == 1;
    int invariant = 0;
    const bool databaseHeats =
        FindInvariantBalanceNode(node, invariant) && ValueAt(t.Reactors.DatabaseHeat, invariant) == 1;
    for (int k = 1; k <= ValueAt(t.Nodes.StreamCount, node); ++k) {
        const int stream = std::abs(t.Nodes.Streams.At(node, k));
        if (GetStreamValue(stream, false) == 0)
            continue;
        const QString name = ValueAt(t.Streams.Name, stream);
        if (!NodeTerminalEnthalpyAvailable(heatNode, k)
            && failures.add(GetText(132) + QLatin1Char(' ') + name + QStringLiteral(" - ") + GetText(1648)))
            return false;
        if (multiComponent && databaseHeats && !IsHeatStream(stream)) {
            for (int c = 1; c <= t.Components.Count; ++c) {
                if (!FormationHeatAvailable(stream, c)) {
                    if (failures.add(GetText(1649)))
                        return false;
                    break;
                }
            }
            if (!reason.trimmed().isEmpty())
                break;
        }
    }
    int reactor = 0;
    if (multiComponent && reason.trimmed().isEmpty() && invariant == 0 && t.Reactions.Count > 0
        && FindReactionNodeWithReactions(node, reactor)) {
        for (int k = 1; k <= ValueAt(t.Reactors.ReactionCount, reactor); ++k) {
            const int reaction = t.Reactors.Reactions.At(reactor, k);
            if (reaction <= 0 || ReactionHeatAvailable(reactor, k))
                continue;
            if (failures.add(GetText(105) + QLatin1Char(' ') + ValueAt(t.Reactions.Name, reaction)
                             + QStringLiteral(" - Can't calculate reaction heat")))
                return false;
        }
    }
    return reason.trimmed().isEmpty();
}

}  // namespace voran
