#include "properties/idealgas/ideal_gas_components.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/components/component_functions.h"
#include "properties/kernel/idealgas/ideal_gas_fits.h"
#include "properties/petro/petro_wrappers.h"
#include "properties/streams/calc_error_context.h"
#include "properties/water/steam_ideal_gas.h"
#include "properties/water/water_low_temperature.h"
#include "properties/water/water_properties.h"

#include <cmath>

namespace voran {

namespace {

constexpr int kStatusFailed = -1;
constexpr int kStatusBelowRange = 101;
constexpr int kStatusAboveRange = 115;

const QString kArgon = QStringLiteral("Argon");

double rowPolynomial(const ComponentIdealGasTable& t, int row, double T)
{
    return EvaluatePolynomial5(t.A[row], t.B[row], t.C[row], t.D[row], t.E[row], t.F[row], T);
}

// The row's polynomial, continued by the slope over the last 2 K beyond its range.
double boundedPolynomial(const ComponentIdealGasTable& t, int row, double T)
{
    const double lo = t.Tmin[row];
    const double hi = t.Tmax[row];
    if (!IsNearZero(lo) && T < lo)
        return rowPolynomial(t, row, lo) - (rowPolynomial(t, row, lo + 2.0) - rowPolynomial(t, row, lo)) * (lo - T) / 2.0;
    if (!IsNearZero(hi) && T > hi)
        return rowPolynomial(t, row, hi) + (rowPolynomial(t, row, hi) - rowPolynomial(t, row, hi - 2.0)) * (T - hi) / 2.0;
    return rowPolynomial(t, row, T);
}

bool hasCoefficients(const ComponentIdealGasTable& t, int row)
{
    for (const QList<double>* c : {&t.A, &t.B, &t.C, &t.D, &t.E, &t.F})
        if (!IsNearZero((*c)[row]))
            return true;
    return false;
}

}  // namespace

double GetFlueGasEnthalpyDifference(const QString& name, double T, double Tref)
{
    const idealgas::FlueGasFit& fit = idealgas::FindFlueGasFit(name.toUpper().toStdString());
    const double btuPerLb = idealgas::FlueGasEnthalpyBtuPerLb(fit, T) - idealgas::FlueGasEnthalpyBtuPerLb(fit, Tref);
    return ConvertSpecificEnergy(QStringLiteral("BTU/LB"), QStringLiteral("J/KG"), btuPerLb).valueOr(0.0);
}

int GetArgonProperties(const QString& name, double T, double& meanHeatCapacity, double& enthalpy, double& entropy,
                       double& lowerBound, double& upperBound)
{
    if (name != kArgon) {
        Beep();
        return 0;
    }
    const idealgas::ArgonState at = idealgas::ArgonShomate(T);
    const idealgas::ArgonState reference = idealgas::ArgonShomate(kComponentReferenceT);
    meanHeatCapacity = (at.cp + reference.cp) / 2.0;
    enthalpy = at.h;
    entropy = at.s;
    lowerBound = idealgas::kArgonLowerBound;
    upperBound = idealgas::kArgonUpperBound;
    return T > idealgas::kArgonUpperBound ? kStatusAboveRange : 0;
}

double GetIdealGasComponentEnthalpy(int row, double T, const ComponentIdealGasTable& table, int& status)
{
    status = kStatusFailed;
    if (row < 1 || row > table.count())
        return 0.0;
    status = hasCoefficients(table, row) ? 0 : kStatusFailed;
    const QString& name = table.Name[row];
    if (name == kArgon) {
        // The flue-gas fit, 0 at 273.15 K like every other component; a row
        // without coefficients still fails.
        return GetFlueGasEnthalpyDifference(name, T, kComponentReferenceT);
    }
    if (status != 0)
        return 0.0;
    if (name == QLatin1String("Water") || name == QLatin1String("Steam")) {
        double h = kMissingValue;
        if (name == QLatin1String("Water")) {
            double latent = 0.0;
            bool failed = false;
            int region = 0;
            h = GetWaterEnthalpy(kModelH2OTX, T, 0.0, 1.0, latent, failed, region);
            if (failed)
                h = kMissingValue;
        } else {
            int steamStatus = 0;
            const double kJ = GetLowPressureVapourEnthalpy(T, steamStatus);
            h = IsMissingValue(kJ) ? kMissingValue : kJ * 1000.0;
        }
        if (IsMissingValue(h)) {
            status = kStatusFailed;
            return 0.0;
        }
        return h;
    }
    const double M = table.MolarMass[row];
    if (!IsPositive(M)) {
        status = kStatusFailed;
        return 0.0;
    }
    // the same continuation on both ends, so that 273.15 K gives 0 below a fit that starts above it
    return (boundedPolynomial(table, row, T) - boundedPolynomial(table, row, kComponentReferenceT)) / M;
}

bool GetIdealGasComponentProperties(int row, double T, const ComponentCriticalTable& critical,
                                    const ComponentIdealGasTable& idealGas, double& enthalpy,
                                    double& heatOfVaporization, double& heatCapacity)
{
    enthalpy = heatOfVaporization = heatCapacity = 0.0;
    if (row < 1 || row > critical.count() || row > idealGas.count())
        return false;
    if (IsNearZero(critical.Tc[row]))
        return false;
    if (IsNearZero(critical.MolarMass[row])) {
        gCalcError.ErrorCode = kErrorMolecularWeights;
        return false;
    }
    int status = 0;
    const double h = GetIdealGasComponentEnthalpy(row, T, idealGas, status);
    if (status != 0)
        return false;
    bool failed = false;
    const double cp = GetComponentIdealGasHeatCapacity(row, T, idealGas, failed);
    if (failed)
        return false;
    const QString& name = idealGas.Name[row];
    if (name.isEmpty()) {
        gCalcError.ErrorCode = kErrorCompoundNameMissing;
        return false;
    }
    // the heat of vaporization is given where the library has it; its code does not matter here
    int code = 0;
    heatOfVaporization = GetHeatOfVaporization(kPetroSI, GetLibraryComponentName(name), T, critical.Tc[row], code);
    if (code != 0)
        heatOfVaporization = 0.0;
    gCalcError.ErrorCode = 0;
    enthalpy = h;
    heatCapacity = cp;
    return true;
}

bool GetIdealGasMixtureEnthalpy(const Fractions& x, double T, const ComponentCriticalTable& critical,
                                const ComponentIdealGasTable& idealGas, double& enthalpy, double& heatCapacity)
{
    enthalpy = heatCapacity = 0.0;
    double sum = 0.0, mass = 0.0, h = 0.0, cp = 0.0;
    for (int i = 1; i <= ComponentCount(x); ++i) {
        if (!(x[i] > 0.0))
            continue;
        double hi = 0.0, hv = 0.0, cpi = 0.0;
        if (!GetIdealGasComponentProperties(i, T, critical, idealGas, hi, hv, cpi))
            return false;
        const double m = x[i] * idealGas.MolarMass[i];
        sum += x[i];
        mass += m;
        h += m * hi;
        cp += m * cpi;
    }
    if (!(sum > 0.0) || !(mass > 0.0))
        return false;
    enthalpy = h / mass;
    heatCapacity = cp / mass;
    return true;
}

double GetIdealGasComponentEntropy(const QString& name, double T, int& status)
{
    status = 0;
    if (name == kArgon)
        return kMissingValue;
    if (T <= 0.0) {
        status = kStatusBelowRange;
        return kMissingValue;
    }
    double A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0, lo = 0, hi = 0;
    status = CallTAB7A1_2(kPetroSI, GetLibraryComponentName(name), A, B, C, D, E, F, G, lo, hi);
    if (status != 0)
        return kMissingValue;
    (void)A;
    const double S = B * std::log(T) + 2.0 * C * T + 1.5 * D * T * T + (4.0 / 3.0) * E * T * T * T +
                     1.25 * F * T * T * T * T + G;
    if (!IsNearZero(lo) && !IsPositive(S)) {
        status = kStatusBelowRange;
        return kMissingValue;
    }
    if (!IsNearZero(hi) && T > hi) {
        status = kStatusAboveRange;
        return kMissingValue;
    }
    return S;
}

}  // namespace voran
