#pragma once
// R cells: the values of a task variable as the history of its task stored
// them, for the days of the cell's code. The variable is named by kind code,
// name and component (a concentration, or the reaction of a reaction
// extent), or by the tag it carries. A cell on another task opens that task
// (a task name with a variant suffix "@V<n>" reads the base task's history)
// and reads its history with its own item numbers and balancing period; cells
// on one task one after the other open it once. The user's task, layout,
// file identity, settings and history state are back in place when the
// evaluator ends, however it ends.
//
// A task that cannot be opened reads nothing: its cells show "*" (single
// values) or "N" (placed cells). Names and tags reach the history only as
// bound values and are matched without regard to case.

#include "reports/cells/cell_evaluators.h"

#include <functional>

namespace voran {

// What the R evaluator asks of the task files; an empty slot uses OpenTask.
struct VariableCellServices {
    // Opens the task named by gTaskFile (Folder, Name); false when it could
    // not be opened (the task loaded before is then still loaded).
    std::function<bool()> OpenTask;
};
VariableCellServices& variableCellServices();

// The slots of an R cell, read from the history of the loaded task; `column` "MVAL" or "RVAL", empty: by the
// code (RVAL for codes ending in "V" or "V24").
Slots ReadVariableCellValues(const ReportCodeCell& cell, const QString& column, const ReportCellRun& run);

// The unit stored with the newest value of the R cell's variable (or tag) at
// or before the end of its code period; empty when none is stored.
QString ReadVariableCellUnit(const ReportCodeCell& cell, const ReportCellRun& run);

// The property model of an R cell whose kind text names water or steam: -5
// (H2OV, vapour), -4 (H2OL, liquid), else with H2O -1 (P|, X|), -2 (T|, X|)
// or -3 (T|, P|) by the markers of the inputs; 0 when it names none of them.
int WaterPropertyModel(const ReportCodeCell& cell);
// The property of water or steam over the slots of the R cell's code,
// computed with the model from the two stored inputs that the cell names
// (kind text "D|H2O", inputs "T|T101" and "P|P101"; property H without "|"),
// in the internal units of the property library. A slot whose input is
// missing, or whose property call fails, stays empty. The cell's record is
// changed for each read of an input and put back afterwards.
Slots EvaluateWaterPropertyCell(ReportCodeCell& record, int model, const ReportCellRun& run);

}  // namespace voran
