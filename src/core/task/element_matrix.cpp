#include "core/task/element_matrix.h"

namespace voran {

ElementMatrix gElements;
ElementMatrix gElementsMixture;

void ResizeReactionArrays(int components, int elements, ElementMatrix& matrix)
{
    ResizeKeep(matrix.ElementIds, elements);
    ResizeKeep(matrix.Symbols, elements);
    ResizeKeep(matrix.AtomicWeights, elements);
    matrix.Atoms.Resize(elements, components);
    matrix.MassFractions.Resize(elements, components);
    matrix.FractionVariables.Resize(elements, components);
}

}  // namespace voran
