#pragma once
// The solvability analysis of a solved task: whether its equations are
// independent and, when some are not, which variables would make them so.
// The report (REPORT.SLV) shows the fixed-stream findings of the balance
// topology and then the variables that come out redundant once the
// redundancy of the measurements is freed and every fixed variable is
// measured with a generous tolerance, from a second solve of a copy.

#include "core/task/task.h"

#include <QString>

namespace voran {

class StatusPanels;

struct EquationSystem;
struct TaskModel;

// Both work on the current task gTask.
//
// Every measurement type of the task is cut to its first letter; a measured
// variable whose serial number stands in one of the solver's redundancy
// pivot columns (X columns 1 to Redundancy) becomes unmeasured. Walks
// streams, concentrations of multi-component streams (with component
// balances), temperatures, pressures, wetnesses, roughnesses and all
// auxiliary variables, the generated ones included. Returns the number of
// variables set free.
int ReleaseRedundantMeasurements(const EquationSystem& solver);

// Every fixed variable of the task (in task units, with the unit factors of
// its units prepared) becomes measured with a tolerance of a tenth of its
// value: for temperatures and pressures of the value in kelvin and pascal,
// divided by the unit factors gFactorTempScale and gFactorPressure, so that
// the tolerance in internal units is a tenth of the absolute value. With
// component balances in the solver, a fixed concentration is measured only
// when its value in solvedInternal is neither 0 nor 1 (beyond the zero
// tolerance EPSA); its tolerance is a tenth of that value. Generated
// auxiliary variables stay as they are. Returns the number of variables now
// measured.
int MeasureFixedVariables(const TaskModel& solvedInternal, const EquationSystem& solver);

// The labels of the redundant measured variables of the current task in
// gSolver (types "MC", serial numbers in a redundant X column), in rows 0 to
// count-1 of one column, in the order streams, concentrations (with component
// balances), T, P, X, EPS, V and the generated auxiliary variables.
Table2D<QString> AddRedundantLabels(int& count);

// Writes the report to path (replacing it) from the current task, the solved
// copy in internal units, and gSolver, both of which it changes. Returns 0;
// the run code of the second solve when that fails; or minus the number of a
// run-time error, which is shown with the procedure name "AnalSolv".
int AnalSolv(const QString& path);

// The Calculation menu's command: AnalSolv on a copy of the solved task into
// the task's REPORT.SLV, with the status bar saying so, the report shown in
// interactive use. The task, its solved copies and gSolver are put back
// afterwards, whatever happened. Returns the result of AnalSolv. The status
// bar is that of `panels` (none when nullptr).
int RunSolvability(StatusPanels* panels = nullptr);

}  // namespace voran
