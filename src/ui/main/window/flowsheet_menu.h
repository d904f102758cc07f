#pragma once
// What the Flowsheet menu's Check asks of the plant data sources: that every
// source the task's measurement definitions name can be reached. Its messages
// go to the run log; true when all passed or the task names none.

#include <functional>

namespace voran {

using ImportSourceCheck = std::function<bool()>;

// Replaces the check (an empty one restores the program's own).
void SetImportSourceCheck(ImportSourceCheck check);
bool CheckImportSources();

}  // namespace voran
