#pragma once
// Mean temperature differences of a heat exchanger and the correction factor
// of the mean temperature difference for a pass arrangement.

namespace voran {

// (a - b) / ln(a / b); the arithmetic mean when a and b differ by less than 1
// or one of them is below 0.1.
double GetLogMeanDifference(double a, double b);
// (a + b) / 2.
double GetArithmeticMean(double a, double b);

// The correction factor F in 0.75..1 for hot inlet and outlet T1, T2, cold
// inlet and outlet t1, t2 and pass arrangement n (0: pure counter-current,
// F = 1; n shell passes with 2n or more tube passes), by the exact relation.
// Any arithmetic fault on the way gives 1.
double GetLmtdCorrectionFactor(double T1, double T2, double t1, double t2, int passes);
// The approximation by straight lines in b = (T2 - t2) / (T1 - t1), accepted
// when it lies in 0.75..1; only for R = (T1 - T2) / (t2 - t1) >= 1 and R up
// to 4.7 (one pass) or 10. The result is clamped into 0.75..1. Kept for
// comparison; the correction factor does not use it.
double GetApproximateLmtdCorrectionFactor(double T1, double T2, double t1, double t2, int passes, bool& accepted);

}  // namespace voran
