#include "solver/checks/check_services.h"

#include "core/appinfo/appinfo.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "properties/properties.h"
#include "solver/equations/heat_node_balances.h"
#include "solver/equations/kinetic_energy.h"
#include "solver/equations/pipe_pressure_drop.h"

#include <cstdlib>

namespace voran {

QString EquationTextReason(const QString& code)
{
    const QString comma = GetDecimalCommaWarning(code);
    return comma.isEmpty() ? CheckEquationSyntax(code) : comma;
}

bool TableTokenEvaluates(const QString& tokenText)
{
    int err = 0;
    EvaluateExpression(tokenText, true, true, true, err);
    return err == 0;
}

bool FunctionCodeEvaluates(const QString& code)
{
    int err = 0;
    EvaluateExpression(RemoveControlChars(code), false, false, true, err);
    return err == 0;
}

namespace {

// A factor that failed for want of a property method this build does not
// offer says so in the run log.
bool FactorComputed(bool ok)
{
    if (!ok && gCalcError.ErrorCode == kErrorMethodNotAvailable)
        ReportNotYetAvailable(QStringLiteral("The density of streams by component methods"));
    return ok;
}

}  // namespace

bool StreamFlowFactorAvailable(int stream)
{
    double factor = 1;
    return FactorComputed(GetStreamConcentrationFactor(stream, factor, true, false));
}

bool ComponentBasisFactorsAvailable(int stream, int component)
{
    BasisFactors factors;
    return FactorComputed(GetComponentBasisFactors(stream, component, factors, true, false));
}

bool PipePressureDropAvailable(int stream)
{
    return !GetPipePressureDrop(stream).failed;
}

bool GetPipeEndProperties(int stream, PipeEndProperties& ends)
{
    const PipeEndValues e = GetPipeEndValues(stream, false);
    ends = PipeEndProperties {};
    ends.code = e.code;
    bool failed1 = false, failed2 = false;
    GetStreamViscosity(stream, e.code, e.T1, e.P1, e.X, ends.phase1, ends.density1, failed1, false);
    GetStreamViscosity(stream, e.code, e.T2, e.P2, e.X, ends.phase2, ends.density2, failed2, false);
    return !failed1 && !failed2;
}

bool GetTerminalDensity(int stream, int heatNode, double& density, int& model)
{
    density = 0;
    model = 0;
    const int node = ValueAt(gTask.HeatNodes.Node, heatNode);
    const int k = FindStreamOfNode(ValueAt(gTask.Streams.Name, stream), node);
    if (k == 0)
        return false;
    bool failed = false;
    GetTerminalKineticEnergy(heatNode, stream, k, 1.0, density, failed, false);
    model = GetStreamTPX(stream, false, false).code;
    if (model == 0)
        model = MapEnthalpyToDensityModel(gTask.HeatNodes.StreamVars.At(heatNode, k, kEndFunction));
    return !failed;
}

bool NodeTerminalEnthalpyAvailable(int heatNode, int position)
{
    const int node = ValueAt(gTask.HeatNodes.Node, heatNode);
    const int stream = std::abs(gTask.Nodes.Streams.At(node, position));
    bool failed = false;
    GetNodeTerminalEnthalpy(heatNode, stream, position, false, failed);
    return !failed;
}

bool FormationHeatAvailable(int stream, int component)
{
    bool failed = false;
    GetFormationHeat(stream, component, failed, true);
    return !failed;
}

bool ReactionHeatAvailable(int reactionNode, int position)
{
    bool failed = false;
    GetReactionHeat(reactionNode, position, failed);
    return !failed;
}

int BuildElementMatrixCode()
{
    return static_cast<int>(BuildElementMatrix());
}

int EnsureFormationHeatsCode()
{
    return static_cast<int>(EnsureFormationHeats(0));
}

std::function<void(int check)>& taskCheckProbe()
{
    static std::function<void(int)> probe;
    return probe;
}

}  // namespace voran
