#include "properties/ui/meter_scale.h"

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

constexpr int kTicks = 100;
constexpr int kMaxRounds = 20;

// Lowers b by whole steps of a until it is not above min.
double LowerToMin(double b, double min, double a)
{
    for (int i = 0; i < kMaxRounds && b > min; ++i)
        b = (std::floor(b / a) - 1) * a;
    return b;
}

// Raises c until it is not below max.
double RaiseToMax(double c, double max, double a)
{
    for (int i = 0; i < kMaxRounds && c < max; ++i)
        c = (std::floor(c / a) + 2) * a;
    return c;
}

}  // namespace

MeterScale CalcMeterScale(double min, double max, double value)
{
    min = std::min(min, value);
    max = std::max(max, value);
    if (min == max) {
        if (min == 0) {
            min = -0.1;
            max = 0.1;
        } else {
            min *= 0.9;
            max *= 1.1;
        }
    }
    if (min > 0 && max > 0 && min < max / 20)
        min = 0;
    if (min < 0 && max < 0 && -min / 20 > -max)
        max = 0;

    double range = max - min;
    if (min < 0 && max > 0)
        range = std::max(max, -min);
    double a = std::pow(10.0, std::floor(std::log10(range)));

    double b = LowerToMin(std::floor(min / a) * a, min, a);
    const double c = RaiseToMax(std::floor(max / a) * a, max, a);

    // Coarser or finer steps, alternately by 2 and 2.5, until 40 to 100 fit.
    const double factors[2] = {2.0, 2.5};
    for (int i = 0; i < 21 && (c - b) / a >= kTicks; ++i)
        a *= factors[i % 2];
    for (int i = 0; i < kMaxRounds && (c - b) / a < 40; ++i)
        a /= factors[i % 2];

    b = LowerToMin(b, min, a);
    const double g = RaiseToMax(std::floor(max / a + 1E-14) * a, max, a);
    return {b, g, (g - b) / kTicks};
}

std::vector<double> MeterValueTable(double min, double max)
{
    const MeterScale scale = CalcMeterScale(min, max, (min + max) / 2);
    // A tick that misses max only by rounding counts as reaching it.
    const double slack = 1E-12 * std::max({std::fabs(max), std::fabs(min), 1.0});
    std::vector<double> table;
    for (int i = 0; i <= kTicks; ++i) {
        const double v = scale.bottom + i * scale.step;
        if (v >= max - slack || i == kTicks) {
            table.push_back(max);
            break;
        }
        table.push_back(v);
    }
    // The entry at or just below min, followed by one above it, starts the table.
    for (size_t i = 0; i + 1 < table.size(); ++i) {
        if (table[i] <= min && table[i + 1] > min) {
            table.erase(table.begin(), table.begin() + long(i));
            table.front() = min;
            break;
        }
    }
    return table;
}

int MeterPosition(double value, const std::vector<double>& table, int endPosition, bool& outside)
{
    outside = table.empty() || value < table.front() || value > table.back();
    if (table.empty() || value <= table.front())
        return 0;
    if (value > table.back())
        return endPosition;
    const auto above = std::lower_bound(table.begin(), table.end(), value);
    const int i = int(above - table.begin());
    const double low = table[size_t(i - 1)];
    const double high = table[size_t(i)];
    return (value - low) * 2 < high - low ? i - 1 : i;
}

}  // namespace voran
