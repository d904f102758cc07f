#pragma once
// The noise a Monte Carlo run puts on the measured values before its solve.
// RunBase calls PerturbMeasuredValues while gMonteCarloRun is set; the
// analysis sets gMonteCarloDraw before each run: the factor, the seed of the
// analysis and the run number, so that run j draws from its own stream and
// gets the same noise whatever ran before it.

#include "core/task/task.h"

#include <cstdint>

namespace voran {

struct MonteCarloDraw {
    double factor = 0;        // 0 before the first analysis, read as 1
    std::uint64_t seed = 0;
    std::uint64_t run = 0;
};
extern MonteCarloDraw gMonteCarloDraw;

class NormalStream;

// Every measured value of the task (in internal units, so every tolerance is
// absolute) gets its noise: stream flows, the concentrations of streams that
// are their own composition master and no energy stream, temperatures,
// pressures, roughnesses, wetnesses and auxiliaries (with the generated
// ones).
void PerturbTaskValues(TaskModel& task, double factor, NormalStream& noise);

// On gTask, with `before` the copy RunBase took at its start: into internal
// units, the noise, back into task units, and the statuses, bounds and every
// value but the noisy measured ones back from `before`. False (with a beep)
// when a conversion fails; the values then stay as they were.
bool PerturbMeasuredValues(const TaskModel& before);

}  // namespace voran
