#pragma once
// What the export and its preview share before the first value: the entry
// conditions, the task's target, the result list and the period's end; and
// the value an entry of the result list exports.

#include "exchange/export_variable_lists.h"

#include <QString>

#include <optional>

namespace voran {

struct ExportRunStart {
    int sourceIndex = 0;  // the target's entry in gSources
    int targetIndex = 0;  // and in gTargets
    ResultVariableList list;
    double limit = 0;       // flows below it export as 0
    double t = 0;           // the end of the balancing period
    int periodMinutes = 0;  // its length
};

// False for a task that is not solved, without target or in library mode:
// no export is asked of it.
bool ExportAsked();

// Nothing for a task that is not solved, without target or in library mode;
// an unknown target, a failing result list or an unreadable balance end are
// shown under the title and give nothing as well.
std::optional<ExportRunStart> BeginExportRun(const QString& title);

// The value an entry exports, after the flow limit, the export's filters and
// what the solution's credibility withholds; nothing for an entry without tag
// or one the filters leave out.
std::optional<double> ExportedValueOf(const ResultEntry& entry, double limit);

}  // namespace voran
