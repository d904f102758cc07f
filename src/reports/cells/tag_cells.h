#pragma once
// S cells: the values of a tag of a registered data source (gSources) for the
// days of the cell's code, read day by day at 00:00 after each day or hour by
// hour, and handed to the writer of the value model. A source in the common
// layout (FMT 0) is asked for the average over the task's balancing period,
// which is set to a day or an hour for each read and put back after it; a
// source in the layout of one row per tag and period (FMT 1) delivers a day's
// values in one read, which are reduced to hours by the source's time basis.

#include "reports/cells/cell_evaluators.h"

#include <QStringList>

#include <functional>

namespace voran {

// The reads of the S evaluator; an empty slot uses the data sources' own.
struct TagCellReading {
    // The value of `tag` of source i (1-based) for the balancing period that
    // ends at `time` (a day count): the last value at or before it when
    // `raw`; with `subHourly` a source of one row per tag and period reads
    // the whole row into `values`. True when a value was found.
    std::function<bool(int source, const QString& tag, double time, bool raw, bool subHourly, const QString& method,
        QString& value, QStringList& values)>
        ReadValue;
    // The unit the source gives for the tag; false when none.
    std::function<bool(int source, const QString& tag, QString& unit)> TagUnit;
};
TagCellReading& tagCellReading();

// The slots of an S cell.
Slots ReadTagCellValues(const ReportCodeCell& cell, const ReportCellRun& run);

// The 24 hourly values of a day of source values: by the source's time basis
// (1: 24 values, 2: 48, 4: 240 values per day) the numbers of each hour
// reduced by the method (MAX, MIN, SUM, LAST, else the mean); an hour
// without a number stays empty. Nothing for any other basis (basis 3 beeps).
std::optional<Slots> AggregateToHours(int basis, const QString& method, const QStringList& values);

}  // namespace voran
