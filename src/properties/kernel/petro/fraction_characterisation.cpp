#include "properties/kernel/petro/fraction_characterisation.h"

#include "properties/kernel/petro/petro_codes.h"

#include <cmath>

namespace voran::petro {
namespace {

// Coefficients a, b, c, d, e, f of theta = a Tb^e SG^f exp(b Tb + c SG + d Tb SG)
// (Riazi and Daubert 1987, Tb in R).
struct RiaziDaubert {
    double a, b, c, d, e, f;
    double at(double tbR, double sg) const
    {
        return a * std::pow(tbR, e) * std::pow(sg, f) * std::exp(b * tbR + c * sg + d * tbR * sg);
    }
};

constexpr RiaziDaubert kMolarMass { 581.96, 5.43076e-4, -9.53384, 1.11056e-3, 0.97476, 6.51274 }; // table VII
constexpr RiaziDaubert kCriticalT { 10.6443, -5.1747e-4, -0.54444, 3.5995e-4, 0.81067, 0.53691 }; // table IV, R
constexpr RiaziDaubert kCriticalP { 6.162e6, -4.725e-3, -4.8014, 3.1939e-3, -0.4844, 4.0846 }; // table V, psia

// The boiling points of the fit, 80 F and 650 F, in R.
constexpr double kFitMinR = 80.0 + 459.67;
constexpr double kFitMaxR = 650.0 + 459.67;

constexpr double kPsiaPerAtm = 101325.0 / kPascalPerPsi;

// MeABP in R after checking the unit system, the inputs and the range.
int boilingPointRankine(int units, double meabp, double sg, double& tbR)
{
    if (!IsKnownUnitSystem(units)) {
        return kUnknownUnits;
    }
    if (!(meabp > 0.0) || !(sg > 0.0)) {
        return kNotPositiveInput;
    }
    tbR = units == kSIUnits ? meabp * kRankinePerKelvin : meabp;
    if (tbR < kFitMinR) {
        return kBelowRange;
    }
    if (tbR > kFitMaxR) {
        return kAboveRange;
    }
    return kOk;
}

} // namespace

int PROC2B2_1(int units, double meabp, double sg, double, double& molarMass)
{
    double tbR = 0.0;
    if (const int code = boilingPointRankine(units, meabp, sg, tbR); code != kOk) {
        return code;
    }
    molarMass = kMolarMass.at(tbR, sg);
    return kOk;
}

int PROC2B2_3(int units, double kv100, double kv210, double sg, double, double& molarMass)
{
    if (!IsKnownUnitSystem(units)) {
        return kUnknownUnits;
    }
    if (!(kv100 > 0.0) || !(kv210 > 0.0) || !(sg > 0.0)) {
        return kNotPositiveInput;
    }
    const double toCst = units == kSIUnits ? 1.0 / kM2PerSPerCentistoke : 1.0;
    const double v100 = kv100 * toCst;
    const double v210 = kv210 * toCst;
    molarMass = 223.56 * std::pow(v100, -1.2435 + 1.1228 * sg) * std::pow(v210, 3.4758 - 3.038 * sg)
        * std::pow(sg, -0.6665);
    return kOk;
}

int PROC4D3_1(int unitsIn, int unitsOut, double meabp, double sg, double& Tc)
{
    if (!IsKnownUnitSystem(unitsOut)) {
        return kUnknownUnits;
    }
    double tbR = 0.0;
    if (const int code = boilingPointRankine(unitsIn, meabp, sg, tbR); code != kOk) {
        return code;
    }
    const double tcR = kCriticalT.at(tbR, sg);
    Tc = unitsOut == kSIUnits ? tcR / kRankinePerKelvin : tcR;
    return kOk;
}

int PROC4D4_1(int unitsIn, int unitsOut, double meabp, double sg, double& Pc)
{
    if (!IsKnownUnitSystem(unitsOut)) {
        return kUnknownUnits;
    }
    double tbR = 0.0;
    if (const int code = boilingPointRankine(unitsIn, meabp, sg, tbR); code != kOk) {
        return code;
    }
    const double pcPsia = kCriticalP.at(tbR, sg);
    Pc = unitsOut == kSIUnits ? pcPsia * kPascalPerPsi : pcPsia;
    return kOk;
}

int PROC2B3_1(int units, double meabp, double sg, double, double& omega)
{
    double tbR = 0.0;
    if (const int code = boilingPointRankine(units, meabp, sg, tbR); code != kOk) {
        return code;
    }
    const double tcR = kCriticalT.at(tbR, sg);
    const double pcAtm = kCriticalP.at(tbR, sg) / kPsiaPerAtm;
    omega = 3.0 / 7.0 * std::log10(pcAtm) / (tcR / tbR - 1.0) - 1.0;
    return kOk;
}

} // namespace voran::petro
