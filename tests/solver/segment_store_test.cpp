// The arrays kept in one block hold what the same arrays as vectors of
// their own would hold, through growth in place, moves to larger slots and
// repacking of the whole block, and again after the block is laid out anew.
#include "solver/kernel/segment_store.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace voran::engine;

namespace {

void ExpectSame(const SegmentStore<int>& store, const std::vector<std::vector<int>>& expected)
{
    ASSERT_EQ(store.count(), expected.size());
    for (std::size_t a = 0; a < expected.size(); ++a) {
        const std::span<const int> got = store[a];
        ASSERT_EQ(std::vector<int>(got.begin(), got.end()), expected[a]) << "array " << a;
    }
}

// Random pushes, copies, shortenings and clears on `count` arrays, checked
// after each step against vectors.
void Exercise(SegmentStore<int>& store, std::vector<std::vector<int>>& expected, std::mt19937& random, int steps)
{
    std::uniform_int_distribution<std::size_t> pick(0, expected.size() - 1);
    std::uniform_int_distribution<int> action(0, 99);
    const std::vector<int> source {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    for (int step = 0; step < steps; ++step) {
        const std::size_t a = pick(random);
        const int what = action(random);
        if (what < 80) {
            store.push_back(a, step);
            expected[a].push_back(step);
        } else if (what < 88) {
            const std::size_t n = static_cast<std::size_t>(action(random)) % source.size();
            store.assign(a, source.data(), n);
            expected[a].assign(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(n));
        } else if (what < 96) {
            const std::size_t n = expected[a].size() / 2;
            store.truncate(a, n);
            expected[a].resize(n);
        } else {
            store.clear(a);
            expected[a].clear();
        }
        ExpectSame(store, expected);
        if (testing::Test::HasFatalFailure())
            return;
    }
}

}  // namespace

TEST(SegmentStore, HoldsWhatVectorsHoldThroughMovesAndRepacking)
{
    std::mt19937 random(158);
    SegmentStore<int> store;
    // A block with room for eight elements: nearly every growth moves an
    // array or repacks the block.
    std::vector<std::vector<int>> expected(17);
    store.reset(expected.size(), 8);
    Exercise(store, expected, random, 3000);

    // Laid out anew by sizes, the arrays start empty and the block is used
    // again.
    std::vector<int> sizes(40);
    for (std::size_t a = 0; a < sizes.size(); ++a)
        sizes[a] = static_cast<int>(a % 5);
    store.reset(sizes, 2);
    expected.assign(sizes.size(), {});
    ExpectSame(store, expected);
    for (std::size_t a = 0; a < sizes.size(); ++a)
        for (int k = 0; k < sizes[a] + 2; ++k) {
            store.push_back(a, int(a) * 100 + k);
            expected[a].push_back(int(a) * 100 + k);
        }
    ExpectSame(store, expected);
    Exercise(store, expected, random, 3000);
}
