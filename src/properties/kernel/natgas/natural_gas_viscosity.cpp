#include "properties/kernel/natgas/natural_gas_viscosity.h"

#include <cmath>

namespace voran {

namespace {

constexpr double kRankinePerKelvin = 1.8;

}  // namespace

bool NaturalGasViscosityFromDensity(double M, double T, double density, double& mu)
{
    mu = 0;
    if (!(T > 0) || !(M > 0) || !(density >= 0))
        return false;
    // The correlation was fitted in degrees Rankine; with T in K it would
    // give methane at 300 K some 40 % too low a viscosity.
    const double TR = T * kRankinePerKelvin;
    const double K = (16.7175 + 0.0419188 * M) * std::pow(TR, 1.40256) / (212.209 + 18.1349 * M + TR);
    const double X = 2.12574 + 2063.71 / TR + 0.0011926 * M;
    const double Y = 1.09809 + 0.0392851 * X;
    const double value = K * std::exp(X * std::pow(density / 1000.0, Y)) * 1e-7;
    if (!std::isfinite(value) || value <= 0)
        return false;
    mu = value;
    return true;
}

}  // namespace voran
