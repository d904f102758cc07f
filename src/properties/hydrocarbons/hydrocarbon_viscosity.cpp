#include "properties/hydrocarbons/hydrocarbon_viscosity.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "properties/components/component_functions.h"
#include "properties/components/component_table_load.h"
#include "properties/components/component_table_mixing.h"
#include "properties/components/composition_classes.h"
#include "properties/components/stream_component_tables.h"
#include "properties/hydrocarbons/hydrocarbon_density.h"
#include "properties/hydrocarbons/hydrocarbon_rows.h"
#include "properties/petro/petro_wrappers.h"
#include "properties/streams/calc_error_context.h"

namespace voran {

namespace {

bool done(int code, double value)
{
    gCalcError.ErrorCode = code != 0 ? code : (value > 0.0 ? 0 : kErrorViscosityFailed);
    return code == 0 && value > 0.0;
}

bool isGasCode(int code)
{
    return code <= kDensityHCV && code >= kDensitySRK;
}

// A gas at a reduced pressure above 0.6 by the dense-gas correction from its
// reduced density rho Vc / M.
int denseGas(double mu0, double M, double density, double Vc, double Tc, double Pc, double P, double& mu)
{
    mu = mu0;
    if (!(Tc > 0.0 && Pc > 0.0 && Vc > 0.0) || !(P / Pc > kDenseReducedPressure))
        return 0;
    if (!(density > 0.0) || !(M > 0.0))
        return kErrorDensityFailed;
    return CallPROC11B4_1(kPetroSI, kPetroSI, mu0, M, density / (M / Vc), Tc, Pc, mu);
}

}  // namespace

double GetPetroleumFractionViscosity(int stream, int code, const Fractions& x, double T, double P, double density,
                                     int& status)
{
    status = -1;
    int leading = 0;
    if (!LeadingPetroleumFraction(stream, x, leading))
        return FailMethod(0, status);
    const double meabp = gPetroFractions.MeABP[leading];
    const double sg = gPetroFractions.SpecificGravity[leading];
    const double kv100 = ValueAt(gPetroFractions.KV100, leading);
    const double kv210 = ValueAt(gPetroFractions.KV210, leading);
    int last = 0;
    double nu = 0.0;
    if (kv100 > 0.0 && kv210 > 0.0)
        nu = GetViscosityFromTwoPoints(kPetroSI, kPetroSI, kv100, kv210, T, last);
    else
        last = CallPROC11A4_1(kPetroSI, kPetroSI, T, kv100, nu);
    if (last != 0 || !(nu > 0.0))
        nu = GetViscosityFromBoilingPoint(kPetroSI, kPetroSI, meabp, sg, T, last);
    double mu = 0.0;
    if (last == 0) {
        if (code == kDensityPFS) {
            mu = nu * density;
        } else if (code == kDensityPFC) {
            mu = nu * density;
            if (P > kAtmosphere)
                last = CallPROC11A5_5(kPetroSI, kPetroSI, nu * density, P, mu);
        } else {
            Beep();
            return FailMethod(kErrorViscosityFailed, status);
        }
    }
    if (!done(last, mu))
        return FailMethod(0, status);
    status = 0;
    return mu;
}

bool GetHydrocarbonComponentViscosity(int row, int code, double T, double P, double density,
                                      const ComponentCriticalTable& critical, double& viscosity)
{
    viscosity = 0.0;
    if (row < 1 || row > critical.count()) {
        gCalcError.ErrorCode = kErrorCriticalConstants;
        return false;
    }
    const QString name = GetLibraryComponentName(critical.Name[row]);
    const double Tc = critical.Tc[row], Pc = critical.Pc[row], Vc = critical.Vc[row];
    const double omega = critical.Omega[row], M = critical.MolarMass[row];
    int last = 0;
    if (isGasCode(code)) {
        double mu0 = 0.0;
        last = CallPROC11B1_1(kPetroSI, kPetroSI, name, T, mu0);
        if (last != 0 && code != kDensityNPG)
            last = CallPROC11B1_3(kPetroSI, kPetroSI, M, T, Tc, Pc, mu0);
        if (last == 0)
            last = denseGas(mu0, M, density, Vc, Tc, Pc, P, viscosity);
    } else if (code == kDensityHCC || code == kDensityHCS) {
        last = CallPROC11A2_1(kPetroSI, kPetroSI, name, T, viscosity);
        if (last == 0 && code == kDensityHCC && Pc > 0.0 && P / Pc > kDenseReducedPressure) {
            const double saturated = viscosity;
            last = M < kHeavyLiquidMolarMass
                       ? CallPROC11A5_1(kPetroSI, kPetroSI, T, P, Tc, Pc, omega, 0.0, saturated, viscosity)
                       : CallPROC11A5_5(kPetroSI, kPetroSI, saturated, P, viscosity);
        }
    } else {
        gCalcError.ErrorCode = kErrorViscosityFailed;
        return false;
    }
    return done(last, viscosity);
}

bool GetHydrocarbonMixtureViscosity(int stream, int code, const Fractions& x, double T, double P, double density,
                                    const ComponentCriticalTable& critical, const PetroleumFractionTable& petroleum,
                                    double& viscosity)
{
    viscosity = 0.0;
    if (!isGasCode(code) && code != kDensityHCC && code != kDensityHCS) {
        gCalcError.ErrorCode = kErrorViscosityFailed;
        return false;
    }
    PackedRows r;
    if (!PackRows(x, critical, &petroleum, r)) {
        gCalcError.ErrorCode = kErrorComposition;
        return false;
    }
    std::vector<double> mu(size_t(r.size()), 0.0);
    for (int k = 0; k < r.size(); ++k) {
        const int row = r.row[size_t(k)];
        double n = 0.0;
        if (!GetHydrocarbonComponentDensity(stream, row, code, T, P, critical, petroleum, n) ||
            !GetHydrocarbonComponentViscosity(row, code, T, P, n * r.M[size_t(k)], critical, mu[size_t(k)]))
            return false;
    }
    int last = 0;
    if (isGasCode(code)) {
        const KayMixture kay = MixKayRule(x, Fractions(critical.MolarMass.begin(), critical.MolarMass.end()), critical);
        double low = 0.0;
        last = CallPROC11B2_1(kPetroSI, kPetroSI, r.x, r.M, mu, low);
        if (last == 0)
            last = denseGas(low, kay.M, density, kay.Vc, kay.Tc, kay.Pc, P, viscosity);
    } else {
        last = CallPROC11A3_1(r.x, mu, viscosity);
    }
    return done(last, viscosity);
}

double GetHydrocarbonViscosity(int stream, int code, const Fractions& x, double T, double P, double density,
                               int& status)
{
    status = -1;
    if (LoadCriticalConstantTable() != TableLoadCode::Ok || gCritical.ValidCount <= 0)
        return FailMethod(kErrorCriticalConstants, status);
    if (LoadPetroleumFractionTable() != TableLoadCode::Ok || gPetroFractions.ValidCount <= 0)
        return FailMethod(kErrorApiConstants, status);
    int leading = 0;
    const int kind = ClassifyComposition(stream, x, leading);
    double mu = 0.0;
    bool ok = false;
    if (leading != 0) {
        switch (kind) {
        case kCompositionCompound:
            ok = GetHydrocarbonComponentViscosity(leading, code, T, P, density, gCritical, mu);
            break;
        case kCompositionMixture: {
            const ComponentCriticalTable parts = ValueAt(gCriticalMixtures, leading);
            ok = GetHydrocarbonMixtureViscosity(stream, code, TableFractions(parts), T, P, density, parts,
                                                ValueAt(gPetroFractionMixtures, leading), mu);
            break;
        }
        case kCompositionCompounds:
            ok = GetHydrocarbonMixtureViscosity(stream, code, x, T, P, density, gCritical, gPetroFractions, mu);
            break;
        case kCompositionWithMixtures: {
            ComponentCriticalTable own;
            PetroleumFractionTable ownPetroleum;
            ok = BuildStreamCriticalTable(stream, own, false) && BuildStreamPetroleumTable(stream, ownPetroleum) &&
                 GetHydrocarbonMixtureViscosity(stream, code, TableFractions(own), T, P, density, own, ownPetroleum,
                                                mu);
            break;
        }
        default:
            break;
        }
    }
    if (!ok || !(mu > 0.0))
        return FailMethod(gCalcError.ErrorCode != 0 ? gCalcError.ErrorCode : kErrorViscosityFailed, status);
    status = 0;
    return mu;
}

}  // namespace voran
