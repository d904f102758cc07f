#pragma once
// Reading the value of one tag of a registered data source for one point in
// time: the import passes the end of the balancing period and asks for the
// average over the source's data interval (or, with the last-value flag, the
// last value before the interval's end); pumping, the tag display and the
// reports read through the same routine with other methods.
//
// The database kinds run the value queries (value_queries.h) on the source's
// open connection; the file kinds (Access, Excel, dBASE) run the same
// statements on the tables that their openers stage; text files are read
// through the text-file cache (text_source_reading.h). Reading never raises:
// a connection that does not open, a statement that fails or is refused, a
// point that does not exist and an empty result all read as "not found",
// with a debug-log line where there is something to say.

#include <QString>
#include <QStringList>

namespace voran {

struct SourceQuery;

// The value of `tag` of source i (1..gSources.Count) for the balancing
// period of `periodMinutes` minutes that ends at `time`, as text exactly as
// the source delivered it; true when found. `method` is "AVG", "MIN", "MAX" or
// "SUM" (any case); "LAST" reads as the last-value flag. `rowMode`: sources
// in the layout of one row per tag and period (Oracle, Access, dBASE) read
// the whole row of the period's time columns and aggregate it; `values` then
// holds the row. The outputs are cleared first.
bool ReadSourceValue(int i, const QString& tag, double time, int periodMinutes, bool lastValue, bool rowMode,
    const QString& method, QString& valueText, QStringList& values);
// The same without row mode.
bool ReadSourceValue(int i, const QString& tag, double time, int periodMinutes, bool lastValue, const QString& method,
    QString& valueText);

// Runs a row statement on source i and aggregates its first row: the method
// over its numbers, or with the last-value flag its last number (the method
// is then not used). `values` receives the row. True when the aggregate gave
// a value.
bool AggregateRow(int i, const SourceQuery& query, bool lastValue, const QString& method, QString& valueText,
                  QStringList& values);

// Whether the quality column (QCOL) of source i is numeric: asked of the
// source by the column-type statement of its kind (Oracle, SQL Server) or by
// the first stored quality value (the staged tables of Access sources); a
// source that cannot tell counts as numeric.
bool IsQualityColumnNumeric(int i);

}  // namespace voran
