#pragma once
// A failure of the numeric kernel inside one stage of the solve, reported as
// the stage's run-time error.

#include "solver/kernel/kernel_status.h"

#include <QString>

namespace voran {

// Reports the failure with the stage's name (ShowRuntimeError) and returns
// the negated error number the stage gives back.
int ReportStageError(const QString& stage, engine::KernelStatus status);

}  // namespace voran
