#include "properties/kernel/petro/fraction_viscosity.h"

#include "properties/kernel/petro/petro_codes.h"

#include <cmath>

namespace voran::petro {
namespace {

// ASTM D341's charts, -30 F to 450 F, in R.
constexpr double kChartMinR = -30.0 + 459.67;
constexpr double kChartMaxR = 450.0 + 459.67;
constexpr double k100FR = 559.67;

double toRankine(int units, double T)
{
    return units == kSIUnits ? T * kRankinePerKelvin : T;
}

double toCentistokes(int units, double kv)
{
    return units == kSIUnits ? kv / kM2PerSPerCentistoke : kv;
}

double fromCentistokes(int units, double cst)
{
    return units == kSIUnits ? cst * kM2PerSPerCentistoke : cst;
}

int checkChartTemperature(double tR)
{
    if (!(tR >= kChartMinR)) {
        return kBelowRange;
    }
    if (tR > kChartMaxR) {
        return kAboveRange;
    }
    return kOk;
}

double walterZ(double cst)
{
    return cst + 0.7 + std::exp(-1.47 - 1.84 * cst - 0.51 * cst * cst);
}

double viscosityOfZ(double z)
{
    const double y = z - 0.7;
    return y - std::exp(-0.7487 - 3.295 * y + 0.6119 * y * y - 0.3193 * y * y * y);
}

// Abbott, Kaufmann and Domash, cSt.
double abbottViscosity100(double tbR, double sg)
{
    const double kw = std::cbrt(tbR) / sg;
    const double api = 141.5 / sg - 131.5;
    const double log10v = 4.39371 - 1.94733 * kw + 0.12769 * kw * kw + 3.2629e-4 * api * api
        - 1.18246e-2 * kw * api
        + (0.171617 * kw * kw + 10.9943 * api + 9.50663e-2 * api * api - 0.860218 * kw * api)
            / (api + 50.3642 - 4.78231 * kw);
    return std::pow(10.0, log10v);
}

int checkFraction(int unitsIn, int unitsOut, double meabp, double sg)
{
    if (!IsKnownUnitSystem(unitsIn) || !IsKnownUnitSystem(unitsOut)) {
        return kUnknownUnits;
    }
    if (!(meabp > 0.0) || !(sg > 0.0)) {
        return kNotPositiveInput;
    }
    return kOk;
}

} // namespace

int PROC11A4_1(int unitsIn, int unitsOut, double T, double kv100, double& kv)
{
    if (!IsKnownUnitSystem(unitsIn) || !IsKnownUnitSystem(unitsOut)) {
        return kUnknownUnits;
    }
    if (!(kv100 > 0.0)) {
        return kNotPositiveInput;
    }
    const double tR = toRankine(unitsIn, T);
    if (const int code = checkChartTemperature(tR); code != kOk) {
        return code;
    }
    const double log100 = std::log10(toCentistokes(unitsIn, kv100));
    const double S = 0.28008 * log100 + 1.8616;
    const double B = log100 + 0.86960;
    kv = fromCentistokes(unitsOut, std::pow(10.0, B * std::pow(k100FR / tR, S) - 0.86960));
    return kOk;
}

int PROC11A4_2(int unitsIn, int unitsOut, double meabp, double sg, double& kv100)
{
    if (const int code = checkFraction(unitsIn, unitsOut, meabp, sg); code != kOk) {
        return code;
    }
    kv100 = fromCentistokes(unitsOut, abbottViscosity100(toRankine(unitsIn, meabp), sg));
    return kOk;
}

int PROC11A4_2B(int unitsIn, int unitsOut, double meabp, double sg, double& kv210)
{
    if (const int code = checkFraction(unitsIn, unitsOut, meabp, sg); code != kOk) {
        return code;
    }
    const double tbR = toRankine(unitsIn, meabp);
    const double v100 = abbottViscosity100(tbR, sg);
    const double v210 = std::pow(10.0, -1.92353 + 2.41071e-4 * tbR + 0.5113 * std::log10(tbR * v100));
    kv210 = fromCentistokes(unitsOut, v210);
    return kOk;
}

int PROC11A4_4(int unitsIn, int unitsOut, double T, double T1, double kv1, double T2, double kv2, double& kv)
{
    if (!IsKnownUnitSystem(unitsIn) || !IsKnownUnitSystem(unitsOut)) {
        return kUnknownUnits;
    }
    if (!(kv1 > 0.0) || !(kv2 > 0.0) || !(T1 > 0.0) || !(T2 > 0.0)) {
        return kNotPositiveInput;
    }
    if (T1 == T2) {
        return kEqualTemperatures;
    }
    const double tR = toRankine(unitsIn, T);
    if (const int code = checkChartTemperature(tR); code != kOk) {
        return code;
    }
    const double l1 = std::log10(std::log10(walterZ(toCentistokes(unitsIn, kv1))));
    const double l2 = std::log10(std::log10(walterZ(toCentistokes(unitsIn, kv2))));
    const double x1 = std::log10(toRankine(unitsIn, T1));
    const double x2 = std::log10(toRankine(unitsIn, T2));
    const double slope = (l2 - l1) / (x2 - x1);
    const double z = std::pow(10.0, std::pow(10.0, l1 + slope * (std::log10(tR) - x1)));
    kv = fromCentistokes(unitsOut, viscosityOfZ(z));
    return kOk;
}

} // namespace voran::petro
