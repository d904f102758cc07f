#include "solver/kernel/quality_measure.h"

#include <boost/math/distributions/chi_squared.hpp>

#include <cmath>

namespace voran::engine {

namespace {

bool isGrossError(double qminValue, double epsA)
{
    // Not negative, or within the zero tolerance of 0.
    const double d = qminValue - 1.0;
    return d >= 0.0 || std::fabs(d) < std::fabs(epsA);
}

}  // namespace

double chiSquareCritical(int degrees)
{
    if (degrees < 1)
        return 0.0;
    boost::math::chi_squared_distribution<double> distribution(static_cast<double>(degrees));
    return boost::math::quantile(distribution, 0.95);
}

double qmin(double sumSquares, double critical, double epsA)
{
    // A critical value of 0 gives 0 also before the zero tolerance is set.
    if (!(critical > 0.0) || critical < std::fabs(epsA) || !std::isfinite(critical))
        return 0.0;
    return sumSquares / critical;
}

SolutionStatus solutionStatus(double qminValue, bool solved, double epsA)
{
    const bool gross = isGrossError(qminValue, epsA);
    if (gross && !solved)
        return {3, 0};
    if (gross)
        return {2, 64};
    if (solved)
        return {0, 192};
    return {1, 88};
}

int solutionStatusFlags(double qminValue, bool solved, double epsA)
{
    SolutionStatus s = solutionStatus(qminValue, solved, epsA);
    return s.statusClass == 1 ? 64 : s.quality;
}

double grossErrorSizeEstimate(double sumSquares, int redundancy, double factor)
{
    const double excess = sumSquares - redundancy;
    return excess > 0.0 ? std::sqrt(excess) * factor : 0.0;
}

}  // namespace voran::engine
