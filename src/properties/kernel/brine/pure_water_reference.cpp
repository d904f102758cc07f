#include "properties/kernel/brine/pure_water_reference.h"

#include <cmath>

namespace voran {

namespace {

constexpr double kCelsiusZero = 273.15;

double Result(double value, bool inRange, bool& failed)
{
    failed = !inRange || !std::isfinite(value);
    return failed ? 0.0 : value;
}

}  // namespace

double GetPureWaterEnthalpy(double T, bool& failed)
{
    const double t = T - kCelsiusZero;
    const bool inRange = 5.0 <= t && t <= 200.0;
    return Result(141.355 + 4202.07 * t - 0.535 * t * t + 0.004 * t * t * t, inRange, failed);
}

double GetPureWaterEntropy(double T, bool& failed)
{
    const double t = T - kCelsiusZero;
    const bool inRange = 5.0 <= t && t <= 200.0;
    const double s = 0.1543 + 15.383 * t - 0.02996 * t * t + 8.193e-5 * t * t * t - 1.37e-7 * t * t * t * t;
    return Result(s, inRange, failed);
}

double GetPureWaterDensity(double T, bool& failed)
{
    const double t = T - kCelsiusZero;
    const bool inRange = T > 0.0 && t < 70.0;
    const double rho = 999.842594
                       + t * (0.06793952 + t * (-0.00909529 + t * (1.001685e-4 + t * (-1.120083e-6 + t * 6.536336e-9))));
    return Result(rho, inRange, failed);
}

double GetChlorinity(double S)
{
    return 1.00472 * S / 1.815068;
}

}  // namespace voran
