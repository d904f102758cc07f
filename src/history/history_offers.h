#pragma once
// Questions the calculation asks the result history after a run.

namespace voran {

// True when the task's history holds stored runs.
bool IsHistoryNotEmpty();

}  // namespace voran
