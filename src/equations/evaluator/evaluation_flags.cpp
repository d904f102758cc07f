/*
 * Holds the shared evaluation flags; their starting values match the EvaluationOptions defaults.
 */
#include "equations/evaluator/evaluation_flags.h"

namespace voran {

bool gEvalConvertInputs = false;
bool gEvalKeepInternal = true;
bool gEvalMeasured = false;
QString gUdeName;

}  // namespace voran
