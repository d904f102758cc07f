#pragma once
// PSEN of the equation language: the sensitivity of one item to another in
// the last solution, read from the parametric sensitivity table.

#include <QStringList>

namespace voran {

// parts: kind, item and sub-item of the parameter, then of the measured
// item. 0 with err set when the last run gives no sensitivity; 0 also when
// the measured item is not in the table.
double ComputeParametricSensitivity(const QStringList& parts, int& err);

}  // namespace voran
