#pragma once
// How many atoms of each chemical element a mole of each task component holds.

#include "core/task/table.h"

#include <QList>
#include <QString>

namespace voran {

struct ElementMatrix {
    int ElementCount = 0;            // 0 = not built
    QList<int> ElementIds;           // per element 0..ElementCount
    QList<QString> Symbols;
    QList<double> AtomicWeights;
    Table2D<double> Atoms;           // [element, component]
    Table2D<double> MassFractions;   // [element, component]
    Table2D<int> FractionVariables;  // [element, component]: auxiliary variable, 0 none

    bool operator==(const ElementMatrix&) const = default;
};

// The task's matrix and the work matrix for the members of one mixture.
extern ElementMatrix gElements;
extern ElementMatrix gElementsMixture;

// Sizes the per-element arrays to 0..elements and the three tables to
// (0..elements, 0..components), keeping contents.
void ResizeReactionArrays(int components, int elements, ElementMatrix& matrix);

}  // namespace voran
