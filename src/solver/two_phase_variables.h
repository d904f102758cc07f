#pragma once
// The generated two-phase state variables of a run: for every distinct
// combination of temperature, pressure and wetness variables at an
// "H2O(T,P)" terminal of a balanced heat node or exchanger, or in a property
// call of a user equation, below the critical point, one variable of the wetness list (behind its count) that
// holds the specific entropy of the state, named "[X<" X ">]". The
// generated equations tie it to its temperature, pressure and wetness.

#include <QString>
#include <QStringList>

namespace voran {

// Collects the state variables of the heat nodes and the exchangers (with
// HeatBalance on) and of the used model equations' property calls into
// gTask; GeneratedWetnessCount becomes their number.
void AddTwoPhaseStateVariables();

// Adds the state variable of one terminal: nothing (index 0) for a method
// other than H2O(T,P), without a wetness variable, or for a combination
// already in `registered`; otherwise the key "T&P&X" is registered, the
// variable is appended with the start value max(1000, s(T, P, X)) and its
// index and value are returned.
void AddTwoPhaseWetnessVariable(int model, int tVariable, int pVariable, int xVariable, QStringList& registered,
                                double T, double P, double X, double& value, int& index);

}  // namespace voran
