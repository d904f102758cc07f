// Work shared among threads: every piece once, each on its worker's
// scratch, failures carried back to the caller.
#include "solver/kernel/parallel_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace voran::engine {
namespace {

TEST(ParallelWork, EveryPieceRunsOnceOnAWorkerWithinTheCount)
{
    for (const int workers : {1, 2, 3, 4, 9}) {
        for (const int count : {0, 1, 3, 100}) {
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
            std::atomic<int> highestWorker {-1};
            runOnWorkers(workers, count, [&](int worker, int k) {
                runs[static_cast<std::size_t>(k)].fetch_add(1);
                int seen = highestWorker.load();
                while (worker > seen && !highestWorker.compare_exchange_weak(seen, worker)) {
                }
            });
            for (int k = 0; k < count; ++k)
                EXPECT_EQ(runs[static_cast<std::size_t>(k)].load(), 1) << workers << " workers, piece " << k;
            EXPECT_LT(highestWorker.load(), std::max(1, std::min(workers, count)));
        }
    }
}

TEST(ParallelWork, AFailingPieceReachesTheCaller)
{
    EXPECT_THROW(runOnWorkers(3, 50,
                              [](int, int k) {
                                  if (k == 17)
                                      throw std::runtime_error("piece 17");
                              }),
                 std::runtime_error);
    BesideTask beside;
    beside.start([] { throw std::runtime_error("beside"); });
    EXPECT_THROW(beside.wait(), std::runtime_error);
}

TEST(ParallelWork, ATaskBesideTheCallerHasRunWhenWaitReturns)
{
    for (const bool ownThread : {true, false}) {
        int value = 0;
        BesideTask beside;
        beside.start([&] { value = 42; }, ownThread);
        beside.wait();
        EXPECT_EQ(value, 42);
        beside.wait();  // nothing more to wait for
    }
}

}  // namespace
}  // namespace voran::engine
