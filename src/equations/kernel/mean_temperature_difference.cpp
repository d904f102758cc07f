#include "equations/kernel/mean_temperature_difference.h"

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

double Clamp(double f)
{
    if (!std::isfinite(f))
        return 1;
    return std::clamp(f, 0.75, 1.0);
}

}  // namespace

double GetLogMeanDifference(double a, double b)
{
    if (std::fabs(a - b) < 1 || a < 0.1 || b < 0.1)
        return (a + b) / 2;
    return (a - b) / std::log(a / b);
}

double GetArithmeticMean(double a, double b)
{
    return (a + b) / 2;
}

double GetApproximateLmtdCorrectionFactor(double T1, double T2, double t1, double t2, int passes, bool& accepted)
{
    accepted = false;
    if (t2 - t1 == 0 || T1 - t1 == 0)
        return 1;
    const double R = (T1 - T2) / (t2 - t1);
    if (!(R >= 1) || (passes == 1 && R > 4.7) || (passes >= 2 && R > 10) || passes < 1)
        return 1;
    const double b = (T2 - t2) / (T1 - t1);
    static const double kSlope[] = {0, 1.208, 0.237, 0.1202, 0.0661, 0.0429};
    static const double kOffset[] = {0, 0.8037, 0.961, 0.9835, 0.991, 0.994};
    const double F = passes <= 5 ? kSlope[passes] * b + kOffset[passes] : 1.1;
    accepted = F >= 0.75 && F <= 1;
    return Clamp(F);
}

// The exact relation of one shell pass (two or more tube passes), applied to
// the effectiveness P1 of each of N shells in series (Bowman): Z takes the
// N-th root, and R = 1 inverts P = N P1 / (N P1 - P1 + 1). The straight-line
// approximation is not used; it strays far from the exact value.
double GetLmtdCorrectionFactor(double T1, double T2, double t1, double t2, int passes)
{
    if (passes <= 0 || std::fabs(T1 - T2) < 0.001 || std::fabs(t1 - t2) < 0.001 || T1 - t1 == 0)
        return 1;
    const double R = (T1 - T2) / (t2 - t1);
    const double P = (t2 - t1) / (T1 - t1);
    const double S = std::sqrt(R * R + 1);
    const double N = passes;
    double P1 = P;
    if (passes >= 2) {
        if (R == 1) {
            P1 = P / (N - N * P + P);
        } else {
            const double base = (1 - R * P) / (1 - P);
            if (!(base > 0))
                return 1;
            const double Z = std::pow(base, 1 / N);
            if (R - Z == 0)
                return 1;
            P1 = (1 - Z) / (R - Z);
        }
    }
    double A = 0;
    if (R == 1) {
        A = S * P1 / (1 - P1);
    } else {
        const double q = (1 - P1) / (1 - R * P1);
        if (!(q > 0))
            return 1;
        A = S / (R - 1) * std::log(q);
    }
    const double B = (2 - P1 - R * P1 + P1 * S) / (2 - P1 - R * P1 - P1 * S);
    if (!(B > 0) || !std::isfinite(B) || std::log(B) == 0)
        return 1;
    return Clamp(A / std::log(B));
}

}  // namespace voran
