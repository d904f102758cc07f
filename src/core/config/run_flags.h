#pragma once
// Flags of the calculation that is under way, read by the run driver and the
// tools that start calculations.

namespace voran {

class StatusPanels;

// A calculation inside another tool (the batch period loop, simulation
// cases): the run writes no listing of its own.
extern bool gSilentRun;
// A Monte Carlo run perturbs the measured values of every calculation.
extern bool gMonteCarloRun;
// A task variant is shown in the main window.
extern bool gVariantMode;
// The window whose status line shows the progress of a calculation; nullptr
// when there is none.
extern StatusPanels* gCallerForm;

}  // namespace voran
