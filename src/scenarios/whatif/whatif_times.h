#pragma once
// The balance times that the what-if queries offer: the clock (replaceable,
// so that tests fix the time), the alignment of a time to the task's
// balancing period, the look-back window by period, the newest time stamp of
// the plant database and the list of balance times below it.
//
// Periods up to an hour start at whole multiples of the period from the full
// hour. Longer periods start at whole multiples of the period from the task's
// starting hour (the plant day): a daily period of a task starting at 06:00
// runs from 06:00 to 06:00, in the list and in the averages.
//
// The newest time stamp is searched in the values table of the export target
// of the query's data source ID, on the source's connection: "DBO." + the
// table, with the columns timestmp and tagname. The table name passes the
// identifier check; times and tags are bound.

#include "core/db/db.h"

#include <QList>
#include <QString>

#include <functional>

namespace voran {

struct TaskModel;

// The clock of the what-if queries: the current local date-time. Tests
// install a fixed one; an empty function restores the system clock.
using WhatIfClock = std::function<double()>;
WhatIfClock SetWhatIfClock(WhatIfClock clock);
double WhatIfNow();

// The text of a time in the balance-time list: "yyyy-MM-dd hh:nn:ss".
QString FormatListTime(double t);
// The time of a list text; false when the text is no such time.
bool ParseListTime(const QString& text, double& t);

// The start of the period that holds t (seconds dropped). A zero time stays
// zero.
double AlignToInterval(double t, int periodMinutes, const QString& startingHour);
// The number of whole periods from `from` to `to` (rounded); -1 for a period
// of 0 or less. For periods up to an hour, `from` at 00:00 and equal to `to`
// moves `to` one day later first.
int CountIntervals(double from, double& to, int periodMinutes);
// The start of the window searched back from `now` (already aligned): 6
// hours for periods of 5 and 6 minutes, 12 hours for 10 and 15 (both never
// before 00:00 of now's day), a day for 30 and 60, 14 days for a daily
// period, an hour for any other.
double LookBackStart(double now, int periodMinutes);

// The registered data source of `sourceId` (0 when there is none), connected
// as the tag-list builder connects it when it has no open connection; opened
// is false when it could not be connected.
int ConnectWhatIfSource(const QString& sourceId, bool& opened);

// How a source's server asks for one row and names the values table: TOP 1
// and DBO."<table>" (SQL Server), or LIMIT 1 and `<table>` in the source's own
// database (MySQL and the others).
enum class FirstRowDialect { Top, Limit };
FirstRowDialect FirstRowDialectOfKind(int sourceKind);

// The three time-stamp queries, tried in this order.
enum class StampQuery {
    FirstTag,  // the newest stamp of the task's first import tag
    Prefix,    // the newest stamp of the tags named with the export prefix
    Any,       // the newest stamp of the table
};
// The statement of one query on the values table: stamps from `since` on,
// the tag (FirstTag) or the prefix followed by "%" (Prefix) bound. Refused
// when the table's name fails the identifier check.
SqlStatement TimestampStatement(FirstRowDialect dialect, StampQuery query, const QString& table, double since,
                                const QString& tagOrPrefix);

// The time of a stamp value as the server gives it (a date-time, or a text
// "yyyy-mm-dd hh:nn:ss" with "T", fractions or a zone letter allowed);
// 0 when it is none.
double StampValueTime(const QVariant& value);

// The newest time stamp of the plant database (IsMaxTimestamp).
struct NewestStamp {
    bool found = false;
    double maxDate = 0;
    int count = 0;  // whole periods of the look-back window, from now
    QList<StampQuery> tried;  // the queries that ran, in order
};
// Searches the values table of export target `sourceId` on the connection of
// the data source of the same ID (opened when it is not): the first import
// tag's newest stamp (when there is a tag), then the newest stamp of the
// prefix's tags (when the prefix is not empty), then the newest stamp of all;
// the first that finds one wins. Stamps older than 14 days before now are
// not looked at. The look-back window follows the balancing period and the
// starting hour of `task`.
NewestStamp IsMaxTimestamp(const TaskModel& task, const QString& sourceId, const QString& firstImportTag,
                           const QString& exportPrefix);

// The balance times offered, newest first, each one period before the one
// above it (DefBalTimes): from the newest plant time stamp back over the
// look-back window. Without a stamp, the single time of the task's last
// import (the start of the period that ended at task.BalanceEnd, which
// becomes task.BalanceStart), else of now.
QList<double> DefBalTimes(TaskModel& task, const QString& sourceId, const QString& firstImportTag,
                          const QString& exportPrefix);

}  // namespace voran
