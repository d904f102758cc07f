#include "properties/kernel/petro/liquid_volume_forms.h"

#include "properties/kernel/petro/petro_codes.h"

#include <cmath>

namespace voran::petro {

int CheckReducedTemperature(double tr, double maxTr)
{
    if (!(tr >= kCostaldMinTr)) {
        return kBelowRange;
    }
    if (tr > maxTr) {
        return kAboveRange;
    }
    return kOk;
}

int StoreDensity(int unitsOut, double rho, double& density)
{
    if (!(rho > 0.0) || !std::isfinite(rho)) {
        return kOutsideDomain;
    }
    density = FromSIDensity(unitsOut, rho);
    return kOk;
}

double RackettExponent(double tr)
{
    return 1.0 + std::pow(1.0 - tr, 2.0 / 7.0);
}

double CostaldReducedVolume(double tr, double omegaSrk)
{
    const double t = 1.0 - tr;
    const double t13 = std::cbrt(t);
    const double vr0 = 1.0 - 1.52816 * t13 + 1.43907 * t13 * t13 - 0.81446 * t + 0.190454 * t * t13;
    const double vrd = (-0.296123 + 0.386914 * tr - 0.0427258 * tr * tr - 0.0480645 * tr * tr * tr) / (tr - 1.00001);
    return vr0 * (1.0 - omegaSrk * vrd);
}

bool CompressedVolumeRatio(double tr, double omegaSrk, double pc, double p, double pRef, double& ratio)
{
    const double t = 1.0 - tr;
    const double t13 = std::cbrt(t);
    const double e = std::exp(4.79594 + 0.250047 * omegaSrk + 1.14188 * omegaSrk * omegaSrk);
    const double b = pc * (-1.0 - 9.070217 * t13 + 62.45326 * t13 * t13 - 135.1102 * t + e * t * t13);
    const double c = 0.0861488 + 0.0344483 * omegaSrk;
    if (!(p > pRef)) {
        // A liquid at or below its vapour pressure is taken at saturation.
        ratio = 1.0;
        return true;
    }
    if (!(b + pRef > 0.0)) {
        return false;
    }
    const double r = 1.0 - c * std::log((b + p) / (b + pRef));
    if (!(r > 0.0) || !std::isfinite(r)) {
        return false;
    }
    ratio = r;
    return true;
}

double CostaldPseudoCriticalPressure(double Tc, double characteristicVolume, double omegaSrk)
{
    return (0.291 - 0.080 * omegaSrk) * kGasConstant * Tc / characteristicVolume;
}

double ThomsonPseudoVapourPressure(double tr, double pc, double omegaSrk)
{
    const double logTr = std::log10(tr);
    const double a = 35.0 - 36.0 / tr - 96.736 * logTr + std::pow(tr, 6);
    const double b = logTr + 0.03721754 * a;
    const double pr0 = 5.8031817 * logTr + 0.07608141 * a;
    const double pr1 = 4.86601 * b;
    return pc * std::pow(10.0, pr0 + omegaSrk * pr1);
}

} // namespace voran::petro
