#pragma once
// A variant as its differences from the base task: computed from a task and
// written as rows, applied to a copy of the base task, merged from the edits
// made while a variant is shown.

#include "core/db/db.h"
#include "core/task/task.h"

#include <QList>

#include <functional>

namespace voran {

struct TaskModel;

// The rows of variant `vid` that make `task` out of `base`: for the streams
// (under their quantity code), T, P, X, EPS and V a row when the type
// differs, or when the type in `task` is M and the value or the error differs
// at 5 significant digits (MERR then holds the error, VVAL the value when it
// differs); for the concentrations of the streams with their own composition
// the same; for the user equations a row when the use kind differs.
QList<VariantValue> VariantRowsOf(const TaskModel& task, const TaskModel& base, int vid);
// Replaces the stored rows of the variant held in `task` (task.Variant.Id)
// by its differences from `base`, in one transaction: false, reported, and
// the previous rows kept when any row fails.
bool WriteVariantRows(const TaskModel& task, const TaskModel& base);

// Applies the rows of variant `vid` to `task` (types, errors, values, and for
// kinds 1 and 2 the reconciled values too). A row whose variable no longer
// carries the stored name is skipped with a run-log line. `lastRow` is the
// index of the last row read, -1 when there is none. False on a database
// error.
bool ApplyVariant(TaskModel& task, int vid, int& lastRow);
// Makes `task` `base` with variant `vid` applied and task.Variant set to it;
// false when vid is 0, the file or the header is missing or the rows cannot
// be applied.
bool LoadVariant(TaskModel& task, int vid, const TaskModel& base);

// Copies into `merged` every type, value (at the zero tolerance) and maximum
// error in which `current` differs from `loaded`; for user equations the use
// kind.
void MergeVariantChanges(const TaskModel& current, const TaskModel& loaded, TaskModel& merged);

// What applying a variant asks of the engine: the pre-processing functions
// of one item (kind, item, component) evaluated into its measured value. The
// program installs it; without it a function switched on by a variant takes
// effect at the next calculation.
struct VariantEngine {
    std::function<bool(Kind kind, int item, int component)> evaluatePreprocessing;
};
VariantEngine& variantEngine();

}  // namespace voran
