#pragma once
// The tool runner of the benchmarks that time a tool beside its solves: each
// run is RunBase, its time added to `seconds` and its solved runs counted.
// Header only: every file of bench/ is a benchmark program of its own.

#include "solver/run_base.h"
#include "solver/tool_runs.h"

#include <chrono>

namespace voran::bench {

inline ToolRunner TimedToolRunner(double& seconds, int& solved)
{
    return [&seconds, &solved](StatusPanels* panels) {
        const auto start = std::chrono::steady_clock::now();
        ToolRunResult result;
        result.code = RunBase(panels, nullptr, 0);
        result.solved = RunSolved();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        solved += result.solved ? 1 : 0;
        return result;
    };
}

}  // namespace voran::bench
