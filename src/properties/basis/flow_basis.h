#pragma once
// Factors between a stream's own flow basis (FlowBasis: 0 mass, 1 mole,
// 2 volume, 3 normal volume, 4 count) and the task's BalanceBasis: a flow in
// the stream's basis times the factor is the flow in the task's basis.
// measured selects measured values and concentrations, else calculated
// ones; taskUnits says that the task's values are in its own units.
//
// Each routine returns false when the factor cannot be computed (the factor
// then 1, the detail code, if any, in gCalcError.ErrorCode). A factor the
// basis rules define as 1 (a heat stream, the task's own basis, a count task,
// a volume task with a normal-volume stream, ...) is a success.

#include "core/units/units.h"

namespace voran {

bool GetStreamConcentrationFactor(int stream, double& factor, bool measured, bool taskUnits);
// For a mass-balanced task: kg per unit of the stream's basis.
bool GetMassTaskFlowFactor(int stream, bool measured, bool taskUnits, double& factor);
// For a mole-balanced task: kmol per unit of the stream's basis.
bool GetMolarTaskFlowFactor(int stream, bool measured, bool taskUnits, double& factor);

}  // namespace voran
