#pragma once
// Factor and offset that turn a component concentration of a stream from its
// composition basis (its master's ConcBasis) into the task's basis:
// c(task) = factor x c(stream) + offset. measured and taskUnits as for the
// flow factors. Each routine returns false when they cannot be computed;
// they are then 1 and 0 (detail code, if any, in gCalcError.ErrorCode).

#include "properties/kernel/basis/basis_factors.h"

namespace voran {

bool GetComponentBasisFactors(int stream, int component, BasisFactors& out, bool measured, bool taskUnits);
// Into the mass fractions of a mass-balanced task.
bool GetMassBasisFactors(int stream, int component, bool measured, bool taskUnits, BasisFactors& out);
// Into the mole fractions of a mole-balanced task.
bool GetMolarBasisFactors(int stream, int component, bool measured, bool taskUnits, BasisFactors& out);

// Mean molar mass of the dry part of a humid gas: the composition without
// its water (the given component, else "Water", else "Steam").
bool GetDryGasMolarMass(int stream, double T, double P, bool measured, bool taskUnits, int& water,
                        double& dryMolarMass);

}  // namespace voran
