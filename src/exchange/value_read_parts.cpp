#include "exchange/value_read_parts.h"

#include "core/messages/messages.h"
#include "sources/sources.h"

namespace voran {

void LogSourceRead(const SourceTableEntry& s, const QString& text)
{
    WriteDebugLog({QStringLiteral("ReadSourceValue: data source ") + s.ID + QStringLiteral(": ") + text});
}

ValueRead PeriodValueRead(const QString& tag, double time, int periodMinutes, bool lastValue, const QString& method)
{
    ValueRead r;
    r.tag = tag;
    r.time = time;
    r.periodMinutes = periodMinutes;
    const QString m = method.trimmed().toUpper();
    r.lastValue = lastValue || m == QLatin1String("LAST");
    r.function = m.isEmpty() || m == QLatin1String("LAST") ? QStringLiteral("AVG") : m;
    return r;
}

bool RetrieveFirstField(int i, const SourceQuery& query, QString& valueText)
{
    valueText.clear();
    if (query.isRefused()) {
        LogSourceRead(gSources[i], query.refusal);
        return false;
    }
    bool found = false;
    const QString value = RetrieveStrValue_ORA(gSources[i].Connection.get(), query.statement(), false, found);
    if (found)
        valueText = value;
    return found;
}

}  // namespace voran
