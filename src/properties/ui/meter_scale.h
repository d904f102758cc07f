#pragma once
// The scale of a slider that runs over a value's range in 100 ticks: a
// rounded bottom, top and step, and the table of values the slider's
// positions stand for, from the range's minimum to its maximum.

#include <vector>

namespace voran {

struct MeterScale {
    double bottom = 0;
    double top = 0;
    double step = 0;
};

// The rounded scale for 100 ticks over [min, max], widened to hold value.
MeterScale CalcMeterScale(double min, double max, double value);

// The values of the slider positions: the scale's ticks from the one at or
// just below min (which becomes min) up to the first at or above max (which
// becomes max).
std::vector<double> MeterValueTable(double min, double max);

// The position of value on a slider over the table, linear between the two
// entries around it, so that a position's own value gives that position back.
// Outside the table's range the slider's nearer end (0 or endPosition), with
// outside set.
int MeterPosition(double value, const std::vector<double>& table, int endPosition, bool& outside);

}  // namespace voran
