#include "properties/hydrocarbons/srk_methods.h"

#include "core/task/task.h"
#include "properties/basis/component_method_fractions.h"
#include "properties/components/component_lookup.h"
#include "properties/components/component_table_load.h"
#include "properties/components/composition_classes.h"
#include "properties/components/stream_component_tables.h"
#include "properties/hydrocarbons/hydrocarbon_rows.h"
#include "properties/idealgas/ideal_gas_streams.h"
#include "properties/petro/petro_wrappers.h"
#include "properties/streams/calc_error_context.h"

namespace voran {

namespace {

bool loadCritical()
{
    if (LoadCriticalConstantTable() != TableLoadCode::Ok || gCritical.ValidCount <= 0) {
        if (gCalcError.ErrorCode == 0)
            gCalcError.ErrorCode = kErrorCriticalConstants;
        return false;
    }
    if (!EnsureTaskMolarMasses()) {
        if (gCalcError.ErrorCode == 0)
            gCalcError.ErrorCode = kErrorMolecularWeights;
        return false;
    }
    return true;
}

// The components the equation is given for a composition class: the leading
// compound alone, a mixture's parts, the task's components or the stream's
// own table. Petroleum fractions and other mixes have none.
bool srkComponents(int stream, int kind, int leading, const Fractions& x, PackedRows& rows)
{
    switch (kind) {
    case kCompositionCompound: {
        ComponentCriticalTable one;
        return BuildSingleCriticalTable(leading, one) && PackRows(TableFractions(one), one, nullptr, rows);
    }
    case kCompositionMixture: {
        const ComponentCriticalTable parts = ValueAt(gCriticalMixtures, leading);
        return PackRows(TableFractions(parts), parts, nullptr, rows);
    }
    case kCompositionCompounds:
        return PackRows(x, gCritical, nullptr, rows);
    case kCompositionWithMixtures: {
        ComponentCriticalTable own;
        return BuildStreamCriticalTable(stream, own, false) && PackRows(TableFractions(own), own, nullptr, rows);
    }
    default:
        return false;
    }
}

}  // namespace

double GetSrkEnthalpy(int stream, int mode, double T, double P, int& status, bool measured, bool taskUnits)
{
    status = -1;
    if (!loadCritical())
        return FailMethod(0, status);
    // the ideal-gas part, in the caller's error context
    const QString property = gCalcError.PropertyName;
    double cp = 0.0;
    int idealStatus = -1;
    const double h = GetIdealGasEnthalpy(stream, T, P, measured, taskUnits, cp, idealStatus);
    gCalcError.PropertyName = property;
    if (idealStatus != 0)
        return FailMethod(gCalcError.ErrorCode != 0 ? gCalcError.ErrorCode : kErrorEnthalpyFailed, status);
    Fractions x;
    if (!GetComponentMethodFractions(stream, measured, taskUnits, T, P, 0.0, x))
        return FailMethod(kErrorComposition, status);
    const double M = MeanMolarMassOf(x);
    if (!(M > 0.0))
        return FailMethod(kErrorMolecularWeights, status);
    int leading = 0;
    const int kind = ClassifyComposition(stream, x, leading);
    PackedRows rows;
    if (!srkComponents(stream, kind, leading, x, rows))
        return FailMethod(kErrorEnthalpyFailed, status);
    double densest = 0.0, stable = 0.0, densestDeparture = 0.0, stableDeparture = 0.0;
    const int code = CallPROC8D1_1VB_H(kPetroSI, kPetroSI, mode, rows.names, rows.Tc, rows.Pc, rows.Zc, rows.omega,
                                       rows.x, T, P, densest, stable, densestDeparture, stableDeparture);
    if (code != 0)
        return FailMethod(kErrorEnthalpyFailed, status);
    status = 0;
    return (mode == 2 ? cp : h) + stableDeparture / M;
}

double GetSrkDensity(int stream, const Fractions& x, double T, double P, int& status)
{
    status = -1;
    if (!loadCritical())
        return FailMethod(0, status);
    const double M = MeanMolarMassOf(x);
    if (!(M > 0.0))
        return FailMethod(kErrorMolecularWeights, status);
    int leading = 0;
    const int kind = ClassifyComposition(stream, x, leading);
    double first = 0.0, molarDensity = 0.0;
    int code = 0;
    if (kind == kCompositionPetroleum) {
        if (LoadPetroleumFractionTable() != TableLoadCode::Ok || gPetroFractions.ValidCount <= 0)
            return FailMethod(kErrorApiConstants, status);
        code = GetFractionSrkValues(kPetroSI, kPetroSI, ValueAt(gPetroFractions.MeABP, leading),
                                    ValueAt(gPetroFractions.SpecificGravity, leading), kComponentReferenceT, T, P,
                                    first, molarDensity);
    } else {
        PackedRows rows;
        if (!srkComponents(stream, kind, leading, x, rows))
            return FailMethod(kErrorDensityFailed, status);
        code = CallPROC8D1_1VB(kPetroSI, kPetroSI, rows.names, rows.Tc, rows.Pc, rows.Zc, rows.omega, rows.x, T, P,
                               first, molarDensity);
    }
    const double rho = code == 0 ? molarDensity * M : 0.0;
    if (!(rho > 0.0))
        return FailMethod(kErrorDensityFailed, status);
    status = 0;
    return rho;
}

}  // namespace voran
