#include "exchange/history_reads.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "history/history.h"

namespace voran {

namespace {

QString Bracketed(const QString& unit)
{
    return QStringLiteral("  [") + unit + QLatin1Char(']');
}

}  // namespace

double ReadHistoryVariableValue(Kind kind, int item, int component, const QString& time, HistoryReadInfo& info)
{
    info = HistoryReadInfo {};
    const Kind variable = kind == Kind::S ? ParseKind(GetStreamQuantityCode(item)) : kind;
    const QString& code = KindCode(variable);
    if (variable == Kind::M)
        info.FlowBasis = ValueAt(gTask.FlowBasis, item);
    const bool last = GetVariableMeasurement(ParseKind(code), item, component).Flag == QLatin1String("L");
    for (const char* column : {"RVAL", "MVAL"}) {
        HistValue found;
        double stored = 0;
        if (!QueryHistoryVariableValue(ParseKind(code), item, component, time, last, QString::fromLatin1(column), found) ||
            !TryParseNumber(found.Value, stored) || IsMissingValue(stored))
            continue;
        const UnitValue converted = ConvertToTaskUnit(QuantityCodeOf(variable), found.Unit, stored, item);
        if (!converted)
            continue;
        info.Type = found.Type;
        info.NotFromHistory = false;
        info.Label = GetText(1799) + Bracketed(found.Unit);
        if (variable == Kind::M)
            info.FlowBasis = GetAmountKind(found.Unit);
        return converted.value();
    }
    info.Type = GetMeasurementText(variable, item, component);
    info.Label = GetText(1803) + Bracketed(GetVariableUnit(variable, item));
    return GetMeasuredValue(variable, item, component);
}

}  // namespace voran
