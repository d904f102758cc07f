#pragma once
// A reproducible stream of standard normal numbers: std::mt19937_64 seeded
// from a seed and a stream number (one stream per Monte Carlo run, so a run's
// noise does not depend on the runs before it), drawn with Marsaglia's polar
// method. The spare value of a pair stays within its stream.

#include <cstdint>
#include <random>

namespace voran {

class NormalStream {
public:
    NormalStream(std::uint64_t seed, std::uint64_t stream);
    double next();

private:
    std::mt19937_64 generator_;
    bool hasSpare_ = false;
    double spare_ = 0.0;
};

// A seed taken from the clock.
std::uint64_t ClockSeed();

}  // namespace voran
