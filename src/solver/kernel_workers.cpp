/*
 * Settles the thread count: a count set by the process comes first, then the environment, then the
 * hardware.
 */
#include "solver/kernel_workers.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

namespace voran {

namespace {

constexpr int kMostWorkers = 4;

int workersOfThisProcess()
{
    if (const char* text = std::getenv("VORAN_KERNEL_THREADS")) {
        char* end = nullptr;
        const long wanted = std::strtol(text, &end, 10);
        // The whole text must be a number of at least 1; "0" or "4x" falls through to the
        // processor count.
        if (end != text && *end == '\0' && wanted >= 1)
            return static_cast<int>(std::min<long>(wanted, 64));
    }
    const unsigned processors = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when unknown, which becomes 1.
    return std::clamp(static_cast<int>(processors), 1, kMostWorkers);
}

std::atomic<int> setWorkers {0};

}  // namespace

int KernelWorkers()
{
    if (const int set = setWorkers.load(std::memory_order_relaxed); set > 0)
        return set;
    // Worked out once, so later changes of the environment have no effect.
    static const int workers = workersOfThisProcess();
    return workers;
}

void SetKernelWorkers(int workers)
{
    setWorkers.store(std::max(0, workers), std::memory_order_relaxed);
}

}  // namespace voran
