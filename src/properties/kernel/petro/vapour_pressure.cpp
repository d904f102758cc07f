#include "properties/kernel/petro/vapour_pressure.h"

#include "properties/kernel/petro/fraction_characterisation.h"
#include "properties/kernel/petro/petro_codes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace voran::petro {
namespace {

constexpr double kLeeKeslerMinTr = 0.30;
constexpr double kPascalPerMmHg = 101325.0 / 760.0;

// Maxwell and Bonnell's P* [mmHg] from their X.
double maxwellBonnellMmHg(double x)
{
    double log10p = 0.0;
    if (x > 0.0022) {
        log10p = (3000.538 * x - 6.761560) / (43.0 * x - 0.987672);
    } else if (x >= 0.0013) {
        log10p = (2663.129 * x - 5.994296) / (95.76 * x - 0.972546);
    } else {
        log10p = (2770.085 * x - 6.412631) / (36.0 * x - 0.989679);
    }
    return std::pow(10.0, log10p);
}

} // namespace

int PROC5A1_16(int unitsIn, int unitsOut, double T, double Tc, double Pc, double omega, double& vapourPressure)
{
    if (!IsKnownUnitSystem(unitsIn) || !IsKnownUnitSystem(unitsOut)) {
        return kUnknownUnits;
    }
    if (!(Tc > 0.0)) {
        return kBadCriticalInput;
    }
    if (!(Pc > 0.0) || !IsUsableAcentricFactor(omega)) {
        return kNotPositiveInput;
    }
    const double tr = T / Tc;
    if (!(tr >= kLeeKeslerMinTr)) {
        return kBelowRange;
    }
    if (tr > 1.0) {
        return kAboveRange;
    }
    const double lnTr = std::log(tr);
    const double tr6 = std::pow(tr, 6);
    const double f0 = 5.92714 - 6.09648 / tr - 1.28862 * lnTr + 0.169347 * tr6;
    const double f1 = 15.2518 - 15.6875 / tr - 13.4721 * lnTr + 0.43577 * tr6;
    const double p = ToPascal(unitsIn, Pc) * std::exp(f0 + omega * f1);
    if (!std::isfinite(p)) {
        return kOutsideDomain;
    }
    vapourPressure = FromPascal(unitsOut, p);
    return kOk;
}

double MaxwellBonnellVapourPressure(double T, double tb, double kw)
{
    // Share f of the Watson-factor correction: 0 below 200 F, 1 above 400 F.
    const double tbF = tb * kRankinePerKelvin - 459.67;
    const double f = std::clamp((tbF - 200.0) / 200.0, 0.0, 1.0);
    const double shiftPerDecade = 2.5 / kRankinePerKelvin * f * (kw - 12.0); // K
    double pStar = 760.0;
    for (int i = 0; i < 100; ++i) {
        const double tbShifted = tb - shiftPerDecade * std::log10(pStar / 760.0);
        const double x
            = (tbShifted / T - 0.0002867 * kRankinePerKelvin * tbShifted) / (748.1 - 0.2145 * kRankinePerKelvin * tbShifted);
        const double next = maxwellBonnellMmHg(x);
        if (!std::isfinite(next) || !(next > 0.0)) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        const bool settled = std::abs(next - pStar) <= 1e-12 * next;
        pStar = next;
        if (settled || f == 0.0 || kw == 12.0) {
            break;
        }
    }
    return pStar * kPascalPerMmHg;
}

int PROC5A1_19(int unitsIn, int unitsOut, double T, double meabp, double sg, double& vapourPressure)
{
    if (!IsKnownUnitSystem(unitsIn) || !IsKnownUnitSystem(unitsOut)) {
        return kUnknownUnits;
    }
    // The fraction's critical temperature bounds the range; its code covers
    // the inputs and the boiling points of the characterisation.
    double tc = 0.0;
    if (const int code = PROC4D3_1(unitsIn, kSIUnits, meabp, sg, tc); code != kOk) {
        return code;
    }
    const double tK = ToKelvin(unitsIn, T);
    const double tr = tK / tc;
    if (!(tr >= kLeeKeslerMinTr)) {
        return kBelowRange;
    }
    if (tr > 1.0) {
        return kAboveRange;
    }
    const double tb = ToKelvin(unitsIn, meabp);
    const double kw = std::cbrt(tb * kRankinePerKelvin) / sg;
    const double p = MaxwellBonnellVapourPressure(tK, tb, kw);
    if (!std::isfinite(p)) {
        return kOutsideDomain;
    }
    vapourPressure = FromPascal(unitsOut, p);
    return kOk;
}

} // namespace voran::petro
