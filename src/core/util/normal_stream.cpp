#include "core/util/normal_stream.h"

#include <chrono>
#include <cmath>

namespace voran {

NormalStream::NormalStream(std::uint64_t seed, std::uint64_t stream)
{
    std::seed_seq sequence {std::uint32_t(seed), std::uint32_t(seed >> 32), std::uint32_t(stream),
                            std::uint32_t(stream >> 32)};
    generator_.seed(sequence);
}

double NormalStream::next()
{
    if (hasSpare_) {
        hasSpare_ = false;
        return spare_;
    }
    double u = 0, v = 0, s = 0;
    do {
        u = 2 * std::generate_canonical<double, 53>(generator_) - 1;
        v = 2 * std::generate_canonical<double, 53>(generator_) - 1;
        s = u * u + v * v;
    } while (s > 1 || s == 0);
    const double m = std::sqrt(-2 * std::log(s) / s);
    spare_ = u * m;
    hasSpare_ = true;
    return v * m;
}

std::uint64_t ClockSeed()
{
    return std::uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace voran
