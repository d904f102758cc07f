#include "properties/kernel/brine/temperature_scales.h"

namespace voran {

namespace {

constexpr double kCelsiusZero = 273.15;

// Horner's scheme over c[0] + c[1] x + ... + c[n-1] x^(n-1).
template <int N>
double Polynomial(const double (&c)[N], double x)
{
    double sum = 0;
    for (int i = N - 1; i >= 0; --i)
        sum = sum * x + c[i];
    return sum;
}

}  // namespace

double GetIts90MinusIpts68(double t, bool& valid)
{
    valid = -200.0 <= t && t <= 1064.18;
    if (!valid)
        return 0;
    if (t <= 630.147) {
        // Rusby (1991), t90 - t68 = sum a_i (t/630)^i, i = 1..8.
        static const double a[] = {0,        -0.148759, -0.267408, 1.08076,  1.269056,
                                   -4.089591, -1.871251, 7.438081,  -3.536296};
        return Polynomial(a, t / 630.0);
    }
    // The companion polynomial in t above. The two branches meet at
    // 630.147 degrees Celsius rather than at the published 630.615: that is
    // where the two curves join without a jump.
    static const double b[] = {78.687209, -0.47135991, 0.0010954715, -1.2357884e-6, 6.7736583e-10, -1.4458081e-13};
    return Polynomial(b, t);
}

double GetIpts68MinusIpts48(double t68, bool& valid)
{
    valid = -180.0 <= t68 && t68 <= 4000.0;
    if (!valid)
        return 0;
    // t68 - t48 = sum c_i t68^i, i = 0..7, in three ranges of t68.
    static const double below0[] = {8.188411e-3,  9.722129e-4,  1.009974e-4,  2.952294e-6,
                                    4.520372e-8,  3.863623e-10, 1.684889e-12, 2.879618e-15};
    static const double below470[] = {2.83469e-4,   -4.85523e-4, 6.05956e-6,   -8.17404e-9,
                                      -6.63454e-11, 3.11292e-13, -5.65993e-16, 3.98137e-19};
    static const double above470[] = {6.0317242,     -0.032703041,  6.5078688e-5, -6.0234949e-8,
                                      3.0420643e-11, -8.5348347e-15, 1.2509557e-18, -7.4707543e-23};
    if (t68 < 0)
        return Polynomial(below0, t68);
    if (t68 < 470)
        return Polynomial(below470, t68);
    return Polynomial(above470, t68);
}

double ToIpts68(double T)
{
    bool valid = false;
    const double d = GetIts90MinusIpts68(T - kCelsiusZero, valid);
    return valid ? T - d : 0.0;
}

double ToIpts48(double T)
{
    const double T68 = ToIpts68(T);
    bool valid = false;
    const double d = GetIpts68MinusIpts48(T68 - kCelsiusZero, valid);
    return valid ? T68 - d : T68;
}

}  // namespace voran
