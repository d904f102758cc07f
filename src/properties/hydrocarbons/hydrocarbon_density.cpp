#include "properties/hydrocarbons/hydrocarbon_density.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "properties/components/component_lookup.h"
#include "properties/components/component_table_load.h"
#include "properties/components/composition_classes.h"
#include "properties/hydrocarbons/hydrocarbon_rows.h"
#include "properties/petro/petro_wrappers.h"
#include "properties/streams/calc_error_context.h"
#include "properties/streams/stream_density.h"

namespace voran {

namespace {

bool loadPetroleum()
{
    return LoadPetroleumFractionTable() == TableLoadCode::Ok && gPetroFractions.ValidCount > 0;
}

bool done(int code, double value)
{
    gCalcError.ErrorCode = code;
    return code == 0 && value > 0.0;
}

// Vapour pressure of a row: Lee-Kesler from its critical constants, or
// from the fraction's boiling point and gravity; 0 when neither answers.
double vapourPressure(double T, double Tc, double Pc, double omega, double meabp, double sg)
{
    double psat = 0.0;
    if (CallPROC5A1_16(kPetroSI, kPetroSI, T, Tc, Pc, omega, psat) == 0)
        return psat;
    if (CallPROC5A1_19(kPetroSI, kPetroSI, T, meabp, sg, psat) == 0)
        return psat;
    return 0.0;
}

int saturatedLiquid(double T, double Tc, double Pc, double rackettZ, double volume, double srkOmega, double& rho)
{
    const int code = CallPROC6A2_13(kPetroSI, kPetroSI, T, Tc, Pc, rackettZ, rho);
    return code == 0 ? 0 : CallPROC6A2_15(kPetroSI, kPetroSI, T, Tc, volume, srkOmega, rho);
}

}  // namespace

double GetPetroleumFractionDensity(int stream, int code, const Fractions& x, double T, double P, int& status)
{
    status = -1;
    int leading = 0;
    if (!LeadingPetroleumFraction(stream, x, leading))
        return FailMethod(0, status);
    const double meabp = gPetroFractions.MeABP[leading];
    const double sg = gPetroFractions.SpecificGravity[leading];
    double rho = 0.0;
    int last = 0;
    if (code == kDensityPFS) {
        last = CallPROC6A3_6(kPetroSI, kPetroSI, T, meabp, sg, rho);
    } else if (code == kDensityPFC) {
        double rho0 = 0.0;
        last = CallPROC6A3_5(kPetroSI, kPetroSI, T, meabp, sg, rho0);
        if (last == 0 && P > kAtmosphere)
            last = CallPROC6A3_10(kPetroSI, kPetroSI, T, P, rho0, meabp, sg, rho);
        else if (last == 0)
            rho = rho0;
    } else {
        Beep();
        return FailMethod(kErrorDensityFailed, status);
    }
    if (last != 0 || !(rho > 0.0))
        return FailMethod(last != 0 ? last : kErrorDensityFailed, status);
    gCalcError.ErrorCode = 0;
    status = 0;
    return rho;
}

bool GetHydrocarbonMixtureDensity(int code, const Fractions& x, double T, double P,
                                  const ComponentCriticalTable& critical, const PetroleumFractionTable& petroleum,
                                  double& molarDensity)
{
    molarDensity = 0.0;
    PackedRows r;
    if (!PackRows(x, critical, &petroleum, r)) {
        gCalcError.ErrorCode = kErrorComposition;
        return false;
    }
    int last = 0;
    switch (code) {
    case kDensityNPG:
        last = CallPROC6B2_2(kPetroSI, kPetroSI, T, P, r.x, r.Tc, r.Pc, r.omega, molarDensity);
        break;
    case kDensityHCG:
    case kDensityHCV:
        last = CallPROC6B2_1(kPetroSI, kPetroSI, T, P, r.x, r.Tc, r.Pc, r.omega, molarDensity);
        break;
    case kDensityHCC:
        last = CallPROC6A3_4(kPetroSI, kPetroSI, T, P, r.x, r.Tc, r.characteristicVolume, r.srkOmega, molarDensity);
        break;
    case kDensityHCS:
        last = CallPROC6A3_1(kPetroSI, kPetroSI, T, r.x, r.Tc, r.Pc, r.Vc, r.rackettZ, molarDensity);
        if (last != 0)
            last = CallPROC6A3_2(kPetroSI, kPetroSI, T, r.x, r.Tc, r.characteristicVolume, r.srkOmega, molarDensity);
        break;
    default:
        gCalcError.ErrorCode = kErrorDensityFailed;
        return false;
    }
    return done(last, molarDensity);
}

bool GetHydrocarbonComponentDensity(int stream, int row, int code, double T, double P,
                                    const ComponentCriticalTable& critical, const PetroleumFractionTable& petroleum,
                                    double& molarDensity)
{
    molarDensity = 0.0;
    if (row < 1 || row > critical.count()) {
        gCalcError.ErrorCode = kErrorCriticalConstants;
        return false;
    }
    const double Tc = critical.Tc[row], Pc = critical.Pc[row], omega = critical.Omega[row];
    const double meabp = ValueAt(petroleum.MeABP, row), sg = ValueAt(petroleum.SpecificGravity, row);
    const double rackettZ = ValueAt(petroleum.RackettZ, row);
    const double volume = ValueAt(petroleum.CharacteristicVolume, row);
    const double srkOmega = ValueAt(petroleum.SrkOmega, row) != 0.0 ? ValueAt(petroleum.SrkOmega, row) : omega;
    int last = 0;
    switch (code) {
    case kDensitySRK: {
        const ComponentList& c = gTask.Components;
        int component = row;
        if (row > c.Count) {
            if (c.Count != 1) {
                gCalcError.ErrorCode = kErrorDensityFailed;
                return false;
            }
            component = 1;
        }
        double rho = 0.0;
        const double M = ValueAt(c.MolarMass, component);
        if (!GetPureComponentDensity(stream, component, kDensitySRK, false, T, P, 0.0, rho) || !(M > 0.0))
            return false;
        molarDensity = rho / M;
        return done(0, molarDensity);
    }
    case kDensityNPG:
    case kDensityHCG: {
        // a gas below its vapour pressure: above it, the saturated vapour
        const double psat = vapourPressure(T, Tc, Pc, omega, meabp, sg);
        const double p = psat > 0.0 && P > psat ? psat : P;
        last = CallPROC6B1_8(kPetroSI, kPetroSI, T, p, Tc, Pc, omega, molarDensity);
        break;
    }
    case kDensityHCV:
        last = CallPROC6B1_8(kPetroSI, kPetroSI, T, P, Tc, Pc, omega, molarDensity);
        break;
    case kDensityHCC: {
        double saturated = 0.0;
        last = saturatedLiquid(T, Tc, Pc, rackettZ, volume, srkOmega, saturated);
        const double psat = vapourPressure(T, Tc, Pc, omega, meabp, sg);
        if (last == 0)
            last = CallPROC6A2_23(kPetroSI, kPetroSI, T, Tc, P, Pc, srkOmega, psat, saturated, molarDensity);
        break;
    }
    case kDensityHCS:
        last = saturatedLiquid(T, Tc, Pc, rackettZ, volume, srkOmega, molarDensity);
        break;
    default:
        gCalcError.ErrorCode = kErrorDensityFailed;
        return false;
    }
    return done(last, molarDensity);
}

double GetHydrocarbonDensity(int stream, int code, const Fractions& x, double T, double P, int& status)
{
    status = -1;
    if (LoadCriticalConstantTable() != TableLoadCode::Ok || gCritical.ValidCount <= 0)
        return FailMethod(kErrorCriticalConstants, status);
    if (!loadPetroleum())
        return FailMethod(kErrorApiConstants, status);
    int leading = 0;
    const int kind = ClassifyComposition(stream, x, leading);
    double M = 0.0, n = 0.0;
    bool ok = false;
    switch (kind) {
    case kCompositionCompound:
        M = ValueAt(gTask.Components.MolarMass, leading);
        ok = GetHydrocarbonComponentDensity(stream, leading, code, T, P, gCritical, gPetroFractions, n);
        break;
    case kCompositionMixture: {
        M = ValueAt(gTask.Components.MolarMass, leading);
        const ComponentCriticalTable parts = ValueAt(gCriticalMixtures, leading);
        ok = GetHydrocarbonMixtureDensity(code, TableFractions(parts), T, P, parts,
                                          ValueAt(gPetroFractionMixtures, leading), n);
        break;
    }
    case kCompositionCompounds:
    case kCompositionWithMixtures:
        M = MeanMolarMassOf(x);
        ok = GetHydrocarbonMixtureDensity(code, x, T, P, gCritical, gPetroFractions, n);
        break;
    default:
        break;
    }
    const double rho = ok && M > 0.0 ? n * M : 0.0;
    if (!(rho > 0.0))
        return FailMethod(gCalcError.ErrorCode != 0 ? gCalcError.ErrorCode : kErrorDensityFailed, status);
    status = 0;
    return rho;
}

}  // namespace voran
