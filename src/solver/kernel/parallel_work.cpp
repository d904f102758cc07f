#include "solver/kernel/parallel_work.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace voran::engine {

void runOnWorkers(int workers, int count, const std::function<void(int worker, int k)>& piece)
{
    if (count <= 0)
        return;
    const int threads = std::clamp(workers, 1, count);
    if (threads == 1) {
        for (int k = 0; k < count; ++k)
            piece(0, k);
        return;
    }
    // Pieces are taken in turn from one counter, so that a thread that meets
    // short pieces takes more of them.
    std::atomic<int> next {0};
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(threads));
    auto take = [&](int worker) {
        try {
            for (int k = next.fetch_add(1); k < count; k = next.fetch_add(1))
                piece(worker, k);
        } catch (...) {
            failures[static_cast<std::size_t>(worker)] = std::current_exception();
            next.store(count);
        }
    };
    std::vector<std::thread> others;
    others.reserve(static_cast<std::size_t>(threads - 1));
    // A thread that cannot be made leaves its pieces to the others.
    for (int worker = 1; worker < threads; ++worker) {
        try {
            others.emplace_back(take, worker);
        } catch (const std::system_error&) {
            break;
        }
    }
    take(0);
    for (std::thread& t : others)
        t.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

struct BesideTask::Running {
    std::thread thread;
    std::exception_ptr failure;
};

BesideTask::BesideTask() = default;

BesideTask::~BesideTask()
{
    if (running_)
        running_->thread.join();
}

void BesideTask::start(std::function<void()> work, bool ownThread)
{
    wait();
    if (!ownThread) {
        work();
        return;
    }
    auto running = std::make_unique<Running>();
    Running* const own = running.get();
    auto body = [own, work] {
        try {
            work();
        } catch (...) {
            own->failure = std::current_exception();
        }
    };
    try {
        running->thread = std::thread(std::move(body));
    } catch (const std::system_error&) {
        // No thread to be had: the work runs here and now.
        work();
        return;
    }
    running_ = std::move(running);
}

void BesideTask::wait()
{
    if (!running_)
        return;
    running_->thread.join();
    const std::exception_ptr failure = running_->failure;
    running_.reset();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace voran::engine
