#pragma once
// Conversions from ITS-90 temperatures to the older scales IPTS-68 and
// IPTS-48, on which several of the published sea-water correlations were
// written. Temperatures T in K, t in degrees Celsius.

namespace voran {

// t90 - t68 [K] at t (degrees Celsius, ITS-90): the deviation function of
// Rusby (1991) up to 630.147 degrees Celsius, its companion polynomial above.
// Valid for -200 <= t <= 1064.18; outside, 0 with `valid` false.
double GetIts90MinusIpts68(double t, bool& valid);

// t68 - t48 [K] at t68 (degrees Celsius, IPTS-68), valid for
// -180 <= t68 <= 4000; outside, 0 with `valid` false.
double GetIpts68MinusIpts48(double t68, bool& valid);

// T68 [K] of an ITS-90 temperature T [K]; 0 K when the deviation is not
// valid, which puts the state outside every correlation that uses it.
double ToIpts68(double T);

// T48 [K] of an ITS-90 temperature T [K] through T68; T68 itself outside the
// range of the IPTS-68 to IPTS-48 deviation.
double ToIpts48(double T);

}  // namespace voran
