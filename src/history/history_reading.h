#pragma once
// Stored values read back as time series: one trend series (its points, newest
// first) and the values of one quantity kind, one item or one item's
// sub-items over a range of periods for the history workbooks (the report
// arrays of a result sheet). Values come back in the task's current units,
// for the task's current balancing period, optionally only of the periods
// whose stored QMIN does not exceed a limit. Each read is one query, ordered
// by period so that all items of one period share a point; reading never
// changes the history.
//
// Dates are day counts (core/util/date_text.h). A range runs from the period
// that starts at `start` to the period that starts at `end`, that one
// included. A QMIN limit of 0 or less means no limit; an item or sub-item
// number of 0 means all of them.

#include "core/db/db.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "history/result_sheet.h"

#include <QString>

namespace voran {

struct TrendSeries;

// A stored value in the task's current unit: an imbalance (IMB) as a flow
// unless it is relative ("%"), an auxiliary value (V) unchanged, any other
// kind from the stored unit into the task's unit of the kind (the item is
// the stream, for a stream's flow basis). Fails for a unit without a factor.
UnitValue ConvertHistValue(Kind kind, int item, const QString& unit, double value);

// The statement of a trend series: the rows of one variable (kind, item and
// sub-item exactly) with DTM, QUT, MTP, MVAL and RVAL, ordered by DTM.
SqlStatement SqlReadTrendValues(Kind kind, int item, int subItem, double start, double end,
                                double qminLimit);
// The statement of a workbook read: the rows of a kind, of one item when
// `item` is above 0 and of one sub-item when `subItem` is above 0, with CID
// after QID, ordered by DTM, QID and CID.
SqlStatement SqlReadReportValues(Kind kind, int item, int subItem, double start, double end,
                                 double qminLimit);

// Fills the points of a trend series (kind S read as the stream's own code
// HF, M or MF): one point per stored period, newest first, Time the minutes
// from the period start to `end`. `valueKind` (of the history request)
// chooses the values: 0 measured only, 1 reconciled only, 2 both. A measured
// value of a variable stored with a type other than M or F is left out when
// the period has a reconciled value. A history that cannot be opened leaves
// no points and no message; a failed query is reported. The history is
// closed afterwards.
void ReadForTrend(double start, double end, double qminLimit, int valueKind, TrendSeries& series);

// Fills the report arrays of `sheet`: StartDate = `start`; one point per
// stored period in date order with its minutes from `start`; the column of a
// row is ItemMap(QID), or ItemMap(CID) when `item` is above 0 (the
// sub-items of one item side by side); a row whose column is 0 or less is
// not wanted. The arrays grow when a period or column lies beyond them.
// Values are kept in single precision. A failed query or conversion leaves a
// debug-log entry; what was read stays.
void ReadForExcel(double start, double end, Kind kind, int item, int subItem, double qminLimit,
                  ResultSheet& sheet);

// Moves the values of every column onto the time grid of PointMinutes
// (minutes from `gridStart`): walking from the last point to the first, a
// value stored at or after the grid start moves to the first point whose
// minutes equal its own, unless that point lies before the value's point;
// values left below the lowest point so reached are dropped. PointMinutes is
// then cut to the highest point reached.
void AlignReportValuesToGrid(double gridStart, ResultSheet& sheet);

}  // namespace voran
