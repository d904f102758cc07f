#pragma once
// Comparison of what the task file holds of two tasks, record by record, so
// that a failure names the record.

#include "core/task/flowsheet_layout.h"
#include "core/task/task_model.h"

namespace voran::test {

void ExpectSameStoredTask(const TaskModel& a, const TaskModel& b);
void ExpectSameLayout(const FlowsheetLayout& a, const FlowsheetLayout& b, int streams);

}  // namespace voran::test
