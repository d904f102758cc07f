#pragma once
// Statistics of redundant readings of one quantity and the outlier test that
// rejects the lowest or the highest reading: Grubbs' one-sided 5 % test
// against the sample standard deviation.

#include <vector>

namespace voran {

struct ReadingStatistics {
    double mean = 0;
    double minimum = 0;
    double maximum = 0;
    double median = 0;
    double spread = 0;  // sample standard deviation sqrt(sum (x - mean)^2 / (n - 1)); 0 for one value
};

// The statistics of values sorted in ascending order (at least one); the
// median is the middle value, or the mean of the two middle values.
ReadingStatistics GetReadingStatistics(const std::vector<double>& sorted);

// The critical value of the test for n readings: Grubbs' one-sided 5 % value
// for 3..25 readings; 0 above 25 readings, so that there the more extreme one
// is always dropped; 0 below 3 readings, where IsOutlier flags nothing.
double GetOutlierCriticalValue(int n);

struct OutlierSides {
    bool low = false;
    bool high = false;
    bool any() const { return low || high; }
};

// Which side is an outlier: (mean - minimum) / spread and (maximum - mean) /
// spread against the critical value of n; when one statistic is the larger,
// only its side stays flagged. Fewer than 3 readings (no test is defined for
// them) or a spread that is zero (within zeroTolerance) flag nothing.
OutlierSides IsOutlier(int n, const ReadingStatistics& s, double zeroTolerance);

}  // namespace voran
