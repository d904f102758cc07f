#include "solver/kernel/pipe_friction.h"

#include <algorithm>
#include <cmath>

namespace voran::engine {

namespace {

// Limits and constants of the correlation.
constexpr double kLaminarLimit = 2000.0;
constexpr double kBlasiusLowest = 3080.0;
constexpr double kTransitionWidth = 1080.0;
constexpr double kBlasiusLimit = 66964.0;
constexpr double kTransitionStart = 0.032;
constexpr double kColebrookStart = 7.2;
constexpr double kColebrookFactor = 1.855667;
constexpr double kColebrookExponent = 0.965;
constexpr double kColebrookTolerance = 1e-7;
// The explicit form settles in a handful of steps; a NaN never does.
constexpr int kColebrookIterations = 50;

bool allFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

bool reynoldsNumber(double D, double rho, double v, double mu, double& re)
{
    re = 0.0;
    if (!(mu > 0.0))
        return false;
    const double r = D * rho * std::abs(v) / mu;
    if (!std::isfinite(r))
        return false;
    re = r;
    return true;
}

bool frictionFactor(double re, double D, double eps, double zeroTolerance, double& lambda)
{
    lambda = 0.0;
    if (!allFinite({re, D, eps}) || !(D > 0.0))
        return false;
    if (re <= zeroTolerance)
        re += 1e-8;
    if (re <= kLaminarLimit) {
        lambda = 64.0 / re;
        return std::isfinite(lambda);
    }
    const double k = eps / (3.7 * D);
    if (re <= kBlasiusLimit) {
        double blasius = 0.3164 / std::pow(std::max(re, kBlasiusLowest), 0.25);
        if (eps > 0.0)
            blasius = std::pow(-2.0 * std::log10(k + std::pow(10.0, -1.0 / (2.0 * std::sqrt(blasius)))), -2.0);
        lambda = re < kBlasiusLowest
                     ? kTransitionStart + (blasius - kTransitionStart) * (re - kLaminarLimit) / kTransitionWidth
                     : blasius;
        return std::isfinite(lambda);
    }
    double x = kColebrookStart;
    for (int i = 0; i < kColebrookIterations; ++i) {
        const double next = -2.0 * std::log10(k + kColebrookFactor * std::pow(x / re, kColebrookExponent));
        if (!std::isfinite(next) || next == 0.0)
            return false;
        const bool settled = std::abs(x / next - 1.0) < kColebrookTolerance;
        x = next;
        if (settled) {
            lambda = 1.0 / (x * x);
            return true;
        }
    }
    return false;
}

bool pipeFrictionFactor(double D, double eps, double rho, double v, double mu, double zeroTolerance,
                        double& lambda)
{
    lambda = 0.0;
    double re = 0.0;
    if (!reynoldsNumber(D, rho, v, mu, re))
        return false;
    const double used = eps > 0.0 ? std::min(eps, D / 2.0) : 0.0;
    return frictionFactor(re, D, used, zeroTolerance, lambda);
}

double pipeContentMass(double rho, double D, double L) { return kPi * D * D / 4.0 * L * rho; }

bool pipeFrictionDrop(const PipeFlow& in, double zeroTolerance, PipeFriction& out)
{
    out = PipeFriction{};
    if (!allFinite({in.lengthM, in.diameterM, in.roughnessM, in.densityKgM3, in.viscosityPaS, in.volumeFlowM3S}))
        return false;
    if (!(in.diameterM > 0.0) || !(in.densityKgM3 > 0.0) || !(in.viscosityPaS > 0.0) || in.lengthM < 0.0)
        return false;
    const double D = in.diameterM;
    const double rho = in.densityKgM3;
    const double v = 4.0 * in.volumeFlowM3S / kPi / (D * D);
    PipeFriction r;
    r.velocityMS = v;
    if (!pipeFrictionFactor(D, in.roughnessM, rho, v, in.viscosityPaS, zeroTolerance, r.frictionFactor) ||
        !reynoldsNumber(D, rho, v, in.viscosityPaS, r.reynolds))
        return false;
    r.contentMassKg = pipeContentMass(rho, D, in.lengthM);
    const double sign = double((in.volumeFlowM3S > 0) - (in.volumeFlowM3S < 0));
    r.dropPa = sign * r.frictionFactor * in.lengthM / D / 2.0 * rho * v * v;
    if (!std::isfinite(r.dropPa))
        return false;
    out = r;
    return true;
}

}  // namespace voran::engine
