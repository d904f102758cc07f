// Memory that a run frees stays with the process for the next run.
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/resource.h>

#include <cstring>
#include <memory>
#include <vector>

namespace voran {
namespace {

long minorFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

constexpr std::size_t kMegabyte = std::size_t {1} << 20;
// Blocks as a large run's matrices take them: vectors that grew by
// doubling, and some the size of the largest.
constexpr std::size_t kBlocks[] = {1 * kMegabyte, 2 * kMegabyte, 4 * kMegabyte, 8 * kMegabyte, 8 * kMegabyte,
                                   16 * kMegabyte, 16 * kMegabyte};
constexpr long kPages = (55 * kMegabyte) / 4096;

// Allocates the blocks, writes them and frees them all, as a run does; the
// page faults that took.
long oneRun()
{
    const long before = minorFaults();
    std::vector<std::unique_ptr<char[]>> blocks;
    for (const std::size_t size : kBlocks) {
        blocks.emplace_back(new char[size]);
        char* const block = blocks.back().get();
        std::memset(block, 1, size);
        asm volatile("" : : "r"(block) : "memory");
    }
    blocks.clear();
    return minorFaults() - before;
}

TEST(MemoryReuse, ARunAfterTheFirstTakesNoPagesFromTheSystemAgain)
{
    // The count sees pages that come from the system.
    constexpr std::size_t kProbe = 8 * kMegabyte;
    void* const probe = mmap(nullptr, kProbe, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(probe, MAP_FAILED);
    const long before = minorFaults();
    std::memset(probe, 1, kProbe);
    EXPECT_GT(minorFaults() - before, static_cast<long>(kProbe / 4096 / 2));
    munmap(probe, kProbe);

    KeepFreedMemoryForReuse();
    oneRun();  // its pages come from the system, or from what the process held before
    for (int run = 2; run <= 4; ++run)
        EXPECT_LT(oneRun(), kPages / 20) << "run " << run;
}

}  // namespace
}  // namespace voran
