#pragma once
// The gross-error test of one measured variable after a reconciliation, from
// its measured and reconciled value and the two variances the solve leaves
// for it. Tolerances of the task are 1.959964 standard deviations wide, so a
// variance here is the square of such a tolerance. All values are in the
// solver's internal units.

namespace voran::engine {

// Width of a tolerance in standard deviations.
inline constexpr double kToleranceWidth = 1.959964;
// The largest size in per cent the test reports.
inline constexpr double kLargestSizePercent = 999999999999.0;

// What the solve leaves for one measured variable.
struct AdjustmentData {
    double measured = 0;            // x
    double reconciled = 0;          // x^
    double measuredVariance = 0;    // F
    double adjustmentVariance = 0;  // Fa
};

// The normalized adjustment b = (x - x^) / sqrt(Fa); an Fa within the zero
// tolerance |epsA| is replaced by |epsA|.
double normalizedAdjustment(double measured, double reconciled, double adjustmentVariance, double epsA);
// The scale k = F / sqrt(Fa) / 1.959964, with Fa replaced as above.
double grossErrorScale(double measuredVariance, double adjustmentVariance, double epsA);

// The detectability 1 - sqrt((F - Fa) / F), defined only when F - Fa >= 0 and
// F is positive beyond the zero tolerance.
struct Detectability {
    bool defined = false;
    double value = 0;
};
Detectability detectability(double measuredVariance, double adjustmentVariance, double epsA);

// The solution the test reads besides the variable.
struct GrossErrorContext {
    double sumSquares = 0;  // least-squares sum of the solution
    int redundancy = 0;
    double level = 0;       // smallest detectability a variable needs to be tested
    double epsA = 0;        // zero tolerance
};

// A suspect: r the normalized adjustment in standard deviations (x^ - x
// divided by the standard deviation of the adjustment), s the estimated size
// of the gross error, p that size in per cent of the reconciled value.
struct GrossErrorFinding {
    bool suspect = false;
    double r = 0;
    double s = 0;
    double p = 0;
};

// A variable is a suspect when its adjustment exceeds its tolerance
// (|b| > 1) and its detectability is defined and reaches the level. A
// variable whose adjustment variance lies within the zero tolerance takes
// part in no redundancy: its adjustment cannot be judged, so it is never a
// suspect. The size uses sqrt(max(0, sumSquares - redundancy)). r, s and p
// are set only for a suspect.
GrossErrorFinding testGrossError(const AdjustmentData& data, const GrossErrorContext& context);

}  // namespace voran::engine
