#include "properties/petro/petro_wrappers.h"

#include "core/util/zero_tolerance.h"
#include "properties/kernel/petro/proc_7c1_1.h"
#include "properties/kernel/petro/tab_7a1_2.h"
#include "properties/kernel/petro/tab_crit.h"
#include "properties/units/unit_conversion.h"

#include <cmath>
#include <string>

namespace voran {
namespace {

// A routine's own code c as the system's property error code.
int wrapperCode(int own)
{
    return own == 0 ? 0 : 100 + own;
}

// The narrow form of a name the library's tables are searched by.
std::string libraryName(const QString& name)
{
    return name.toStdString();
}

constexpr double kPoundsPerGallonAtSg1 = 8.33718; // lb/US gal
constexpr double kKgPerM3AtSg1 = 999.015; // kg/m3
constexpr int kSpecificGravityNotPositive = 106;
constexpr int kBoilingPointNotPositive = 101;
constexpr int kWatsonGravityNotPositive = 105;

} // namespace

int CallTABCRIT(int units, const QString& name, double& Tc, double& Pc, double& Vc, double& Zc, double& omega)
{
    return wrapperCode(petro::TABCRIT(units, libraryName(name), Tc, Pc, Vc, Zc, omega));
}

int CallTAB7A1_2(int units, const QString& name, double& A, double& B, double& C, double& D, double& E, double& F,
    double& G, double& Tmin, double& Tmax)
{
    return wrapperCode(petro::TAB7A1_2(units, libraryName(name), A, B, C, D, E, F, G, Tmin, Tmax));
}

void GetSteamCriticalConstants(double& Tc, double& Pc, double& Vc, double& Zc, double& omega)
{
    CallTABCRIT(kPetroSI, QStringLiteral("Steam"), Tc, Pc, Vc, Zc, omega);
}

double SpecificGravityToDensity(int units, double sg, int& code)
{
    if (!IsPositive(sg)) {
        code = kSpecificGravityNotPositive;
        return 0.0;
    }
    code = 0;
    return units < kPetroSI ? sg * kPoundsPerGallonAtSg1 : sg * kKgPerM3AtSg1;
}

double GetWatsonFactor(int units, double meabp, double sg, int& code)
{
    if (!IsPositive(meabp)) {
        code = kBoilingPointNotPositive;
        return 0.0;
    }
    if (!IsPositive(sg)) {
        code = kWatsonGravityNotPositive;
        return 0.0;
    }
    code = 0;
    const double rankine
        = units > kPetroEnglish ? ConvertTemperature(QStringLiteral("K"), QStringLiteral("R"), meabp) : meabp;
    return std::cbrt(rankine) / sg;
}

double GetHeatOfVaporization(int units, const QString& name, double T, double Tc, int& code)
{
    double result = 0.0;
    if (!IsPositive(Tc)) {
        // Read in the call's own unit system, so that Tc and T agree.
        double pc = 0.0, vc = 0.0, zc = 0.0, omega = 0.0;
        code = CallTABCRIT(units, name, Tc, pc, vc, zc, omega);
    }
    code = wrapperCode(petro::PROC7C1_1(units, libraryName(name), T, Tc, result));
    return code == 0 ? result : 0.0;
}

} // namespace voran
