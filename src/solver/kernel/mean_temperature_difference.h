#pragma once
// The mean temperature difference of a heat exchanger: the logarithmic mean
// of its two end differences, corrected for the pass arrangement of a
// shell-and-tube exchanger (N shell passes with 2N or more tube passes;
// N = 0 is pure counter-current flow). Temperatures in any one scale.

namespace voran::engine {

// (a - b) / ln(a / b); the arithmetic mean when the two differ by less than
// 1 or either is below 0.1.
double GetLogMeanDifference(double a, double b);
double GetArithmeticMean(double a, double b);

// The correction factor F of N shell passes, hot stream T1 -> T2, cold
// stream t1 -> t2, by the exact relation for one shell applied to the
// per-shell effectiveness (Bowman), within 0.75..1. N = 0, a side that
// changes by less than 0.001, or an arithmetic fault give 1.
double GetLmtdCorrectionFactor(double T1, double T2, double t1, double t2, int passes);

// The old linear estimate of the factor from b = (T2 - t2) / (T1 - t1), for
// 1 <= R <= 4.7 (N = 1) or 10 (N >= 2); `accepted` when it lies in 0.75..1.
// Result within 0.75..1. Kept for comparison only.
double GetApproximateLmtdCorrectionFactor(double T1, double T2, double t1, double t2, int passes, bool& accepted);

}  // namespace voran::engine
