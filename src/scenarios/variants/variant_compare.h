#pragma once
// The comparison workbook of a task variant: for each kind of variable the
// variant changes, a sheet that sets the variant's stored differences beside
// the base task's type, value and error, and a summary that pairs the
// variant's not-measured variables with its measured ones.

#include "core/db/db.h"
#include "core/xlsx/xlsx.h"

#include <QList>

namespace voran {

struct TaskModel;

// The sheets of the comparison of variant `vid` (its stored rows `rows`, as
// ReadVariantItems gives them) with `base`: the kind sheets in the order
// UDE, V, EPS, X, P, T, C, S among the kinds with a row that differs, then
// the summary. Empty when no row differs.
QList<ExcelSheet> VariantComparisonSheets(int vid, const QList<VariantValue>& rows, const TaskModel& base);

// Compare: the comparison of variant `vid` with `base` written as the
// workbook PRINT in the user's print folder; without a difference the
// information that there is none (and no workbook). The path written, or "".
QString CompareVariant(int vid, const TaskModel& base);

}  // namespace voran
