#pragma once
// Result statuses of the variables of an eliminated system and the
// adjoining of one step's adjustments and changes to the current values.
//   MC measured, enters a redundancy equation: adjusted
//   MN measured, enters none: keeps its measured value
//   NO unmeasured, observable: computed
//   NN unmeasured, not observable: keeps its value

#include "solver/kernel/elimination.h"
#include "solver/kernel/reconciliation.h"

#include <vector>

namespace voran::engine {

enum class ResultStatus : unsigned char { MC, MN, NO, NN };

// The two-letter text of a status ("MC", "MN", "NO", "NN").
inline const char* resultStatusText(ResultStatus status)
{
    switch (status) {
    case ResultStatus::MC:
        return "MC";
    case ResultStatus::MN:
        return "MN";
    case ResultStatus::NO:
        return "NO";
    case ResultStatus::NN:
        return "NN";
    }
    return "";
}

// Asked for every variable in every iteration, so written here in full.
inline ResultStatus measuredStatus(const EliminatedSystem& system, int xSerial)
{
    if (system.redundancy > 0 && system.xPosition[static_cast<std::size_t>(xSerial)] < system.redundantColumnCount())
        return ResultStatus::MC;
    return ResultStatus::MN;
}

inline ResultStatus unmeasuredStatus(const EliminatedSystem& system, int ySerial)
{
    return system.yPosition[static_cast<std::size_t>(ySerial)] < system.observableCount ? ResultStatus::NO
                                                                                        : ResultStatus::NN;
}

// Current values of the X and Y variables by serial number.
struct SolverValues {
    std::vector<double> measured;    // measured value of each X variable
    std::vector<double> tolerance;   // 95 % half-width of each X variable
    std::vector<double> calculatedX; // current reconciled value of each X variable
    std::vector<double> calculatedY; // current value of each Y variable
    std::vector<ResultStatus> statusX, statusY;
};

// Adds the step to the values and sets the statuses: MC values move by their
// adjustment, MN values return to their measured value, NO values move by
// their change, NN values stay. Returns the sum of the squared normalized
// adjustments (calculated - measured) / tolerance * 1.96 of the MC variables.
double adjoinStep(const EliminatedSystem& system, const ReconciliationStep& step, const UnmeasuredStep& changes,
                  SolverValues& values);

// Standard deviations of the results by serial number: MC the root of the
// variance left after the adjustment (0 when not positive), MN the tolerance,
// NO the root of the computed variance (0 when not positive), NN -1.
struct ResultErrors {
    std::vector<double> x, y;
};
void computeResultErrors(const EliminatedSystem& system, const std::vector<double>& variance,
                         const ResultVariances& variances, const SolverValues& values, ResultErrors& out);

}  // namespace voran::engine
