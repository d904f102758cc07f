#pragma once
// The services of other parts of the program that the task check and the
// property-model checks call, in one place, so that the checks themselves
// read as the rules they apply. The property services are asked at the
// values the calculation will start from (the task in internal units).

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

// The state of a hydraulic stream at the two ends of its pipe: its property
// method, and at each end the density and the liquid fraction of a water
// state (0 for the other methods).
struct PipeEndProperties {
    int code = 0;
    double density1 = 0, density2 = 0;
    double phase1 = 0, phase2 = 0;
};
// False when the density or viscosity fails at either end.
bool GetPipeEndProperties(int stream, PipeEndProperties& ends);

// The density of a stream at its terminal of a heat node, and the density
// method that gives it: the stream's own property method, else the one that
// belongs to the terminal's enthalpy method. False when it cannot be computed.
bool GetTerminalDensity(int stream, int heatNode, double& density, int& model);

// The enthalpy of the stream at position k of a heat node's node.
bool NodeTerminalEnthalpyAvailable(int heatNode, int position);
// The heat of formation of a component in a stream; the heat of the reaction
// at position k of a reaction node's list.
bool FormationHeatAvailable(int stream, int component);
bool ReactionHeatAvailable(int reactionNode, int position);
// The element matrix of the task's components: 0 when it can be built, 1
// when the components database is missing, another code otherwise.
int BuildElementMatrixCode();
// The heats of formation of all components: codes as BuildElementMatrixCode.
int EnsureFormationHeatsCode();

// For tests: called with the number of each check of IsTaskOK before it runs,
// so that a test can make a check fail with an exception.
std::function<void(int check)>& taskCheckProbe();

}  // namespace voran
