#pragma once
// The zero tolerance of computed values. Every test of a computed value against
// zero goes through IsNearZero: a value counts as zero when its magnitude is
// strictly below the solver's tolerance EpsA. The solver record owns EpsA; the
// engine binds it here once (BindZeroTolerance(&gSolver.EpsA)), so that the core
// reads the live value without depending on the engine. Until it is bound, the
// core keeps its own copy. A tolerance of 0 (or one that is not a number) is
// replaced by 1e-14 where it is stored, and stays so.
//
// The tests are inline: the energy balances' derivatives make them millions of
// times a run.

namespace voran {

constexpr double kDefaultZeroTolerance = 1e-14;

// Makes IsNearZero read (and repair) the tolerance at `epsA`; nullptr goes back
// to the core's own copy.
void BindZeroTolerance(double* epsA);
// Sets the tolerance where it is stored (the bound solver field or the core's copy).
void SetZeroTolerance(double epsA);

namespace zero_tolerance_detail {
// Where the tolerance is stored: the bound field or the core's copy.
extern double* gStored;
// Stores 1e-14 in place of 0 or NaN and returns it.
double Repaired();
}  // namespace zero_tolerance_detail

// The tolerance in use, after the repair of 0 described above.
inline double ZeroTolerance()
{
    const double t = *zero_tolerance_detail::gStored;
    return t == 0.0 || t != t ? zero_tolerance_detail::Repaired() : t;
}

// |x| < |epsA|, for code that carries its own tolerance (the numeric kernels).
inline bool IsNearZero(double x, double epsA)
{
    const double ax = x < 0 ? -x : x;
    const double ae = epsA < 0 ? -epsA : epsA;
    return ax < ae;
}
inline bool IsNearZero(double x) { return IsNearZero(x, ZeroTolerance()); }
inline bool IsNotNearZero(double x) { return !IsNearZero(x); }
// 0 when IsNearZero(x), otherwise -1 or 1.
inline int SignWithTolerance(double x)
{
    if (IsNearZero(x))
        return 0;
    return x < 0 ? -1 : 1;
}
inline bool IsNegative(double x) { return SignWithTolerance(x) < 0; }
inline bool IsNotPositive(double x) { return SignWithTolerance(x) <= 0; }
inline bool IsPositive(double x) { return SignWithTolerance(x) > 0; }
inline bool IsNotNegative(double x) { return SignWithTolerance(x) >= 0; }

}  // namespace voran
