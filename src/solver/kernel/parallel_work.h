#pragma once
// Independent pieces of a kernel's work shared among a few threads. The
// caller says how many threads may take part (itself among them); every
// piece runs exactly once, on one thread, and the call returns when all have
// run. Which thread runs which piece is not fixed, so a piece must write only
// its own results and use only the scratch of the worker it is given: then
// the results are the same, to the last bit, for any number of threads.

#include <functional>
#include <memory>

namespace voran::engine {

// Runs piece(worker, k) for k = 0 .. count-1 on at most `workers` threads,
// the calling thread being worker 0; worker < min(workers, count). With one
// worker (or one piece) everything runs in order on the calling thread.
void runOnWorkers(int workers, int count, const std::function<void(int worker, int k)>& piece);

// A piece of work that runs on a thread of its own beside the caller's,
// from start() until wait(); a task that is never started runs nowhere.
class BesideTask {
public:
    BesideTask();
    BesideTask(const BesideTask&) = delete;
    BesideTask& operator=(const BesideTask&) = delete;
    ~BesideTask();

    // Starts `work` on a new thread, or runs it at once when `ownThread` is
    // false (a single worker).
    void start(std::function<void()> work, bool ownThread = true);
    // Returns when the work has run; at once when nothing was started.
    void wait();

private:
    struct Running;
    std::unique_ptr<Running> running_;
};

}  // namespace voran::engine
