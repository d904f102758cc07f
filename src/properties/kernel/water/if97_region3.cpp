#include "properties/kernel/water/if97_region3.h"

#include "properties/kernel/water/if97_constants.h"

#include <cmath>

namespace voran::if97 {
namespace {

struct Term {
    int i;
    int j;
    double n;
};

// IAPWS-IF97, Table 30: n1 (the ln(delta) term) and terms 2..40 of equation 28.
constexpr double kN1 = 0.10658070028513e1;
constexpr Term kHelmholtz[39] = {
    {0, 0, -0.15732845290239e2},  {0, 1, 0.20944396974307e2},   {0, 2, -0.76867707878716e1},
    {0, 7, 0.26185947787954e1},   {0, 10, -0.28080781148620e1}, {0, 12, 0.12053369696517e1},
    {0, 23, -0.84566812812502e-2}, {1, 2, -0.12654315477714e1},  {1, 6, -0.11524407806681e1},
    {1, 15, 0.88521043984318},    {1, 17, -0.64207765181607},   {2, 0, 0.38493460186671},
    {2, 2, -0.85214708824206},    {2, 6, 0.48972281541877e1},   {2, 7, -0.30502617256965e1},
    {2, 22, 0.39420536879154e-1}, {2, 26, 0.12558408424308},    {3, 0, -0.27999329698710},
    {3, 2, 0.13899799569460e1},   {3, 4, -0.20189915023570e1},  {3, 16, -0.82147637173963e-2},
    {3, 26, -0.47596035734923},   {4, 0, 0.43984074473500e-1},  {4, 2, -0.44476435428739},
    {4, 4, 0.90572070719733},     {4, 26, 0.70522450087967},    {5, 1, 0.10770512626332},
    {5, 3, -0.32913623258954},    {5, 26, -0.50871062041158},   {6, 0, -0.22175400873096e-1},
    {6, 2, 0.94260751665092e-1},  {6, 26, 0.16436278447961},    {7, 2, -0.13503372241348e-1},
    {8, 26, -0.14834345352472e-1}, {9, 2, 0.57922953628084e-3},  {9, 26, 0.32308904703711e-2},
    {10, 0, 0.80964802996215e-4}, {10, 1, -0.16557679795037e-3}, {11, 26, -0.44923899061815e-4},
};

struct HelmholtzDerivatives {
    double f = 0.0, fD = 0.0, fDD = 0.0, fT = 0.0, fTT = 0.0, fDT = 0.0;
};

HelmholtzDerivatives helmholtz(double delta, double tau)
{
    // The loops are unrolled whole: the table's exponents then index fixed
    // places, and the products and sums are the same, in the same order.
    double dPow[12];
    dPow[0] = 1.0;
#pragma GCC unroll 64
    for (int k = 1; k <= 11; ++k) dPow[k] = dPow[k - 1] * delta;
    double tPow[27];
    tPow[0] = 1.0;
#pragma GCC unroll 64
    for (int k = 1; k <= 26; ++k) tPow[k] = tPow[k - 1] * tau;

    HelmholtzDerivatives d;
    d.f = kN1 * std::log(delta);
    d.fD = kN1 / delta;
    d.fDD = -kN1 / (delta * delta);
#pragma GCC unroll 64
    for (const Term& t : kHelmholtz) {
        d.f += t.n * dPow[t.i] * tPow[t.j];
        if (t.i >= 1) d.fD += t.n * t.i * dPow[t.i - 1] * tPow[t.j];
        if (t.i >= 2) d.fDD += t.n * t.i * (t.i - 1) * dPow[t.i - 2] * tPow[t.j];
        if (t.j >= 1) d.fT += t.n * t.j * dPow[t.i] * tPow[t.j - 1];
        if (t.j >= 2) d.fTT += t.n * t.j * (t.j - 1) * dPow[t.i] * tPow[t.j - 2];
        if (t.i >= 1 && t.j >= 1) d.fDT += t.n * t.i * t.j * dPow[t.i - 1] * tPow[t.j - 1];
    }
    return d;
}

// Pressure [MPa] and its derivative by density at (rho, T).
void pressureAndSlope(double rho, double tK, double& pMPa, double& dpdrho)
{
    const double delta = rho / kCriticalDensity;
    const double tau = kCriticalTemperature / tK;
    const HelmholtzDerivatives d = helmholtz(delta, tau);
    const double rt = kGasConstant * tK / 1000.0;  // MPa m3/kg
    pMPa = rho * rt * delta * d.fD;
    dpdrho = rt * (2.0 * delta * d.fD + delta * delta * d.fDD);
}

constexpr int kMaxIterations = 100;
// Above every density of region 3 (p(800 kg/m3, T) exceeds 140 MPa there);
// beyond about 850 kg/m3 the equation turns over and must not be searched.
constexpr double kMaxDensity = 800.0;
// Near the critical point dp/drho is small and the pressure's rounding noise
// moves the density by more than 1e-13 of itself: the search stops at a
// density step below kTolerance or a pressure residual at rounding level.
constexpr double kTolerance = 1e-12;
constexpr double kPressureResidual = 1e-14;

// Newton's method from one side of a branch where p(rho) is monotonic and of
// one curvature: from above on the liquid branch (convex), from below on the
// vapour branch (concave). The iterates then approach the outermost root
// without crossing it.
SteamStatus newtonOnBranch(double pMPa, double tK, double rhoStart, double& rho)
{
    rho = rhoStart;
    for (int k = 0; k < kMaxIterations; ++k) {
        double p = 0.0, slope = 0.0;
        pressureAndSlope(rho, tK, p, slope);
        if (!(slope > 0.0)) return SteamStatus::NoConvergence;
        if (std::fabs(p - pMPa) <= kPressureResidual * pMPa) return SteamStatus::Ok;
        const double step = (p - pMPa) / slope;
        rho -= step;
        if (!(rho > 0.0) || !std::isfinite(rho)) return SteamStatus::NoConvergence;
        if (std::fabs(step) <= kTolerance * rho) return SteamStatus::Ok;
    }
    return SteamStatus::NoConvergence;
}

// Above the critical temperature p(rho) rises monotonically: Newton's method
// kept inside a shrinking bracket, with bisection where a step leaves it.
SteamStatus bracketedNewton(double pMPa, double tK, double& rho)
{
    double lo = 1.0, hi = kMaxDensity;
    double pLo = 0.0, pHi = 0.0, slope = 0.0;
    pressureAndSlope(lo, tK, pLo, slope);
    pressureAndSlope(hi, tK, pHi, slope);
    if (!(pLo < pMPa && pMPa < pHi)) return SteamStatus::NoConvergence;
    rho = 0.5 * (lo + hi);
    for (int k = 0; k < 4 * kMaxIterations; ++k) {
        double p = 0.0;
        pressureAndSlope(rho, tK, p, slope);
        if (std::fabs(p - pMPa) <= kPressureResidual * pMPa) return SteamStatus::Ok;
        if (p < pMPa)
            lo = rho;
        else
            hi = rho;
        double next = slope > 0.0 ? rho - (p - pMPa) / slope : 0.5 * (lo + hi);
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        const double step = next - rho;
        rho = next;
        if (std::fabs(step) <= kTolerance * rho || hi - lo <= kTolerance * rho) return SteamStatus::Ok;
    }
    return SteamStatus::NoConvergence;
}

}  // namespace

Region3State region3(double rho, double tK)
{
    const double delta = rho / kCriticalDensity;
    const double tau = kCriticalTemperature / tK;
    const HelmholtzDerivatives d = helmholtz(delta, tau);
    const double r = kGasConstant;
    Region3State out;
    out.rho = rho;
    out.pMPa = rho * r * tK * delta * d.fD / 1000.0;
    out.props.v = 1.0 / rho;
    out.props.h = r * tK * (tau * d.fT + delta * d.fD);
    out.props.s = r * (tau * d.fT - d.f);
    const double num = delta * d.fD - delta * tau * d.fDT;
    out.props.cp = r * (-tau * tau * d.fTT + num * num / (2.0 * delta * d.fD + delta * delta * d.fDD));
    return out;
}

SteamStatus region3Density(double pMPa, double tK, Region3Branch branch, double& rho)
{
    rho = 0.0;
    SteamStatus status;
    if (tK >= kCriticalTemperature)
        status = bracketedNewton(pMPa, tK, rho);
    else if (branch == Region3Branch::Liquid)
        status = newtonOnBranch(pMPa, tK, kMaxDensity, rho);
    else
        // The ideal-gas density lies below the real one (compressibility below 1).
        status = newtonOnBranch(pMPa, tK, pMPa * 1000.0 / (kGasConstant * tK), rho);
    // Right at the critical point the saturation equation and this equation
    // disagree slightly, and the wanted root may lie beyond a branch's
    // turning point; every root is then near the critical density.
    if (status != SteamStatus::Ok) status = bracketedNewton(pMPa, tK, rho);
    if (status != SteamStatus::Ok) rho = 0.0;
    return status;
}

}  // namespace voran::if97
