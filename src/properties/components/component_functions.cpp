#include "properties/components/component_functions.h"

#include "core/util/util.h"
#include "properties/components/component_tables.h"
#include "properties/petro/petro_wrappers.h"
#include "properties/streams/calc_error_context.h"

#include <cmath>

namespace voran {

QString GetLibraryComponentName(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (!trimmed.endsWith(QLatin1Char(')')))
        return trimmed;
    const qsizetype open = trimmed.indexOf(QLatin1Char('('));
    if (open < 0)
        return trimmed;
    const qsizetype close = trimmed.size() - 1;
    return trimmed.mid(open + 1, close - open - 1).trimmed() + trimmed.left(open).trimmed();
}

double GetPetroleumFractionMW(double meabp, double sg, double kv100, double kv210)
{
    double molarMass = 0;
    int code = CallPROC2B2_1(kPetroSI, meabp, sg, 0, molarMass);
    if (code != 0) {
        molarMass = 0;
        if (IsPositive(meabp) && IsPositive(sg)) {
            code = 0;
            if (!IsPositive(kv100))
                code = CallPROC11A4_2(kPetroSI, kPetroSI, meabp, sg, kv100);
            if (code == 0 && !IsPositive(kv210))
                code = CallPROC11A4_2B(kPetroSI, kPetroSI, meabp, sg, kv210);
            if (code == 0)
                code = CallPROC2B2_3(kPetroSI, kv100, kv210, sg, 0, molarMass);
            if (code != 0)
                molarMass = 0;
        }
    }
    gCalcError.ErrorCode = code;
    return molarMass;
}

double GetBoilingTemperatureAtPressure(double Tb, double heatOfVaporization, double P)
{
    if (IsNearZero(heatOfVaporization) || !IsPositive(Tb) || !IsPositive(P))
        return 0;
    const double inverse = 1 / Tb - kComponentGasConstant * std::log(P / 101325.0) / heatOfVaporization;
    return IsPositive(inverse) ? 1 / inverse : 0.0;
}

}  // namespace voran
