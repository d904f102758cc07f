#include "equations/checks/check_services.h"

#include "core/appinfo/not_yet_available.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/util/text_utils.h"
#include "equations/evaluator/expression_evaluator.h"
#include "equations/language/equation_syntax.h"
#include "properties/basis/concentration_basis.h"
#include "properties/basis/flow_basis.h"
#include "properties/components/element_matrix_build.h"
#include "properties/components/formation_heats.h"
#include "properties/streams/calc_error_context.h"
#include "solver/equations/pipe_pressure_drop.h"

#include <cstdlib>

namespace voran {

namespace {

// Fails with one run-log line naming the service.
bool Unavailable(const char* service)
{
    ReportNotYetAvailable(QString::fromLatin1(service));
    return false;
}

bool IsHeatStream(int stream)
{
    return ValueAt(gTask.Energy, stream) == 1;
}

}  // namespace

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

bool PipeEndPropertiesAvailable(int)
{
    return Unavailable("The density and viscosity at pipe ends");
}

bool TerminalDensityAvailable(int, int)
{
    return Unavailable("The density of a stream at a heat-node terminal");
}

bool NodeTerminalEnthalpyAvailable(int heatNode, int position)
{
    const int node = ValueAt(gTask.HeatNodes.Node, heatNode);
    const int stream = std::abs(gTask.Nodes.Streams.At(node, position));
    if (IsHeatStream(stream))
        return true;  // a heat stream's value is its heat flow
    return Unavailable("The enthalpy of streams at heat-node terminals");
}

bool FormationHeatAvailable(int)
{
    return Unavailable("The heats of formation of components");
}

bool ReactionHeatAvailable(int)
{
    return Unavailable("The heats of reactions");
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
