#include "solver/kernel/mean_temperature_difference.h"

#include <algorithm>
#include <cmath>

namespace voran::engine {

namespace {

constexpr double kLowestFactor = 0.75;

double clampFactor(double f)
{
    if (!std::isfinite(f))
        return 1.0;
    return std::clamp(f, kLowestFactor, 1.0);
}

// Factor of one shell (two or more tube passes) at its effectiveness P1.
double oneShellFactor(double R, double P1)
{
    const double S = std::sqrt(R * R + 1.0);
    double A = 0.0;
    if (R == 1.0) {
        A = S * P1 / (1.0 - P1);
    } else {
        const double ratio = (1.0 - P1) / (1.0 - R * P1);
        if (!(ratio > 0.0))
            return 1.0;
        A = S / (R - 1.0) * std::log(ratio);
    }
    const double B = (2.0 - P1 - R * P1 + P1 * S) / (2.0 - P1 - R * P1 - P1 * S);
    if (!(B > 0.0) || std::log(B) == 0.0)
        return 1.0;
    return A / std::log(B);
}

}  // namespace

double GetLogMeanDifference(double a, double b)
{
    if (std::fabs(a - b) < 1.0 || a < 0.1 || b < 0.1)
        return GetArithmeticMean(a, b);
    return (a - b) / std::log(a / b);
}

double GetArithmeticMean(double a, double b) { return (a + b) / 2.0; }

double GetLmtdCorrectionFactor(double T1, double T2, double t1, double t2, int passes)
{
    if (passes <= 0)
        return 1.0;
    if (std::fabs(T1 - T2) < 0.001 || std::fabs(t1 - t2) < 0.001 || T1 == t1)
        return 1.0;
    const double R = (T1 - T2) / (t2 - t1);
    const double P = (t2 - t1) / (T1 - t1);
    const double N = passes;
    double P1 = P;
    if (passes >= 2) {
        if (R == 1.0) {
            P1 = P / (N - N * P + P);
        } else {
            const double base = (1.0 - R * P) / (1.0 - P);
            if (!(base > 0.0))
                return 1.0;
            const double Z = std::pow(base, 1.0 / N);
            if (R - Z == 0.0)
                return 1.0;
            P1 = (1.0 - Z) / (R - Z);
        }
    }
    return clampFactor(oneShellFactor(R, P1));
}

double GetApproximateLmtdCorrectionFactor(double T1, double T2, double t1, double t2, int passes, bool& accepted)
{
    accepted = false;
    double F = 1.0;
    if (t2 == t1 || T1 == t1)
        return F;
    const double R = (T1 - T2) / (t2 - t1);
    const double limit = passes == 1 ? 4.7 : 10.0;
    if (R < 1.0 || R > limit || passes < 1)
        return F;
    const double b = (T2 - t2) / (T1 - t1);
    switch (passes) {
    case 1: F = 1.208 * b + 0.8037; break;
    case 2: F = 0.237 * b + 0.961; break;
    case 3: F = 0.1202 * b + 0.9835; break;
    case 4: F = 0.0661 * b + 0.991; break;
    case 5: F = 0.0429 * b + 0.994; break;
    default: F = 1.1; break;
    }
    accepted = F >= kLowestFactor && F <= 1.0;
    return clampFactor(F);
}

}  // namespace voran::engine
