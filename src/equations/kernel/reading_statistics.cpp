#include "equations/kernel/reading_statistics.h"

#include <cmath>

namespace voran {

ReadingStatistics GetReadingStatistics(const std::vector<double>& sorted)
{
    ReadingStatistics s;
    const std::size_t n = sorted.size();
    if (n == 0)
        return s;
    double sum = 0;
    for (double x : sorted)
        sum += x;
    s.mean = sum / double(n);
    double squares = 0;
    for (double x : sorted)
        squares += (x - s.mean) * (x - s.mean);
    s.spread = n > 1 ? std::sqrt(squares / double(n - 1)) : 0.0;
    s.minimum = sorted.front();
    s.maximum = sorted.back();
    s.median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    return s;
}

double GetOutlierCriticalValue(int n)
{
    // Grubbs (1969), one-sided test at the 5 % level, n = 3..25.
    static constexpr double kCritical[] = {1.153, 1.463, 1.672, 1.822, 1.938, 2.032, 2.110, 2.176,
                                           2.234, 2.285, 2.331, 2.371, 2.409, 2.443, 2.475, 2.504,
                                           2.532, 2.557, 2.580, 2.603, 2.624, 2.644, 2.663};
    return n >= 3 && n <= 25 ? kCritical[n - 3] : 0.0;
}

OutlierSides IsOutlier(int n, const ReadingStatistics& s, double zeroTolerance)
{
    OutlierSides sides;
    if (n < 3 || std::fabs(s.spread) < std::fabs(zeroTolerance))
        return sides;
    const double c = GetOutlierCriticalValue(n);
    const double low = (s.mean - s.minimum) / s.spread;
    const double high = (s.maximum - s.mean) / s.spread;
    sides.low = low > c;
    sides.high = high > c;
    if (low > high)
        sides.high = false;
    else if (high > low)
        sides.low = false;
    return sides;
}

}  // namespace voran
