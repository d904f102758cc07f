#pragma once
// The selections that other parts of the program run on the task's history:
// one stored value of a variable or of a tag at a period or the newest before
// it, values per day or hour with an optional aggregate, the first and last
// stored date, the stored periods, and counts of stored rows. Each gives a
// statement for the current task and its balancing period (CD) that the
// caller runs (OpenHistRecordset, RetrieveHistoryValue ...). Dates are day
// counts (core/util/date_text.h) of period starts; every name, tag and date is
// bound, never written into the text. A value column other than MVAL or RVAL,
// or an aggregate other than AVG, MIN, MAX or SUM, refuses the statement.

#include "core/db/db.h"
#include "core/task/task.h"
#include "history/history_dialect.h"

#include <QString>

namespace voran {

// The dialect of the task's history: the shared server's when the task keeps
// its history there, else SQLite.
HistDialect HistoryDialect();

// Measurement type, value column and unit of the variable (kind, item,
// sub-item) stored for the period that starts at `date`; with `latest` of the
// newest period that starts then or before.
SqlStatement SqlVariableValueAt(Kind kind, int item, int subItem, double date, bool latest,
                                const QString& column);
// Kind code, value column and unit of the task's variable that carries the tag
// (any letter case) for the period that starts at `date`, or the newest one
// before. When several variables share the tag, the one added first
// (lowest [COUNT]) answers.
SqlStatement SqlTagValueAt(const QString& tag, double date, const QString& column);
SqlStatement SqlTagValueBefore(const QString& tag, double date, const QString& column);

// The stored values of a variable (all its sub-items when `subItem` is 0) or
// of every variable of the task that carries a tag, of the periods that start
// in [from, to), Null values left out: rows of day ("yyyy-mm-dd"), hour and
// value, ordered by day and hour. With an aggregate (AVG, MIN, MAX, SUM) one
// row per day, or with `hourly` per day and hour; without one every stored
// value with hour 0. Hourly values exist only for balancing periods of at
// most an hour: for a longer period an hourly selection gives no rows.
SqlStatement SqlAggregateVariableValues(Kind kind, int item, int subItem, double from, double to,
                                        const QString& aggregate, const QString& column, bool hourly);
SqlStatement SqlAggregateTagValues(const QString& tag, double from, double to, const QString& aggregate,
                                   const QString& column, bool hourly);

// The first and the last period start stored for the task (field DATUM, Null
// when nothing is stored), taken from all the task's value rows, so that a
// period stored with measured values only counts as well.
SqlStatement SqlFirstHistDate();
SqlStatement SqlLastHistDate();

// Every stored period of the task in date order: DTM and RVAL, which is the
// period's QMIN, or -1 when the period has no QMIN row (stored with measured
// values only).
SqlStatement SqlSelectStoredPeriods();

// The number of stored runs of a task variant (its QMIN marker rows), and the
// number of value rows of the period that starts at `date`.
SqlStatement SqlCountVariantRuns(int variant);
SqlStatement SqlCountPeriodRows(double date);

// The given columns of the tasks of a shared history.
SqlStatement SqlSelectHistTasks(const QString& columns = QStringLiteral("TASKNM,TASKDSC,TASKPRFX"));

// The task's id in a shared history for the selections above, without
// registering it (0 when it is not there: nothing is found); 0 for the task's
// own file.
int HistTaskIdForReading();

}  // namespace voran
