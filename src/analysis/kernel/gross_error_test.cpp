#include "analysis/kernel/gross_error_test.h"

#include "solver/kernel/quality_measure.h"

#include <algorithm>
#include <cmath>

namespace voran::engine {

namespace {

bool withinZero(double x, double epsA) { return std::fabs(x) < std::fabs(epsA); }

double usableVariance(double adjustmentVariance, double epsA)
{
    return withinZero(adjustmentVariance, epsA) ? std::fabs(epsA) : adjustmentVariance;
}

}  // namespace

double normalizedAdjustment(double measured, double reconciled, double adjustmentVariance, double epsA)
{
    return (measured - reconciled) / std::sqrt(usableVariance(adjustmentVariance, epsA));
}

double grossErrorScale(double measuredVariance, double adjustmentVariance, double epsA)
{
    return measuredVariance / std::sqrt(usableVariance(adjustmentVariance, epsA)) / kToleranceWidth;
}

Detectability detectability(double measuredVariance, double adjustmentVariance, double epsA)
{
    const double left = measuredVariance - adjustmentVariance;
    if (left < 0 || measuredVariance <= 0 || withinZero(measuredVariance, epsA))
        return {};
    return {true, 1.0 - std::sqrt(left / measuredVariance)};
}

GrossErrorFinding testGrossError(const AdjustmentData& data, const GrossErrorContext& context)
{
    const double epsA = context.epsA;
    // Not adjusted by any redundancy: nothing to judge (the division would
    // blow up rounding noise of the adjustment).
    if (data.adjustmentVariance <= std::fabs(epsA))
        return {};
    const double b = normalizedAdjustment(data.measured, data.reconciled, data.adjustmentVariance, epsA);
    if (!(std::fabs(b) > 1.0))
        return {};
    const Detectability d = detectability(data.measuredVariance, data.adjustmentVariance, epsA);
    if (!d.defined || d.value < context.level)
        return {};

    const double k = grossErrorScale(data.measuredVariance, data.adjustmentVariance, epsA);
    const double reconciled = withinZero(data.reconciled, epsA) ? std::fabs(epsA) : data.reconciled;
    GrossErrorFinding f;
    f.suspect = true;
    f.r = -kToleranceWidth * b;
    f.s = grossErrorSizeEstimate(context.sumSquares, context.redundancy, k);
    f.p = std::min(f.s / reconciled * 100.0, kLargestSizePercent);
    return f;
}

}  // namespace voran::engine
