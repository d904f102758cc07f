#include "solver/results/run_statistics.h"

#include "core/task/task.h"
#include "solver/equation_system.h"
#include "solver/results/result_status.h"

namespace voran {

double GetRunStatistic(int n)
{
    const EquationSystem& s = gSolver;
    int quality = 0;
    int reserved = 0;
    switch (n) {
    case 1:
        return GetQmin();
    case 2:
        return s.QminCritical;
    case 3:
        return s.Iteration;
    case 4:
        return GetResultStatus(quality, reserved);
    case 5:  // unmeasured variables less the equations left after elimination
        return s.UnmeasuredCount - s.ReducedEquationCount;
    case 6:
        return s.Redundancy;
    case 7:  // unmeasured variables that no measurement determines
        return s.UnmeasuredCount - s.ObservableCount;
    case 8:
        return gTask.Variant.Id;
    case 9:
        return s.SumSquares;
    case 10:
        return s.ReducedEquationCount + s.Redundancy;
    default:
        return 0;
    }
}

}  // namespace voran
