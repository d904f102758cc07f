#pragma once
// The services of other parts of the program that the task check and the
// property-model checks call, in one place. A service whose part is not built
// yet answers as a failure and names itself in the run log as not available
// (ReportNotYetAvailable); its body here becomes the call of the real service
// once that is built, and nothing else in the checks changes.

#include <QString>

#include <functional>

namespace voran {

// The reason an equation text is refused: the decimal-comma warning (language
// text 239 when the text holds a ","), else the verdict of the syntax check
// (CheckEquationSyntax); empty when the text passes.
QString EquationTextReason(const QString& code);

// True when an auxiliary-table token ("[" marker table ID "<" ... ">]") of a
// pre-processing function evaluates without an error (converted inputs, kept
// in internal units, measured values).
bool TableTokenEvaluates(const QString& tokenText);

// True when the stored code of a user function evaluates without an error
// (measured values, not kept in internal units).
bool FunctionCodeEvaluates(const QString& code);

// The factor between a stream's flow basis and the task's balance basis, and
// the basis factors of one component of it, can be computed.
bool StreamFlowFactorAvailable(int stream);
bool ComponentBasisFactorsAvailable(int stream, int component);
// The pipe pressure drop of a hydraulic stream can be computed.
bool PipePressureDropAvailable(int stream);
// The densities (and phases) at the two pipe ends of a hydraulic stream.
bool PipeEndPropertiesAvailable(int stream);
// The density of a stream at its terminal of a heat node.
bool TerminalDensityAvailable(int stream, int heatNode);
// The enthalpy of the stream at position k of a heat node's node.
bool NodeTerminalEnthalpyAvailable(int heatNode, int position);
// The heat of formation of a component, the heat of a reaction.
bool FormationHeatAvailable(int component);
bool ReactionHeatAvailable(int reaction);
// The element matrix of the task's components: 0 when it can be built, 1
// when the components database is missing, another code otherwise.
int BuildElementMatrixCode();
// The heats of formation of all components: codes as BuildElementMatrixCode.
int EnsureFormationHeatsCode();

// For tests: called with the number of each check of IsTaskOK before it runs,
// so that a test can make a check fail with an exception.
std::function<void(int check)>& taskCheckProbe();

}  // namespace voran
