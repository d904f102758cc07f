#include "properties/streams/perturbation_step.h"

#include "core/util/util.h"

namespace voran {

double GetPerturbationStep(Kind kind, double& value, double divisor)
{
    double h = value / divisor;
    if (IsNearZero(h))
        h = 2.0 * ZeroTolerance() * double((h > 0) - (h < 0));
    // The sign first: most values are positive, and the kind is then not read.
    if (IsNegative(value) && kind != Kind::S && kind != Kind::V) {
        h = -h;
        value = 2.0 * h;
    }
    return h;
}

void GetTemperatureStepRange(double& T, double& low, double& high)
{
    const double h = GetPerturbationStep(Kind::T, T, 200.0);
    low = T - h;
    high = T + h;
}

}  // namespace voran
