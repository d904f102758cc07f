#pragma once
// Flows given in any unit turned into a stream's own basis and unit: the
// import of measured values and the stream editor's change of flow basis.

#include <QString>

namespace voran {

// A value in `unit` (any amount kind, any time) as the stream's value in its
// task unit: through the factor between the unit's amount kind and the
// stream's flow basis, the base unit of that kind and the stream's basis
// unit; a volume given for a mass or molar stream goes through the stream's
// density. The missing-value marker passes unchanged. Fails when the factor
// cannot be computed or a unit has no factor; out is then the value given.
bool ConvertStreamFlowValue(int stream, const QString& unit, double value, bool measured, bool taskUnits,
                            double& out);

// A flow of the stream from one unit into another of any amount kind, through
// the stream's density and mean molar mass at its state. Values are read
// measured unless the task holds a solution, when `measured` decides. False
// when the amount kinds cannot be converted (a density or molar mass
// missing, a unit of no amount); `out` is then the value given.
bool ConvertStreamFlowBasis(int stream, const QString& sourceUnit, const QString& targetUnit, double value,
                            double& out, bool measured);

}  // namespace voran
