// The outlier test of redundant readings: Grubbs' test, the sample standard
// deviation against Grubbs' one-sided 5 % critical values, and the side that
// is flagged.

#include "equations/kernel/reading_statistics.h"

#include <boost/math/distributions/students_t.hpp>

#include <cmath>

#include <gtest/gtest.h>

namespace voran {
namespace {

// Grubbs' one-sided critical value at 5 % for n readings, from Student's t.
double Grubbs(int n)
{
    const boost::math::students_t t(n - 2);
    const double q = boost::math::quantile(boost::math::complement(t, 0.05 / n));
    return (n - 1) / std::sqrt(double(n)) * std::sqrt(q * q / (n - 2 + q * q));
}

TEST(ReadingStatistics, CriticalValuesAreGrubbs)
{
    for (int n = 3; n <= 25; ++n)
        EXPECT_NEAR(GetOutlierCriticalValue(n), Grubbs(n), 2e-3) << n;
    // Grubbs (1969), table 1, 5 %: 1.153 for 3 readings, 1.938 for 7.
    EXPECT_DOUBLE_EQ(GetOutlierCriticalValue(3), 1.153);
    EXPECT_DOUBLE_EQ(GetOutlierCriticalValue(7), 1.938);
    for (int n : {0, 1, 2, 26, 30})
        EXPECT_EQ(GetOutlierCriticalValue(n), 0.0) << n;
}

TEST(ReadingStatistics, MeanMedianAndSampleStandardDeviation)
{
    const ReadingStatistics odd = GetReadingStatistics({1, 2, 6});
    EXPECT_DOUBLE_EQ(odd.mean, 3);
    EXPECT_DOUBLE_EQ(odd.median, 2);
    EXPECT_DOUBLE_EQ(odd.spread, std::sqrt(14.0 / 2));
    EXPECT_DOUBLE_EQ(GetReadingStatistics({1, 2, 3, 4, 5, 6, 7}).spread, std::sqrt(28.0 / 6));
    EXPECT_DOUBLE_EQ(GetReadingStatistics({5}).spread, 0);
    EXPECT_DOUBLE_EQ(odd.minimum, 1);
    EXPECT_DOUBLE_EQ(odd.maximum, 6);
    EXPECT_DOUBLE_EQ(GetReadingStatistics({1, 2, 4, 9}).median, 3);
}

TEST(ReadingStatistics, FlaggedSide)
{
    const struct {
        std::vector<double> sorted;
        bool low, high;
    } cases[] = {
        {{10, 10, 10, 10, 10, 10, 100}, false, true},
        {{-80, 10, 10, 10, 10, 10, 10}, true, false},
        {{9, 10, 10, 10, 10, 10, 11}, false, false},
        {{10, 10, 10, 10, 10, 10, 10}, false, false},  // no spread
        {{1, 2, 3, 4, 5, 6, 7}, false, false},         // G = 3 / 2.160 = 1.389 < 1.938
        {{3, 5}, false, false},                        // two readings: no test
    };
    for (const auto& c : cases) {
        const ReadingStatistics s = GetReadingStatistics(c.sorted);
        const OutlierSides sides = IsOutlier(int(c.sorted.size()), s, 1e-14);
        EXPECT_EQ(sides.low, c.low) << c.sorted.front();
        EXPECT_EQ(sides.high, c.high) << c.sorted.front();
    }
    // Above 25 readings the critical value is 0: the more extreme side.
    std::vector<double> many(30, 10.0);
    many.front() = 9;
    many.back() = 12;
    const OutlierSides sides = IsOutlier(30, GetReadingStatistics(many), 1e-14);
    EXPECT_FALSE(sides.low);
    EXPECT_TRUE(sides.high);
}

}  // namespace
}  // namespace voran
