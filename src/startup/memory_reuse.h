#pragma once
// How the process keeps the memory that a run frees for the next run.

namespace voran {

// Keeps memory that a run frees in the process for the next run, instead of
// giving large blocks back to the system at once: a run of a large plant
// allocates its matrices anew, tens of megabytes on the run's thread and on
// the solver's workers, and every page that comes back from the system is
// faulted in and cleared again. Blocks up to 32 MB come from the heap, and
// up to 128 MB that is free at its top stays with the process. Called once,
// first thing at start-up.
void KeepFreedMemoryForReuse();

}  // namespace voran
