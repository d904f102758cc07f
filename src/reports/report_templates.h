#pragma once
// The task's own report template.

namespace voran {

// Creates the task's report template when it has none; false when it could
// not be created.
bool CreateTaskReportTemplate();

}  // namespace voran
