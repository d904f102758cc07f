#pragma once
// The run switches of the solver derived from the task.

namespace voran {

// Sets the run switches of gSolver from the task: component balances (when
// asked and the task has more than one component), heat balances (when asked
// and the task has an energy stream, a heat node or an exchanger) with the
// kinetic energy when a stream has a diameter, hydraulic calculations, user
// functions; no Monte Carlo run and no normalization switch. Brings the
// limits into their ranges and holds variant `variant` (0: the task itself)
// with its description and parameter; a variant that cannot be read falls
// back to the task.
void PrepareSolverSettings(int variant, int componentBalances, bool heatBalances);

}  // namespace voran
