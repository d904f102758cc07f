#include "properties/hydrocarbons/hydrocarbon_enthalpy.h"

#include "core/task/task.h"
#include "properties/basis/component_method_fractions.h"
#include "properties/components/component_table_load.h"
#include "properties/components/composition_classes.h"
#include "properties/hydrocarbons/hydrocarbon_rows.h"
#include "properties/idealgas/ideal_gas_components.h"
#include "properties/petro/petro_wrappers.h"
#include "properties/streams/calc_error_context.h"
#include "properties/water/water_properties.h"

#include <cmath>

namespace voran {

namespace {

constexpr int kBelowRange = 102;
constexpr int kAboveRange = 116;
constexpr int kWaterWithoutEnthalpy = 115;

void enterContext(double T, double P)
{
    CalcErrorContext& c = gCalcError;
    c.ErrorCode = 0;
    c.PropertyName = QStringLiteral("Enthalpy");
    c.Temperature = T;
    c.Pressure = P;
}

bool idealGasOf(int row, double T, const ComponentCriticalTable& critical, const ComponentIdealGasTable& idealGas,
                double& h)
{
    double hv = 0.0, cp = 0.0;
    return GetIdealGasComponentProperties(row, T, critical, idealGas, h, hv, cp);
}

bool isHydrocarbon(const QString& name)
{
    return !IsWaterComponentName(name);
}

// The enthalpy of a water component at its partial pressure: steam as
// vapour, water as liquid; where the water method fails, the ideal gas.
bool waterPartEnthalpy(int row, double T, double P, const ComponentCriticalTable& critical,
                       const ComponentIdealGasTable& idealGas, double& h)
{
    const bool steam = critical.Name[row] == QLatin1String("Steam");
    const int code = gCalcError.ErrorCode;
    double latent = 0.0;
    bool failed = true;
    int region = 0;
    if (P > 0.0)
        h = GetWaterEnthalpy(steam ? kModelH2OVTP : kModelH2OLTP, T, P, 0.0, latent, failed, region);
    gCalcError.ErrorCode = code;
    if (!failed)
        return true;
    const bool ok = idealGasOf(row, T, critical, idealGas, h);
    gCalcError.ErrorCode = code;
    return ok;
}

}  // namespace

double GetPetroleumEnthalpyFromWatsonK(double watsonK, double sg, double T, double P, int& status)
{
    status = -1;
    const double Tb = std::pow(watsonK * sg, 3.0);  // R
    if (!(P > 0.0)) {
        const int code = CallPROC4D4_1(kPetroEnglish, kPetroSI, Tb, sg, P);
        if (code != 0)
            return FailMethod(code, status);
    }
    double h = 0.0, hIdeal = 0.0;
    int code = CallPROC7B4_7(kPetroSI, kPetroSI, watsonK, sg, T, P, h, hIdeal);
    if (code != 0)
        return FailMethod(code, status);
    double reference = 0.0;
    code = CallPROC7B4_7(kPetroSI, kPetroSI, watsonK, sg, kComponentReferenceT, P, reference, hIdeal);
    if (code == kBelowRange) {
        // a light fraction: the reference is continued linearly from the
        // lowest temperature the procedure accepts
        double Tc = 0.0;
        code = CallPROC4D3_1(kPetroEnglish, kPetroSI, Tb, sg, Tc);
        if (code != 0)
            return FailMethod(code, status);
        const double T1 = 0.3 * Tc * 1.001;
        double h1 = 0.0, h2 = 0.0;
        code = CallPROC7B4_7(kPetroSI, kPetroSI, watsonK, sg, T1, P, h1, hIdeal);
        if (code == 0)
            code = CallPROC7B4_7(kPetroSI, kPetroSI, watsonK, sg, T1 + 1.0, P, h2, hIdeal);
        reference = h1 - (h2 - h1) * (T1 - kComponentReferenceT);
    }
    if (code != 0)
        return FailMethod(code, status);
    status = 0;
    return h - reference;
}

double GetPetroleumFractionEnthalpy(int stream, double T, double P, int& status, bool measured, bool taskUnits)
{
    status = -1;
    if (stream == 0)
        return 0.0;
    enterContext(T, P);
    Fractions x;
    if (!GetComponentMethodFractions(stream, measured, taskUnits, T, P, 0.0, x))
        return FailMethod(kErrorComposition, status);
    int leading = 0;
    if (!LeadingPetroleumFraction(stream, x, leading))
        return FailMethod(0, status);
    const double meabp = gPetroFractions.MeABP[leading];
    const double sg = gPetroFractions.SpecificGravity[leading];
    int code = 0;
    const double K = GetWatsonFactor(kPetroSI, meabp, sg, code);
    if (code != 0)
        return FailMethod(code, status);
    return GetPetroleumEnthalpyFromWatsonK(K, sg, T, P, status);
}

bool GetHydrocarbonComponentEnthalpy(int row, double T, double P, const ComponentCriticalTable& critical,
                                     const ComponentIdealGasTable& idealGas, double& enthalpy)
{
    enthalpy = 0.0;
    if (row < 1 || row > critical.count() || critical.Name[row].trimmed().isEmpty()) {
        gCalcError.ErrorCode = kErrorCompoundNameMissing;
        return false;
    }
    const double Tc = critical.Tc[row], Pc = critical.Pc[row];
    const double omega = critical.Omega[row], M = critical.MolarMass[row];
    double hIdeal = 0.0;
    if (!idealGasOf(row, T, critical, idealGas, hIdeal) || !(Tc > 0.0) || !(Pc > 0.0))
        return false;
    double h = 0.0;
    int code = CallPROC7B3_7(kPetroSI, kPetroSI, T, P, Tc, Pc, omega, M, hIdeal, h);
    if (code == kBelowRange || code == kAboveRange) {
        // outside the procedure's temperatures: its value at the bound plus
        // the ideal gas's change from there
        double bound = 0.0;
        if (code == kBelowRange) {
            bound = ValueAt(idealGas.Tmin, row);
            if (bound <= 0.0 || bound < 0.3 * Tc)
                bound = 0.3 * Tc;
        } else {
            bound = ValueAt(idealGas.Tmax, row);
            if (bound <= 0.0 || bound > 4.0 * Tc)
                bound = 4.0 * Tc;
        }
        double hIdealBound = 0.0, hBound = 0.0;
        if (!idealGasOf(row, bound, critical, idealGas, hIdealBound))
            return false;
        code = CallPROC7B3_7(kPetroSI, kPetroSI, bound, P, Tc, Pc, omega, M, hIdealBound, hBound);
        if (code == 0)
            h = hBound + (hIdeal - hIdealBound);
    }
    if (code != 0) {
        gCalcError.ErrorCode = kErrorEnthalpyFailed;
        return false;
    }
    gCalcError.ErrorCode = 0;
    enthalpy = h;
    return true;
}

bool GetHydrocarbonMixtureEnthalpy(const Fractions& x, double T, double P, const ComponentCriticalTable& critical,
                                   const ComponentIdealGasTable& idealGas, double& enthalpy,
                                   double& idealGasEnthalpy)
{
    enthalpy = idealGasEnthalpy = 0.0;
    double total = 0.0;
    for (int i = 1; i <= ComponentCount(x); ++i)
        total += x[size_t(i)] > 0.0 ? x[size_t(i)] : 0.0;
    PackedRows hc;
    if (!(total > 0.0) || !PackRows(x, critical, nullptr, hc, isHydrocarbon))
        return false;
    double meanHc = 0.0, Tpc = 0.0;
    for (int k = 0; k < hc.size(); ++k) {
        meanHc += hc.x[size_t(k)] * hc.M[size_t(k)];
        Tpc += hc.x[size_t(k)] * hc.Tc[size_t(k)];
    }
    std::vector<double> hIdeal(size_t(hc.size()), 0.0);
    for (int k = 0; k < hc.size(); ++k) {
        if (!idealGasOf(hc.row[size_t(k)], T, critical, idealGas, hIdeal[size_t(k)]) || !(meanHc > 0.0))
            return false;
        idealGasEnthalpy += hc.x[size_t(k)] * hc.M[size_t(k)] / meanHc * hIdeal[size_t(k)];
    }

    // water and steam at their partial pressure, the hydrocarbons at theirs
    Fractions dry = x;
    PackedRows water;
    double waterShare = 0.0, meanWater = 0.0;
    if (PackRows(x, critical, nullptr, water, IsWaterComponentName)) {
        for (int k = 0; k < water.size(); ++k) {
            waterShare += x[size_t(water.row[size_t(k)])] / total;
            meanWater += water.x[size_t(k)] * water.M[size_t(k)];
            dry[size_t(water.row[size_t(k)])] = 0.0;
        }
    }
    const double Pw = P * waterShare;
    const double Phc = P - Pw;

    double hHc = 0.0;
    int code = CallPROC7B4_1(kPetroSI, kPetroSI, T, Phc, hc.x, hc.Tc, hc.Pc, hc.omega, hc.M, hIdeal, hHc);
    if (code == kBelowRange || code == kAboveRange) {
        const double bound = code == kBelowRange ? 0.3 * Tpc / 0.999 : 4.0 * Tpc * 0.999;
        double hBound = 0.0, hIdealBound = 0.0;
        if (!GetHydrocarbonMixtureEnthalpy(dry, bound, Phc, critical, idealGas, hBound, hIdealBound))
            return false;
        hHc = hBound + (idealGasEnthalpy - hIdealBound);
        code = 0;
    }
    if (code != 0) {
        // any other failure of the procedure is a failure, not an enthalpy
        gCalcError.ErrorCode = code;
        return false;
    }

    // several water components are weighted by their mass within the water part
    double hWater = 0.0;
    for (int k = 0; k < water.size(); ++k) {
        double h = 0.0;
        if (!waterPartEnthalpy(water.row[size_t(k)], T, Pw, critical, idealGas, h)) {
            gCalcError.ErrorCode = kWaterWithoutEnthalpy;
            return false;
        }
        hWater += water.x[size_t(k)] * water.M[size_t(k)] / meanWater * h;
    }
    const double yHc = Phc / P, yW = Pw / P;
    enthalpy = (hHc * yHc * meanHc + hWater * yW * meanWater) / (meanHc * yHc + meanWater * yW);
    gCalcError.ErrorCode = 0;
    return true;
}

double GetHydrocarbonEnthalpy(int stream, double T, double P, int& status, bool measured, bool taskUnits)
{
    status = -1;
    if (stream == 0 || !(T > 0.0) || !(P > 0.0))
        return 0.0;
    enterContext(T, P);
    if (LoadCriticalConstantTable() != TableLoadCode::Ok || LoadIdealGasTable() != TableLoadCode::Ok ||
        gCritical.ValidCount <= 0 || gIdealGas.ValidCount <= 0)
        return FailMethod(gCalcError.ErrorCode != 0 ? gCalcError.ErrorCode : kErrorCriticalConstants, status);
    Fractions x;
    if (!GetComponentMethodFractions(stream, measured, taskUnits, T, P, 0.0, x))
        return FailMethod(kErrorComposition, status);
    int leading = 0;
    const int kind = ClassifyComposition(stream, x, leading);
    double h = 0.0, hIdeal = 0.0, cp = 0.0;
    bool ok = false;
    switch (kind) {
    case kCompositionCompound:
        ok = GetHydrocarbonComponentEnthalpy(leading, T, P, gCritical, gIdealGas, h) ||
             idealGasOf(leading, T, gCritical, gIdealGas, h);
        break;
    case kCompositionMixture: {
        const ComponentCriticalTable parts = ValueAt(gCriticalMixtures, leading);
        const ComponentIdealGasTable partsIdeal = ValueAt(gIdealGasMixtures, leading);
        const Fractions y = TableFractions(parts);
        ok = GetHydrocarbonMixtureEnthalpy(y, T, P, parts, partsIdeal, h, hIdeal) ||
             GetIdealGasMixtureEnthalpy(y, T, parts, partsIdeal, h, cp);
        break;
    }
    case kCompositionCompounds:
    case kCompositionWithMixtures:
        ok = GetHydrocarbonMixtureEnthalpy(x, T, P, gCritical, gIdealGas, h, hIdeal) ||
             GetIdealGasMixtureEnthalpy(x, T, gCritical, gIdealGas, h, cp);
        break;
    default:
        break;
    }
    if (!ok)
        return FailMethod(gCalcError.ErrorCode != 0 ? gCalcError.ErrorCode : kErrorEnthalpyFailed, status);
    gCalcError.ErrorCode = 0;
    status = 0;
    return h;
}

}  // namespace voran
