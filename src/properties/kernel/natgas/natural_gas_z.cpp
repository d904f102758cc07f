#include "properties/kernel/natgas/natural_gas_z.h"

#include <cmath>

namespace voran {

namespace {

constexpr int kMaxSearchSteps = 300;
constexpr double kFirstStep = 0.02;
constexpr double kSmallestStep = 1e-7;
constexpr double kResidualTolerance = 1e-7;

// 0.06125 Pr t exp(-1.2 (1 - t)^2): Z times y on the Hall-Yarborough
// (1973) relation between Z and the reduced density.
double zTimesDensity(double Tr, double Pr)
{
    const double t = 1.0 / Tr;
    return 0.06125 * Pr * t * std::exp(-1.2 * (1.0 - t) * (1.0 - t));
}

double residual(double Tr, double a, double y, double& Z)
{
    Z = NaturalGasZFunction(Tr, y);
    return Z - a / y;
}

}  // namespace

double EstimateNaturalGasZ(double Tr, double Pr, bool& valid)
{
    valid = Pr > 0 && Pr <= 8 && Tr > 1.35 && Tr <= 3;
    if (!valid)
        return 0;
    const double T2 = Tr * Tr, T3 = T2 * Tr, T4 = T3 * Tr;
    const double N = 0.997265 + 0.120108 * std::exp(-1.51296 * Tr) +
                     (0.213813 * Tr - 0.330498 + 0.082281499 * T2 - 0.0317047 * T3) * Pr +
                     (5.79784 - 11.53563693 * Tr + 8.3475 * T2 - 2.603 * T3 + 0.295672578 * T4) *
                         std::pow(Pr, 0.428138);
    const double D = 1.0 + (7.287 - 13.06 * Tr + 8.83248 * T2 - 2.581 * T3 + 0.274914 * T4) * Pr +
                     (1.527 * Tr - 0.899 - 0.980396 * T2 + 0.278 * T3 - 0.02922038 * T4) * Pr * Pr;
    return D == 0 ? 1.0 : N / D;
}

double NaturalGasZFunction(double Tr, double y)
{
    const double t = 1.0 / Tr;
    const double t2 = t * t;
    const double hardSpheres = (1.0 + y + y * y - y * y * y) / std::pow(1.0 - y, 3);
    const double attraction = (14.54 * t - 8.23 * t2 + 3.39 * std::pow(t, 3.5)) * y;
    const double repulsion = (90.7 * t - 242.2 * t2 + 42.4 * t2 * t) * std::pow(y, 1.18 + 2.82 * t);
    const double d1 = y - 0.421;
    const double nearCritical =
        y * std::exp(-171.8 * std::pow(Tr, 13) * d1 * d1) / (1.87 + 0.001 * std::pow(Tr, 63));
    const double d2 = y - 0.374;
    const double dense = 3525.0 * (1.0 - std::exp(-219.0 / std::pow(Tr, 63))) * std::pow(y, 10) *
                         std::exp(-69279.0 * d2 * d2 * d2 * d2);
    return hardSpheres - attraction + repulsion + nearCritical - dense;
}

double NaturalGasSearchStart(double Tr)
{
    if (Tr < 1.0)
        return 0.55;
    if (Tr < 1.1)
        return 0.5;
    if (Tr < 1.4)
        return 0.4;
    if (Tr < 1.8)
        return 0.3;
    if (Tr < 2.6)
        return 0.2;
    if (Tr < 3.0)
        return 0.15;
    return 0;
}

NaturalGasZSolution SearchNaturalGasZ(double Tr, double Pr)
{
    NaturalGasZSolution s;
    if (!(Tr > 0) || !(Pr > 0) || !std::isfinite(Tr) || !std::isfinite(Pr))
        return s;
    bool valid = false;
    s.Z = EstimateNaturalGasZ(Tr, Pr, valid);
    s.explicitEstimate = valid;
    if (!valid) {
        double y = NaturalGasSearchStart(Tr);
        if (y <= 0) {
            s.Z = 0;
            return s;  // out of range
        }
        const double a = zTimesDensity(Tr, Pr);
        double e = kFirstStep;
        double c = 1e-6;
        double Z = 0;
        while (std::fabs(c) >= kResidualTolerance) {
            for (int k = 0; k < kMaxSearchSteps; ++k) {
                y -= e;
                if (y <= 0)
                    break;
                c = residual(Tr, a, y, Z);
                ++s.steps;
                if (c <= 0 || std::fabs(c) < kResidualTolerance)
                    break;
            }
            if (e <= kSmallestStep) {
                Z -= c / 2;
                break;
            }
            y += e;
            e /= 10;
        }
        s.Z = Z;
        if (s.steps > kMaxSearchSteps) {
            s.status = NaturalGasZStatus::TooManySteps;
            return s;
        }
        // A root lies inside the last step only when the residual changes
        // sign across it; a search that never found c <= 0 (or that started
        // below the root) has no Z to offer.
        bool converged = std::fabs(c) < kResidualTolerance;
        if (!converged && c <= 0 && y > 0) {
            double zAbove = 0;
            converged = residual(Tr, a, y + e, zAbove) > 0;
        }
        if (!converged || !std::isfinite(Z)) {
            s.status = NaturalGasZStatus::NotConverged;
            return s;
        }
    }
    if (Tr * s.Z > 0) {
        s.reducedDensity = 0.27 * Pr / (Tr * s.Z);
        s.status = NaturalGasZStatus::Ok;
    } else {
        s.status = valid ? NaturalGasZStatus::OutOfRange : NaturalGasZStatus::NotConverged;
    }
    return s;
}

double SolveNaturalGasZ(double Tr, double Pr, double& Z, int& status)
{
    const NaturalGasZSolution s = SearchNaturalGasZ(Tr, Pr);
    Z = s.Z;
    status = s.status == NaturalGasZStatus::Ok ? 0 : -1;
    return s.status == NaturalGasZStatus::Ok ? s.reducedDensity : 0;
}

}  // namespace voran
