#pragma once
// Description rows of variables for the grids and listings: nine texts per
// variable (name, kind, measurement definition, type, measured value,
// tolerance, kind code, first and second index), and tables of such rows
// for the measured or the unmeasured variables.

#include "core/task/task.h"

#include <QString>
#include <QStringList>

namespace voran {

// The nine texts of one variable of the task. A concentration (Kind::C,
// first = stream, second = component) shows its stream's master; kinds other
// than the streams', T, P, X, EPS, V and C leave elements 0..5 empty. The
// form without a task reads the loaded task (gTask).
QStringList GetVariableDescriptionRow(const TaskModel& task, Kind kind, int first, int second);
QStringList GetVariableDescriptionRow(Kind kind, int first, int second);

// Appends the variable's row of the task (gTask without one) to the table
// (columns 0..8); an empty table, or one whose first cell is empty, starts
// at row 0.
void AppendListRow(const TaskModel& task, Kind kind, int first, int second, Table2D<QString>& table);
void AppendListRow(Kind kind, int first, int second, Table2D<QString>& table);

// Append the variable's row to the table (columns 0..8, one row per
// variable) when its type is "M" (measured), or "N" (unmeasured; any type
// with always). An empty table, or one whose first cell is empty, starts at
// row 0.
void AppendMeasuredRow(Kind kind, int first, int second, Table2D<QString>& table);
void AppendUnmeasuredRow(Kind kind, int first, int second, Table2D<QString>& table, bool always);

}  // namespace voran
