#pragma once
// What every benchmark states beside its times: whether each measured run did
// what the benchmark's header says (converged, stored, read, exported, ...).
// A run that did not ends the benchmark with the reason, which Google
// Benchmark prints in place of a time, so that the figure of a failed run is
// never shown as one; the counter "done" is 1 for a benchmark whose every
// run did its work.

#include <benchmark/benchmark.h>

namespace voran::bench {

// True when the run did its work; false, with the benchmark ended by `why`,
// when not (leave the loop then).
inline bool RunDid(benchmark::State& state, bool did, const char* why)
{
    if (!did && !state.error_occurred())
        state.SkipWithError(why);
    return did;
}

// The counter "done" at the end of a benchmark.
inline void CountDone(benchmark::State& state)
{
    state.counters["done"] = state.error_occurred() ? 0 : 1;
}

}  // namespace voran::bench
