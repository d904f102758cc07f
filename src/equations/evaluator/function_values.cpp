#include "equations/evaluator/function_values.h"

#include "core/task/task.h"
#include "core/units/units.h"
#include "equations/evaluator/evaluation_flags.h"
#include "equations/kernel/evaluator_codes.h"

namespace voran {

double VariableValue(const QString& kind, int index)
{
    if (index == 0)
        return 0;
    return gEvalMeasured ? GetMeasuredValue(ParseKind(kind), index) : GetReconciledValue(ParseKind(kind), index);
}

double VariableInput(const char* kind, int index)
{
    const double v = VariableValue(QString::fromLatin1(kind), index);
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

double ResultInTaskUnits(const char* kind, const QString& unit, double value, int& err)
{
    if (gEvalKeepInternal)
        return value;
    return Converted(ConvertToTaskUnit(gTask, QString::fromLatin1(kind), unit, value, 0), err);
}

double EntropyInTaskUnits(double value, int& err)
{
    return ResultInTaskUnits("CP", GetDefaultUnit(gTask, QStringLiteral("CP")), value, err);
}

}  // namespace voran
