#pragma once
// The starting values of a variant run, taken from the base task's run by
// the variant's kind: kind 1 takes the calculated value of every variable
// that was not measured before the run and was determined by it, kind 2 the
// reconciled or calculated value of every variable the run determined;
// kind 0 takes none.

#include "core/task/task.h"

#include <QString>

namespace voran {

struct TaskModel;

// Column 6 of a variable table (the base run's results, rows from 1) copied
// into column 4 for every row the kind of variant `vid` takes, judged by the
// variable's type in `before` and its status in `solved` (a concentration is
// named by its component and its stream in angle brackets). Nothing when
// the variant's header is missing. Returns the number of rows taken.
int ApplyVariantValueRule(int vid, Table2D<QString>& table, const TaskModel& before, const TaskModel& solved);

// The same, and each value taken that reads as a number stored as the
// variable's measured value in gTask.
int PrepareVariantInputs(int vid, Table2D<QString>& table, const TaskModel& before, const TaskModel& solved);

// For every column of a text table the length of its longest text; with
// `minimum` column 0 at least 5 and every other column at least 8, and no
// column above 30.
QList<int> GetColumnWidths(const Table2D<QString>& table, bool minimum);

}  // namespace voran
