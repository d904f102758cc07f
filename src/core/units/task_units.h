#pragma once
// The task's own units: completing them with defaults, the unit texts of
// flow-type variables by flow basis, and the task-aware forms of the unit
// look-ups that depend on the balance basis or the barometric pressure.

#include "core/task/kind_codes.h"
#include "core/task/task_model.h"
#include "core/units/quantity_codes.h"
#include "core/units/unit_factors.h"

#include <QString>

namespace voran {

// Fills every empty unit with position 1 of its list (flow rate KG/S), sets
// BalanceBasis from the flow unit's amount kind, makes the basis unit agree
// with the flow unit, and gives an AtmPressure of exactly 0 one standard
// atmosphere in the absolute counterpart of the task's pressure unit.
void InitTaskUnits(TaskModel& task);
void InitTaskUnits();  // gTask

// The barometric pressure of the task as the pressure conversions read it.
PressureReference pressureReferenceOf(const TaskModel& task);

// The task's unit of a flow-type kind for a flow basis: MF basis unit "/" time
// part of FlowRate; HF Energy "/" time part; M and any other kind the basis unit (Mass,
// Amount, Volume for 2 and 3, Count; another basis: the amount part of FlowRate).
// bracketed writes a non-empty result as " [unit]".
QString GetVariableUnitText(const TaskUnits& units, Kind kind, int basis, bool bracketed = false);
// The same in internal units: MF basis amount unit "/S", HF "J/S", M the basis amount unit.
QString GetBasisUnitText(Kind kind, int basis, bool bracketed = false);
// " [pressure unit; MF unit of the basis] ".
QString GetPressureAndFlowCaption(const TaskUnits& units, int basis);

// Internal unit of a quantity in the task's balance basis.
QString GetDefaultUnit(const TaskModel& task, QuantityCode quantity);
// A pressure conversion with the task's barometric pressure.
double ConvertPressure(const TaskModel& task, const QString& from, const QString& to, double value);

// Quantity code of a unit text (GetQuantityOfUnitText); an empty unit takes it
// from the use of auxiliary variable auxIndex in the component data: C when a
// composition entry names it, else SE when a heating value names it, else U.
QString GetQuantityOfUnit(const TaskModel& task, const QString& unit, int auxIndex);

}  // namespace voran
