#pragma once
// Unit texts of the kinds of task variables, taken from the task's units.

#include "core/task/kind_codes.h"
#include "core/units/quantity_codes.h"

#include <QString>

namespace voran {

struct TaskModel;

// The unit of a kind or quantity from gTask.Units; with inBrackets " [unit]".
// "" for a quantity without a unit (S among them) and for an empty unit.
QString GetKindUnit(QuantityCode quantity, bool inBrackets = false);

// The unit of one item: a stream's unit follows its quantity and flow basis,
// EPS is the length unit, V the unit of the auxiliary variable; other kinds
// as GetKindUnit without brackets (every result code "1"). The units are
// those of the task (gTask without one).
QString GetVariableUnit(const TaskModel& task, Kind kind, int first);
QString GetVariableUnit(Kind kind, int first);

// The unit in which the typed value text of an item is written: for a stream
// its quantity and basis, for C the concentration unit, for T, P, X and EPS
// the task's units, for V "1".
QString GetValueTextUnit(Kind kind, int item);

// The first of "%/100", "%", "PPT", "PPM" that begins at the first or second
// character of text (case counts); "" when none does.
QString FindConcentrationUnit(const QString& text);

}  // namespace voran
