#pragma once
// Dates in the history. DTM holds the start of a balancing period as plain
// local time; it is bound as the text "yyyy-mm-dd hh:nn:ss", which SQLite
// keeps and compares as it is and a server reads into its timestamp column, so
// that equal periods are equal in every form and no time zone moves them.

#include <QString>
#include <QVariant>

namespace voran {

// The bound value of a date-time (day-count double, core/util/date_text.h).
QVariant HistDateValue(double t);
// A stored DTM read back: a server's timestamp or the text above; ok false
// for anything else.
double HistDateOf(const QVariant& value, bool& ok);

// The start of the balancing period that ends at the period end text
// ("dd.mm.yyyy hh:nn", only its first 16 characters count): the end less the
// task's balancing period. ok false when the text is no date-time.
double HistPeriodStart(const QString& balanceEnd, bool& ok);

// The first stored balancing day (at midnight) and the last stored date of
// the task's history; while nothing is stored yet, the last complete
// balancing period. False with both 0, after a beep, when the history cannot
// be opened.
bool GetHistoryDateRange(double& first, double& last);

// The starts of the first and of the last balancing period stored in the
// task's history; false, with both 0, when nothing is stored or the history
// cannot be opened. The history is left open.
bool GetStoredPeriodRange(double& first, double& last);

}  // namespace voran
