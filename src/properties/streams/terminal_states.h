#pragma once
// The state of a stream where an energy balance meets it: at a heat node
// (the node's stream position k) or at an exchanger terminal ("HI", "HO",
// "CI", "CO"), with the generated two-phase entropy variable of an H2O(T,P)
// terminal, and the factors that turn the stream's mass flow into moles or
// volume there.

#include <QString>

namespace voran {

struct TerminalState {
    int code = 0;               // enthalpy method
    double T = 0, P = 0, X = 0;
    int wetnessVariable = 0;
    int generatedVariable = 0;  // "[X<n>]" of the wetness list, 0 none
    bool entropyFailed = false;  // the generated variable's entropy could not be computed
};

TerminalState GetNodeTerminalState(int heatNode, int k, bool measured);
// False, with nothing read, for a terminal text other than HI, HO, CI, CO;
// the text is trimmed and upper-cased in place.
bool GetExchangerTerminalState(int exchanger, QString& terminal, bool measured, TerminalState& state);

// As the state, with the value of the generated variable in `value` (-1
// when there is none). A generated variable without a value gets the
// two-phase entropy of the state. When that fails, nothing is stored, value
// is -1 and the state says entropyFailed, with the detail code in
// gCalcError.ErrorCode: the terminal has no enthalpy then, never one from a
// made-up entropy.
TerminalState GetNodeTerminalWetness(int heatNode, int k, bool measured, double& value);
bool GetExchangerTerminalWetness(int exchanger, QString& terminal, bool measured, TerminalState& state,
                                 double& value);

struct StreamBasisFactors {
    double molarMass = 1.0;  // molar task: the stream's mean molar mass
    double density = 1.0;    // volume task: the stream's density
    bool failed = false;
};

StreamBasisFactors GetNodeStreamBasisFactors(int heatNode, int stream, int k);
StreamBasisFactors GetExchangerStreamBasisFactors(int exchanger, const QString& terminal);

}  // namespace voran
