#include "properties/natgas/natural_gas.h"

#include "properties/basis/stream_composition.h"
#include "properties/components/component_table_load.h"
#include "properties/components/component_table_mixing.h"
#include "properties/components/component_tables.h"
#include "properties/kernel/natgas/natural_gas_viscosity.h"
#include "properties/kernel/natgas/natural_gas_z.h"
#include "properties/streams/calc_error_context.h"
#include "properties/streams/stream_density.h"

namespace voran {

namespace {

double fail(int code, int& status)
{
    gCalcError.ErrorCode = code;
    status = -1;
    return 0;
}

// The mixing rule's constants; the error count is the caller's to judge.
bool mixPseudoCritical(const Fractions& x, MixedCritical& m)
{
    if (LoadCriticalConstantTable() != TableLoadCode::Ok || gCritical.ValidCount <= 0) {
        if (gCalcError.ErrorCode == 0)
            gCalcError.ErrorCode = kErrorCriticalConstants;
        return false;
    }
    m = MixCriticalConstants(x, TaskMolarMasses(), gCritical);
    return true;
}

}  // namespace

bool GetNaturalGasPseudoCritical(const Fractions& x, double& molarMass, double& Tpc, double& Ppc)
{
    molarMass = Tpc = Ppc = 0;
    MixedCritical m;
    if (!mixPseudoCritical(x, m))
        return false;
    if (m.Errors != 0 || !(m.Tc > 0) || !(m.Pc > 0)) {
        gCalcError.ErrorCode = kErrorCriticalConstants;
        return false;
    }
    molarMass = m.M;
    Tpc = m.Tc;
    Ppc = m.Pc;
    return true;
}

double GetNaturalGasDensity(const Fractions& x, double T, double P, int& status)
{
    status = -1;
    double M = 0, Tpc = 0, Ppc = 0;
    if (!GetNaturalGasPseudoCritical(x, M, Tpc, Ppc))
        return 0;
    const NaturalGasZSolution z = SearchNaturalGasZ(T / Tpc, P / Ppc);
    switch (z.status) {
    case NaturalGasZStatus::Ok:
        break;
    case NaturalGasZStatus::NotConverged:
    case NaturalGasZStatus::TooManySteps:
        return fail(kErrorDensityIterations, status);
    case NaturalGasZStatus::OutOfRange:
        return fail(kErrorDensityFailed, status);
    }
    int code = 0;
    const double n = IdealGasMolarDensity(P, T, code);
    const double rho = code == 0 ? M * n / z.Z : 0;
    if (!(rho > 0))
        return fail(kErrorDensityFailed, status);
    status = 0;
    return rho;
}

double GetNaturalGasViscosity(const Fractions& x, double T, double density, int& status)
{
    status = -1;
    MixedCritical m;
    if (!mixPseudoCritical(x, m))
        return 0;
    // only the molar mass of the rule is needed: its error count is not consulted
    if (!(m.M > 0))
        return fail(kErrorCriticalConstants, status);
    double mu = 0;
    if (!NaturalGasViscosityFromDensity(m.M, T, density, mu))
        return fail(kErrorDensityFailed, status);
    status = 0;
    return mu;
}

}  // namespace voran
