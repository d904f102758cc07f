#pragma once
// The variable table that the what-if tables list: that of the current task
// and its variant (LoadWhatIfResults of the variant runs), which start-up
// installs; tests install their own.

#include "core/task/task.h"

#include <functional>

namespace voran {

struct WhatIfServices {
    // Fills the variable table of gTask; 0, or the negated error number.
    std::function<int(StringTable&)> loadResults;
};
WhatIfServices& whatIfServices();

// The installed loadResults; without one the run log and the message say
// that the variable table is not available in this build, and the result is
// kWhatIfResultsNotInstalled.
inline constexpr int kWhatIfResultsNotInstalled = -1;
int LoadWhatIfVariableTable(StringTable& table);

}  // namespace voran
