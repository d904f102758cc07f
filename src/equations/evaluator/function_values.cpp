#include "equations/evaluator/function_values.h"

#include "core/task/task.h"
#include "core/units/units.h"
#include "equations/evaluator/evaluation_flags.h"
#include "equations/kernel/evaluator_codes.h"

namespace voran {

double VariableValue(Kind kind, int index)
{
    if (index == 0)
        return 0;
    return gEvalMeasured ? GetMeasuredValue(kind, index) : GetReconciledValue(kind, index);
}

double VariableInput(const char* kind, int index)
{
    const double v = VariableValue(ParseKind(QLatin1String(kind)), index);
    if (!gEvalConvertInputs || index == 0)
        return v;
    switch (kind[0]) {
    case 'T': return ApplyUnitFactor(v, gFactorTempScale, gFactorTempOffset, true);
    case 'P': return ApplyUnitFactor(v, gFactorPressure, gFactorPressureOffset, true);
    default: return ApplyUnitFactor(v, gFactorWetness, 0, true);
    }
}

double Converted(const UnitValue& value, int& err)
{
    if (!value.ok()) {
        err = kEvalDivisionByZero;
        return 0;
    }
    return value.value();
}

double ResultInTaskUnits(QuantityCode quantity, const QString& unit, double value, int& err)
{
    if (gEvalKeepInternal)
        return value;
    return Converted(ConvertToTaskUnit(gTask, quantity, unit, value, 0), err);
}

double EntropyInTaskUnits(double value, int& err)
{
    return ResultInTaskUnits(QuantityCode::CP, GetDefaultUnit(gTask, QuantityCode::CP), value, err);
}

}  // namespace voran
