#pragma once
// The iterations' step on the unreduced system (solver setting STEP=1, see
// kernel/kkt_step.h). The first iteration eliminates its Jacobian as ever,
// and that elimination classifies the variables and equations. Every
// iteration then solves the unreduced system of its Jacobian in place of the
// elimination's step (the redundancy factor and the changes of the
// unmeasured variables), with the statuses of that classification. After the
// last iteration its Jacobian is eliminated once more, dropping only what
// cancels to kVarianceEpsR of its value, for the statuses and the variances
// at the converged point: the task's drop threshold EPSR would keep its
// error in them. That elimination takes the sparse order, unless the run
// chose the default one for filling little (PIVOT=2). When it classifies
// otherwise, or a system cannot be solved to its residual limit, the run log
// says so in one line and the stages return kKktFallback: the run is then
// repeated with the elimination's step.

namespace voran {

inline constexpr int kKktFallback = 390;
inline constexpr double kVarianceEpsR = 1e-12;

// Before the first iteration of a run.
void StartKktRun();
// True when this iteration takes the step on the unreduced system.
bool KktStepTaken();
// In the first iteration: eliminates a copy of the Jacobian and keeps its
// classification. 0 or a run code.
int ClassifyForKktStep();
// In place of the elimination, Reconc and Coapt: 0, kKktFallback, or the
// negated error number after the error was reported.
int KktStage(bool sqpStep);
// After the last iteration: the elimination at the converged point and its
// redundancy factor for the variances. 0, kKktFallback or a run code.
int FinishKktRun();

}  // namespace voran
