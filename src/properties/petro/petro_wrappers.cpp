#include "properties/petro/petro_wrappers.h"

#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/kernel/petro/critical_constants.h"
#include "properties/kernel/petro/fraction_characterisation.h"
#include "properties/kernel/petro/fraction_density.h"
#include "properties/kernel/petro/fraction_viscosity.h"
#include "properties/kernel/petro/gas_density.h"
#include "properties/kernel/petro/heat_of_formation.h"
#include "properties/kernel/petro/heat_of_vaporization.h"
#include "properties/kernel/petro/hydrocarbon_enthalpy.h"
#include "properties/kernel/petro/ideal_gas_polynomials.h"
#include "properties/kernel/petro/liquid_density.h"
#include "properties/kernel/petro/liquid_density_mixtures.h"
#include "properties/kernel/petro/liquid_density_parameters.h"
#include "properties/kernel/petro/petro_codes.h"
#include "properties/kernel/petro/soave_redlich_kwong.h"
#include "properties/kernel/petro/vapour_pressure.h"
#include "properties/kernel/petro/viscosity.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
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
constexpr int kSpecificGravityNotPositive = 106;
constexpr int kBoilingPointNotPositive = 101;
constexpr int kWatsonGravityNotPositive = 105;

// The two points of the viscosity-temperature line, 100 F and 210 F, in R.
constexpr double k100FRankine = 559.67;
constexpr double k210FRankine = 669.67;

double kelvinToRankine(double T)
{
    return ConvertTemperature(QStringLiteral("K"), QStringLiteral("R"), T);
}

double m2PerSToCentistokes(double kv)
{
    return ConvertKinematicViscosity(QStringLiteral("M^2/S"), QStringLiteral("CST"), kv).value();
}

// Whether every further array of a mixture call has a value for each
// component of x.
bool coversComposition(std::span<const double> x, std::initializer_list<std::span<const double>> columns)
{
    for (const auto& column : columns) {
        if (column.size() < x.size()) {
            return false;
        }
    }
    return true;
}

int mixtureCount(std::span<const double> x)
{
    return static_cast<int>(std::min<std::size_t>(x.size(), 32767));
}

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

int CallTAB6A2_14(int units, const QString& name, double& rackettZ, double& srkOmega, double& characteristicVolume)
{
    return wrapperCode(petro::TAB6A2_14(units, libraryName(name), rackettZ, srkOmega, characteristicVolume));
}

int CallTAB7H1_2(int units, const QString& name, double& perKg, double& perKmol)
{
    return wrapperCode(petro::TAB7H1_2(units, libraryName(name), perKg, perKmol));
}

int CallPROC2B2_1(int units, double meabp, double sg, double zero, double& molarMass)
{
    return wrapperCode(petro::PROC2B2_1(units, meabp, sg, zero, molarMass));
}

int CallPROC2B2_3(int units, double kv100, double kv210, double sg, double zero, double& molarMass)
{
    return wrapperCode(petro::PROC2B2_3(units, kv100, kv210, sg, zero, molarMass));
}

int CallPROC2B3_1(int units, double meabp, double sg, double zero, double& omega)
{
    return wrapperCode(petro::PROC2B3_1(units, meabp, sg, zero, omega));
}

int CallPROC4D3_1(int unitsIn, int unitsOut, double meabp, double sg, double& Tc)
{
    return wrapperCode(petro::PROC4D3_1(unitsIn, unitsOut, meabp, sg, Tc));
}

int CallPROC4D4_1(int unitsIn, int unitsOut, double meabp, double sg, double& Pc)
{
    return wrapperCode(petro::PROC4D4_1(unitsIn, unitsOut, meabp, sg, Pc));
}

int CallPROC11A4_1(int unitsIn, int unitsOut, double T, double kv100, double& kv)
{
    return wrapperCode(petro::PROC11A4_1(unitsIn, unitsOut, T, kv100, kv));
}

int CallPROC11A4_2(int unitsIn, int unitsOut, double meabp, double sg, double& kv100)
{
    return wrapperCode(petro::PROC11A4_2(unitsIn, unitsOut, meabp, sg, kv100));
}

int CallPROC11A4_2B(int unitsIn, int unitsOut, double meabp, double sg, double& kv210)
{
    return wrapperCode(petro::PROC11A4_2B(unitsIn, unitsOut, meabp, sg, kv210));
}

int CallPROC5A1_16(int unitsIn, int unitsOut, double T, double Tc, double Pc, double omega, double& vapourPressure)
{
    return wrapperCode(petro::PROC5A1_16(unitsIn, unitsOut, T, Tc, Pc, omega, vapourPressure));
}

int CallPROC5A1_19(int unitsIn, int unitsOut, double T, double meabp, double sg, double& vapourPressure)
{
    return wrapperCode(petro::PROC5A1_19(unitsIn, unitsOut, T, meabp, sg, vapourPressure));
}

int CallPROC6A2_13(int unitsIn, int unitsOut, double T, double Tc, double Pc, double rackettZ, double& density)
{
    return wrapperCode(petro::PROC6A2_13(unitsIn, unitsOut, T, Tc, Pc, rackettZ, density));
}

int CallPROC6A2_15(
    int unitsIn, int unitsOut, double T, double Tc, double characteristicVolume, double srkOmega, double& density)
{
    return wrapperCode(petro::PROC6A2_15(unitsIn, unitsOut, T, Tc, characteristicVolume, srkOmega, density));
}

int CallPROC6A2_23(int unitsIn, int unitsOut, double T, double Tc, double P, double Pc, double srkOmega,
    double vapourPressure, double saturatedDensity, double& density)
{
    return wrapperCode(
        petro::PROC6A2_23(unitsIn, unitsOut, T, Tc, P, Pc, srkOmega, vapourPressure, saturatedDensity, density));
}

int CallPROC6A3_1(int unitsIn, int unitsOut, double T, std::span<const double> x, std::span<const double> Tc,
    std::span<const double> Pc, std::span<const double> Vc, std::span<const double> rackettZ, double& density)
{
    if (!coversComposition(x, { Tc, Pc, Vc, rackettZ })) {
        return wrapperCode(petro::kBadComposition);
    }
    return wrapperCode(petro::PROC6A3_1(
        unitsIn, unitsOut, mixtureCount(x), T, x.data(), Tc.data(), Pc.data(), Vc.data(), rackettZ.data(), density));
}

int CallPROC6A3_2(int unitsIn, int unitsOut, double T, std::span<const double> x, std::span<const double> Tc,
    std::span<const double> characteristicVolume, std::span<const double> srkOmega, double& density)
{
    if (!coversComposition(x, { Tc, characteristicVolume, srkOmega })) {
        return wrapperCode(petro::kBadComposition);
    }
    return wrapperCode(petro::PROC6A3_2(unitsIn, unitsOut, mixtureCount(x), T, x.data(), Tc.data(),
        characteristicVolume.data(), srkOmega.data(), density));
}

int CallPROC6A3_4(int unitsIn, int unitsOut, double T, double P, std::span<const double> x,
    std::span<const double> Tc, std::span<const double> characteristicVolume, std::span<const double> srkOmega,
    double& density)
{
    if (!coversComposition(x, { Tc, characteristicVolume, srkOmega })) {
        return wrapperCode(petro::kBadComposition);
    }
    return wrapperCode(petro::PROC6A3_4(unitsIn, unitsOut, mixtureCount(x), T, P, x.data(), Tc.data(),
        characteristicVolume.data(), srkOmega.data(), density));
}

int CallPROC6A3_5(int unitsIn, int unitsOut, double T, double meabp, double sg, double& density)
{
    return wrapperCode(petro::PROC6A3_5(unitsIn, unitsOut, T, meabp, sg, density));
}

int CallPROC6A3_6(int unitsIn, int unitsOut, double T, double meabp, double sg, double& density)
{
    return wrapperCode(petro::PROC6A3_6(unitsIn, unitsOut, T, meabp, sg, density));
}

int CallPROC6A3_10(
    int unitsIn, int unitsOut, double T, double P, double lowPressureDensity, double meabp, double sg, double& density)
{
    return wrapperCode(petro::PROC6A3_10(unitsIn, unitsOut, T, P, lowPressureDensity, meabp, sg, density));
}

int CallPROC6B1_8(int unitsIn, int unitsOut, double T, double P, double Tc, double Pc, double omega, double& density)
{
    return wrapperCode(petro::PROC6B1_8(unitsIn, unitsOut, T, P, Tc, Pc, omega, density));
}

int CallPROC6B2_1(int unitsIn, int unitsOut, double T, double P, std::span<const double> x, std::span<const double> Tc,
    std::span<const double> Pc, std::span<const double> omega, double& density)
{
    if (!coversComposition(x, { Tc, Pc, omega })) {
        return wrapperCode(petro::kBadComposition);
    }
    return wrapperCode(petro::PROC6B2_1(
        unitsIn, unitsOut, mixtureCount(x), T, P, x.data(), Tc.data(), Pc.data(), omega.data(), density));
}

int CallPROC6B2_2(int unitsIn, int unitsOut, double T, double P, std::span<const double> x, std::span<const double> Tc,
    std::span<const double> Pc, std::span<const double> omega, double& density)
{
    if (!coversComposition(x, { Tc, Pc, omega })) {
        return wrapperCode(petro::kBadComposition);
    }
    return wrapperCode(petro::PROC6B2_2(
        unitsIn, unitsOut, mixtureCount(x), T, P, x.data(), Tc.data(), Pc.data(), omega.data(), density));
}

int CallPROC7B3_7(int unitsIn, int unitsOut, double T, double P, double Tc, double Pc, double omega, double molarMass,
    double idealGasEnthalpy, double& enthalpy)
{
    return wrapperCode(petro::PROC7B3_7(unitsIn, unitsOut, T, P, Tc, Pc, omega, molarMass, idealGasEnthalpy, enthalpy));
}

int CallPROC7B4_1(int unitsIn, int unitsOut, double T, double P, std::span<const double> x,
    std::span<const double> Tc, std::span<const double> Pc, std::span<const double> omega,
    std::span<const double> molarMass, std::span<const double> idealGasEnthalpy, double& enthalpy)
{
    if (!coversComposition(x, { Tc, Pc, omega, molarMass, idealGasEnthalpy })) {
        return wrapperCode(petro::kBadComposition);
    }
    return wrapperCode(petro::PROC7B4_1(unitsIn, unitsOut, mixtureCount(x), T, P, x.data(), Tc.data(), Pc.data(),
        omega.data(), molarMass.data(), idealGasEnthalpy.data(), enthalpy));
}

int CallPROC7B4_7(
    int unitsIn, int unitsOut, double watsonK, double sg, double T, double P, double& enthalpy, double& idealGasEnthalpy)
{
    return wrapperCode(petro::PROC7B4_7(unitsIn, unitsOut, watsonK, sg, T, P, enthalpy, idealGasEnthalpy));
}

int CallPROC8D1_1VB(int unitsIn, int unitsOut, const QStringList& names, std::span<const double> Tc,
    std::span<const double> Pc, std::span<const double> Zc, std::span<const double> omega, std::span<const double> x,
    double T, double P, double& densest, double& stable)
{
    (void)names; // no interaction parameters to look up
    if (!coversComposition(x, { Tc, Pc, Zc, omega })) {
        return wrapperCode(petro::kBadComposition);
    }
    return wrapperCode(petro::PROC8D1_1VB(unitsIn, unitsOut, mixtureCount(x), Tc.data(), Pc.data(), Zc.data(),
        omega.data(), x.data(), T, P, densest, stable));
}

int CallPROC8D1_1VB_H(int unitsIn, int unitsOut, int option, const QStringList& names, std::span<const double> Tc,
    std::span<const double> Pc, std::span<const double> Zc, std::span<const double> omega, std::span<const double> x,
    double T, double P, double& densest, double& stable, double& densestDeparture, double& stableDeparture)
{
    (void)names; // no interaction parameters to look up
    if (!coversComposition(x, { Tc, Pc, Zc, omega })) {
        return wrapperCode(petro::kBadComposition);
    }
    return wrapperCode(petro::PROC8D1_1VB_H(unitsIn, unitsOut, option, mixtureCount(x), Tc.data(), Pc.data(),
        Zc.data(), omega.data(), x.data(), T, P, densest, stable, densestDeparture, stableDeparture));
}

int GetFractionSrkValues(int unitsIn, int unitsOut, double meabp, double sg, double referenceT, double T, double P,
    double& atReference, double& density)
{
    // Tc and Pc in the input system, the one 8D1.6 reads them in; a step that
    // fails ends the chain, so that no result rests on a constant it lacks.
    double omega = 0.0, tc = 0.0, pc = 0.0;
    int code = CallPROC2B3_1(unitsIn, meabp, sg, 0.0, omega);
    if (code == 0) {
        code = CallPROC4D3_1(unitsIn, unitsIn, meabp, sg, tc);
    }
    if (code == 0) {
        code = CallPROC4D4_1(unitsIn, unitsIn, meabp, sg, pc);
    }
    if (code == 0) {
        code = wrapperCode(petro::PROC8D1_6(unitsIn, unitsOut, T, P, tc, pc, omega, referenceT, atReference, density));
    }
    return code;
}

int CallPROC11A2_1(int unitsIn, int unitsOut, const QString& name, double T, double& viscosity)
{
    return wrapperCode(petro::PROC11A2_1(unitsIn, unitsOut, libraryName(name), T, viscosity));
}

int CallPROC11A3_1(std::span<const double> x, std::span<const double> viscosities, double& viscosity)
{
    if (!coversComposition(x, { viscosities })) {
        return wrapperCode(petro::kBadComposition);
    }
    return wrapperCode(petro::PROC11A3_1(mixtureCount(x), x.data(), viscosities.data(), viscosity));
}

int CallPROC11A5_1(int unitsIn, int unitsOut, double T, double P, double Tc, double Pc, double omega,
    double vapourPressure, double saturatedViscosity, double& viscosity)
{
    return wrapperCode(
        petro::PROC11A5_1(unitsIn, unitsOut, T, P, Tc, Pc, omega, vapourPressure, saturatedViscosity, viscosity));
}

int CallPROC11A5_5(int unitsIn, int unitsOut, double lowPressureViscosity, double P, double& viscosity)
{
    return wrapperCode(petro::PROC11A5_5(unitsIn, unitsOut, lowPressureViscosity, P, viscosity));
}

int CallPROC11B1_1(int unitsIn, int unitsOut, const QString& name, double T, double& viscosity)
{
    return wrapperCode(petro::PROC11B1_1(unitsIn, unitsOut, libraryName(name), T, viscosity));
}

int CallPROC11B1_3(int unitsIn, int unitsOut, double molarMass, double T, double Tc, double Pc, double& viscosity)
{
    return wrapperCode(petro::PROC11B1_3(unitsIn, unitsOut, molarMass, T, Tc, Pc, viscosity));
}

int CallPROC11B2_1(int unitsIn, int unitsOut, std::span<const double> x, std::span<const double> molarMass,
    std::span<const double> viscosities, double& viscosity)
{
    if (!coversComposition(x, { molarMass, viscosities })) {
        return wrapperCode(petro::kBadComposition);
    }
    return wrapperCode(petro::PROC11B2_1(
        unitsIn, unitsOut, mixtureCount(x), x.data(), molarMass.data(), viscosities.data(), viscosity));
}

int CallPROC11B4_1(int unitsIn, int unitsOut, double lowPressureViscosity, double molarMass, double reducedDensity,
    double Tc, double Pc, double& viscosity)
{
    return wrapperCode(
        petro::PROC11B4_1(unitsIn, unitsOut, lowPressureViscosity, molarMass, reducedDensity, Tc, Pc, viscosity));
}

double GetViscosityFromTwoPoints(int unitsIn, int unitsOut, double kv100, double kv210, double T, int& code)
{
    if (unitsIn > kPetroEnglish) {
        T = kelvinToRankine(T);
        kv100 = m2PerSToCentistokes(kv100);
        kv210 = m2PerSToCentistokes(kv210);
    }
    double result = 0.0;
    code = wrapperCode(
        petro::PROC11A4_4(kPetroEnglish, unitsOut, T, k100FRankine, kv100, k210FRankine, kv210, result));
    return code == 0 ? result : 0.0;
}

double GetViscosityFromBoilingPoint(int unitsIn, int unitsOut, double meabp, double sg, double T, int& code)
{
    if (unitsIn > kPetroEnglish) {
        meabp = kelvinToRankine(meabp);
    }
    double kv100 = 0.0, kv210 = 0.0;
    code = CallPROC11A4_2(kPetroEnglish, kPetroEnglish, meabp, sg, kv100);
    if (code == 0) {
        code = CallPROC11A4_2B(kPetroEnglish, kPetroEnglish, meabp, sg, kv210);
    }
    if (code != 0) {
        return 0.0;
    }
    if (unitsIn > kPetroEnglish) {
        T = kelvinToRankine(T);
    }
    return GetViscosityFromTwoPoints(kPetroEnglish, unitsOut, kv100, kv210, T, code);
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
    return units < kPetroSI ? sg * kPoundsPerGallonAtSg1 : sg * petro::kKgPerM3AtSg1;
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
