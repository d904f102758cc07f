#pragma once
// The trend window's workbook: the measured and the reconciled values of
// every series that has points, one column per series beside the period's
// time, on two sheets of the generic workbook export.

#include "core/xlsx/xlsx.h"
#include "history/trend_request.h"

#include <QList>
#include <QString>

namespace voran {

// The two sheets of the series of a trend: the reconciled values (titled `caption` and "Reconciled"), then the measured
// ones. Series without points are left out, and so are rows without values;
// a status series shows each of its values with " ~ " and its status text.
QList<ExcelSheet> TrendWorkbookSheets(const QList<TrendSeries>& series, const QString& caption);
// Writes them to the export workbook PRINT; its path, or empty when nothing
// was written.
QString TrendToExcel(const QList<TrendSeries>& series, const QString& caption);

}  // namespace voran
