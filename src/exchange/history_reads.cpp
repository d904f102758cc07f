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

double ReadHistoryVariableValue(const QString& kind, int item, int component, const QString& time,
                                HistoryReadInfo& info)
{
    info = HistoryReadInfo {};
    const QString code = kind == QLatin1String("S") ? GetStreamQuantityCode(item) : kind;
    if (code == QLatin1String("M"))
        info.FlowBasis = ValueAt(gTask.FlowBasis, item);
    const bool last = GetVariableMeasurement(code, item, component).Flag == QLatin1String("L");
    for (const char* column : {"RVAL", "MVAL"}) {
        HistValue found;
        double stored = 0;
        if (!QueryHistoryVariableValue(ParseKind(code), item, component, time, last, QString::fromLatin1(column), found) ||
            !TryParseNumber(found.Value, stored) || IsMissingValue(stored))
            continue;
        const UnitValue converted = ConvertToTaskUnit(code, found.Unit, stored, item);
        if (!converted)
            continue;
        info.Type = found.Type;
        info.NotFromHistory = false;
        info.Label = GetText(1799) + Bracketed(found.Unit);
        if (code == QLatin1String("M"))
            info.FlowBasis = GetAmountKind(found.Unit);
        return converted.value();
    }
    info.Type = GetMeasurementText(ParseKind(code), item, component);
    info.Label = GetText(1803) + Bracketed(GetVariableUnit(ParseKind(code), item));
    return GetMeasuredValue(ParseKind(code), item, component);
}

}  // namespace voran
