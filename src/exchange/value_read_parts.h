#pragma once
// Steps shared by the readers of one measured value from a database source.

#include "sources/sources.h"

#include <QString>

namespace voran {

// The debug-log line of a read from the source.
void LogSourceRead(const SourceTableEntry& s, const QString& text);

// The read of the balancing period at `time` as the value queries take it:
// the period's last value when asked for or when the method is "LAST",
// otherwise the method's aggregate (AVG when there is none).
ValueRead PeriodValueRead(const QString& tag, double time, int periodMinutes, bool lastValue, const QString& method);

// The first field of the statement's first row on source i's open object;
// true when there was a row. A refused statement is logged and gives false.
bool RetrieveFirstField(int i, const SourceQuery& query, QString& valueText);

}  // namespace voran
