#pragma once
// Builds the element matrix of the task's components (gElements) from the
// chemical components database and the task's own composition data.

namespace voran {

// Outcome of BuildElementMatrix.
enum class ElementMatrixCode : int {
    Ok = 0,               // built, or built already
    DatabaseMissing = 1,  // the components database file is missing
    MolarMassMissing = 2, // a component's molar mass could not be found
};

// Builds gElements when its ElementCount is 0; a built matrix is kept and
// returned at once. Anything but Ok leaves ElementCount 0.
ElementMatrixCode BuildElementMatrix();

}  // namespace voran
