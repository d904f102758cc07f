#pragma once
// The model equations of a run's generated variables, as equation texts in
// stored (index) form: for each generated auxiliary variable the link between
// the measured flow or concentration in the stream's own basis and the
// balance variable in the task's basis, and the equations that the
// descriptions of generated wetness variables hold. They are written behind
// the user equations with the name "UDE<" n ">", the description "virtual"
// and kind 1 (used) or 2 (not used); the run removes them afterwards.

#include <QList>
#include <QString>

namespace voran {

void AddGeneratedEquations();
// Empty when no conversion is defined for the bases or the molar masses
// cannot be found.
QString BuildFlowBasisEquation(int auxiliary, int stream);
QString BuildConcBasisEquation(int auxiliary, int stream, int component);
// Appends, behind all other equations of the list, one equation for every
// component whose element contents are partly given by auxiliary variables
// that are not fixed: those contents (percents) add up to 100 times the mass
// share that the other elements leave. They live for one pass of the model
// equation rows, which cuts the list back afterwards.
void AddElementSumEquations();
// The non-fixed auxiliary variables that give element contents of a
// component, with their elements; false when there is none.
bool GetReactionAuxiliaries(int component, QList<int>& variables, QList<int>& elements);
// The stream's start or end node is balanced.
bool IsStreamAtBalancedNode(int stream);

}  // namespace voran
