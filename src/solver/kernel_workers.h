#pragma once
// How many threads the reconciliation kernels may share one run's
// independent work among.

namespace voran {

// The machine's processors, at most four (beyond that a run of a few
// thousand variables gains nothing). The environment variable
// VORAN_KERNEL_THREADS sets another count; 1 keeps every kernel on the
// run's own thread. The results are the same for every count.
int KernelWorkers();
// Sets the count for the rest of the process, whatever the machine and the
// environment say (0 goes back to them): for tests that hold one count's
// results to another's.
void SetKernelWorkers(int workers);

}  // namespace voran
