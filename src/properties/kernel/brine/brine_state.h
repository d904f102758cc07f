#pragma once
// The state shared by the brine correlations and the cascade that tries them.

#include "properties/kernel/brine/brine_correlations.h"

#include <initializer_list>

namespace voran::brine {

// Salinity and temperature on the scales the correlations are written on.
struct State {
    double S = 0;    // g/kg
    double s = 0;    // kg/kg
    double T = 0;    // K, ITS-90
    double t = 0;    // degrees Celsius, ITS-90
    double T68 = 0;  // K, IPTS-68 (0 outside the conversion's range)
    double t68 = 0;
    double T48 = 0;  // K, IPTS-48
    double t48 = 0;
    double P = 0;    // Pa
    double pMPa = 0;
    bool valid = false;  // a salinity, temperature and pressure the cascades accept
};

State MakeState(double S, double T, double P);

// One correlation: false outside its range or when a reference it needs
// fails; otherwise the value.
using Correlation = bool (*)(const State&, const BrineWaterReference*, double&);

// Tries the correlations in order; the first positive, finite result wins.
BrineResult RunCascade(const State& state, const BrineWaterReference* water, std::initializer_list<Correlation> list);

// lo < x < hi and lo <= x <= hi; false for a value that is not a number.
inline bool Open(double lo, double x, double hi)
{
    return lo < x && x < hi;
}
inline bool Closed(double lo, double x, double hi)
{
    return lo <= x && x <= hi;
}

// hw and sw: the pure-water fit in its range, else the saturated liquid.
bool WaterEnthalpy(const State& st, const BrineWaterReference* water, double& hw);
bool WaterEntropy(const State& st, const BrineWaterReference* water, double& sw);

}  // namespace voran::brine
