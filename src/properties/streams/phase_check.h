#pragma once
// Run-log warnings after a converged calculation for states that lie outside
// the phase of their property method: exchanger and heat-node terminals,
// hydraulic streams and the property calls inside the task's model
// equations. The check never changes the result of the run.

namespace voran {

// Visits every stream (in name order) and every model equation; writes to
// the current run log.
void CheckStreamPhase();

// The vapour-liquid check of one state for the component methods (-6..-15).
// It needs the vapour-liquid equilibrium computation, which is not offered
// yet: the run log says so once instead.
void CheckStreamVlePhase(int stream, int code, double T, double P);

}  // namespace voran
