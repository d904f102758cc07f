#include "properties/kernel/petro/fraction_density.h"

#include "properties/kernel/petro/fraction_characterisation.h"
#include "properties/kernel/petro/liquid_volume_forms.h"
#include "properties/kernel/petro/petro_codes.h"
#include "properties/kernel/petro/vapour_pressure.h"

#include <algorithm>
#include <cmath>

namespace voran::petro {
namespace {

constexpr double kAtmosphere = 101325.0; // Pa

// The fraction as a pseudo-compound, in SI.
struct PseudoCompound {
    double tc = 0.0, pc = 0.0, omega = 0.0;
    double tb = 0.0; // MeABP [K]
    double rho60 = 0.0; // kg/m3
};

int characterise(int unitsIn, int unitsOut, double meabp, double sg, PseudoCompound& c)
{
    if (!IsKnownUnitSystem(unitsIn) || !IsKnownUnitSystem(unitsOut)) {
        return kUnknownUnits;
    }
    if (const int code = PROC4D3_1(unitsIn, kSIUnits, meabp, sg, c.tc); code != kOk) {
        return code;
    }
    if (const int code = PROC4D4_1(unitsIn, kSIUnits, meabp, sg, c.pc); code != kOk) {
        return code;
    }
    if (const int code = PROC2B3_1(unitsIn, meabp, sg, 0.0, c.omega); code != kOk) {
        return code;
    }
    c.tb = ToKelvin(unitsIn, meabp);
    c.rho60 = sg * kKgPerM3AtSg1;
    return kOk;
}

} // namespace

int PROC6A3_5(int unitsIn, int unitsOut, double T, double meabp, double sg, double& density)
{
    PseudoCompound c;
    if (const int code = characterise(unitsIn, unitsOut, meabp, sg, c); code != kOk) {
        return code;
    }
    const double tr = ToKelvin(unitsIn, T) / c.tc;
    if (const int code = CheckReducedTemperature(tr, 1.0); code != kOk) {
        return code;
    }
    const double zra = 0.29056 - 0.08775 * c.omega;
    const double tr60 = k60FKelvin / c.tc;
    return StoreDensity(unitsOut, c.rho60 * std::pow(zra, RackettExponent(tr60) - RackettExponent(tr)), density);
}

int PROC6A3_6(int unitsIn, int unitsOut, double T, double meabp, double sg, double& density)
{
    PseudoCompound c;
    if (const int code = characterise(unitsIn, unitsOut, meabp, sg, c); code != kOk) {
        return code;
    }
    const double tr = ToKelvin(unitsIn, T) / c.tc;
    if (const int code = CheckReducedTemperature(tr, kCostaldMaxTr); code != kOk) {
        return code;
    }
    const double tr60 = k60FKelvin / c.tc;
    return StoreDensity(
        unitsOut, c.rho60 * CostaldReducedVolume(tr60, c.omega) / CostaldReducedVolume(tr, c.omega), density);
}

int PROC6A3_10(int unitsIn, int unitsOut, double T, double P, double rho0, double meabp, double sg, double& density)
{
    PseudoCompound c;
    if (const int code = characterise(unitsIn, unitsOut, meabp, sg, c); code != kOk) {
        return code;
    }
    if (!(P > 0.0) || !(rho0 > 0.0)) {
        return kNotPositiveInput;
    }
    const double tK = ToKelvin(unitsIn, T);
    const double tr = tK / c.tc;
    if (const int code = CheckReducedTemperature(tr, kCostaldMaxTr); code != kOk) {
        return code;
    }
    const double kw = std::cbrt(c.tb * kRankinePerKelvin) / sg;
    const double pSat = MaxwellBonnellVapourPressure(tK, c.tb, kw);
    if (!std::isfinite(pSat)) {
        return kOutsideDomain;
    }
    double ratio = 1.0;
    if (!CompressedVolumeRatio(tr, c.omega, c.pc, ToPascal(unitsIn, P), std::max(pSat, kAtmosphere), ratio)) {
        return kOutsideDomain;
    }
    return StoreDensity(unitsOut, ToSIDensity(unitsIn, rho0) / ratio, density);
}

} // namespace voran::petro
