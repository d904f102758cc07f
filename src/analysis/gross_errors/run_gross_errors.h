#pragma once
// The Calculation menu's gross-error and normalized-adjustment commands: ask
// for the level, analyse the solved copy of the task, show the report and,
// for gross errors, offer their elimination.

#include "core/task/task.h"

#include <QString>

#include <functional>
#include <optional>

namespace voran {

// The windows the command opens. Their subsystems install them; a window
// that is not installed is not available in this build, and the command says
// so instead of opening it.
struct GrossErrorWindows {
    // The item picker for the level (kind "GE") starting at `current`: the
    // text chosen, or nullopt when it was cancelled.
    std::function<std::optional<QString>(const QString& current)> pickLevel;
    // The elimination window over the suspects of the grid, modal; it sets
    // gGridChanged to -1 when it changed the task.
    std::function<void()> showElimination;
    // After an accepted elimination: the flowsheet redrawn after clearing and
    // the Calculation menu refreshed.
    std::function<void()> refreshMainWindow;
};
GrossErrorWindows& grossErrorWindows();

// Level the command uses without asking, and the first one it offers.
inline constexpr double kDefaultGrossErrorLevel = 0.001;

// The gross-error analysis of the last solution (gTaskSolvedInternal) at
// `level`, written to the task's REPORT.GER with its suspects in `suspects`;
// gTask, gTaskSolved and gSolver are as before afterwards. True when it
// lists suspects.
bool FindGrossErrorSuspects(double level, Table2D<QString>& suspects);

// mode 0: the normalized adjustments (asked for whatever QMIN is, no
// elimination offered); any other value: the gross-error analysis. Both
// write the task's REPORT.GER, the suspects they find going to `suspects`
// (the grid the elimination window shows). Returns the result of the analysis it ran
// (AnalNormAdjust or AnalGErr), 0 also when
// it stopped before running one. Afterwards gTask and gTaskSolved are as
// before, unless the elimination window changed the task (which then stays
// current and saved, with no solution), and gSolver is as before with the
// level chosen, which stays the last level set.
int RunGErr(int mode, Table2D<QString>& suspects);

}  // namespace voran
