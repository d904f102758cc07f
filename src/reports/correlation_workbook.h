#pragma once
// The correlation workbook: sheet "R2-MC" with the correlation coefficients
// of the adjustments of chosen measured variables after a reconciliation, one
// row and one column per variable in the caller's order, every coefficient of
// magnitude 0.6 or more marked by a translucent circle of its class, the
// diagonal cells crossed, and a legend of the classes. Written cell by cell to
// a new PRINT workbook of the print folder, its circles and crosses as shapes
// anchored to the cells, and opened.

#include "core/xlsx/xlsx.h"
#include "reports/correlation_table.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

inline constexpr const char* kCorrelationSheet = "R2-MC";

// The coefficients of the named variables (names as the redundancy analysis
// labels them, without regard to case) from the last solution. Fewer than two
// variables write nothing; more than 251 are refused with a message; a name
// the analysis does not know is left out and logged. The path written, or
// empty.
QString CorrelationsToExcel(const QList<int>& serials, const QStringList& names, const QList<double>& values);

// The shapes of the sheet for a table of n variables: a circle per marked
// coefficient, two lines across every diagonal cell, and the legend's circles.
QList<XlsxShape> CorrelationShapes(const CorrelationTable& table);

}  // namespace voran
