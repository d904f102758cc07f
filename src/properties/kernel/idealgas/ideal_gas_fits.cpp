#include "properties/kernel/idealgas/ideal_gas_fits.h"

#include <cmath>

namespace voran {

double EvaluatePolynomial5(double c0, double c1, double c2, double c3, double c4, double c5, double x)
{
    return c0 + x * (c1 + x * (c2 + x * (c3 + x * (c4 + x * c5))));
}

double EvaluatePolynomial5Derivative(double c1, double c2, double c3, double c4, double c5, double x)
{
    return c1 + x * (2.0 * c2 + x * (3.0 * c3 + x * (4.0 * c4 + x * 5.0 * c5)));
}

namespace idealgas {

namespace {

struct NamedFit {
    const char* names[3];
    FlueGasFit fit;
};

// Enthalpy fits of the flue gases, BTU/lb with T in K.
const NamedFit kFlueGases[] = {
    {{"STEAM", "WATER", "H2O"},
     {{-239.4034, 0.8274589, -1.797539e-4, 3.934614e-7, -2.415873e-10, 6.069264e-14},
      {-157.346, 0.5229877, 3.089591e-4, -5.974861e-8, 6.290515e-12, -2.7465e-16}}},
    {{"OXYGEN", "O2", nullptr},
     {{-118.9196, 0.4229519, -1.689791e-4, 3.707174e-7, -2.743949e-10, 7.384742e-14},
      {-133.8989, 0.4037813, 4.183627e-5, -7.38532e-9, 9.431348e-13, -5.344839e-17}}},
    {{"NITROGEN", "N2", nullptr},
     {{-134.723, 0.4687224, -8.899319e-5, 1.198239e-7, -3.771498e-11, -3.50264e-16},
      {-112.9166, 0.3620126, 1.006234e-4, -2.63511e-8, 3.59272e-12, -1.960935e-16}}},
    {{"CARBON DIOXIDE", "CO2", nullptr},
     {{-85.31619, 0.1951278, 3.549806e-4, -1.790011e-7, 4.068285e-11, 1.028543e-17},
      {-132.775, 0.3625601, 1.259048e-4, -3.357431e-8, 4.620859e-12, -2.523802e-16}}},
    {{"ARGON", "AR", nullptr},
     {{-66.74373, 0.2238471, 0, 0, 0, 0}, {-66.74374, 0.2238471, 0, 0, 0, 0}}},
    {{"SULFUR DIOXIDE", "SO2", nullptr},
     {{-67.41655, 0.1823844, 1.486249e-4, 1.273719e-8, -7.371521e-11, 2.857647e-14},
      {-103.7132, 0.2928581, 5.500845e-5, -1.495906e-8, 2.114717e-12, -1.178996e-16}}},
    {{"CARBON MONOXIDE", "CO", nullptr},
     {{-135.7404, 0.4737722, -1.033779e-4, 1.571692e-7, -6.486965e-11, 6.117598e-15},
      {-121.5554, 0.3810603, 9.508019e-5, -2.461562e-8, 3.308845e-12, -1.771265e-16}}},
    {{"HYDROGEN", "H2", nullptr},
     {{-1734.027, 5.222199, 3.088671e-3, -4.596273e-6, 3.326715e-9, -8.943708e-13},
      {-1529.504, 5.42195, 5.299891e-4, -9.905053e-10, -9.424918e-12, 8.940907e-16}}},
    {{"HYDROGEN SULFIDE", "H2S", nullptr},
     {{-124.3482, 0.4127238, -2.637594e-5, 1.606824e-7, -8.345901e-11, 1.395865e-14},
      {-100.1462, 0.2881275, 2.121929e-4, -5.382326e-8, 7.221044e-12, -3.902708e-16}}},
};

constexpr FlueGasFit kNoFit = {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};

double evaluate(const double (&c)[6], double x)
{
    return EvaluatePolynomial5(c[0], c[1], c[2], c[3], c[4], c[5], x);
}

}  // namespace

const FlueGasFit& FindFlueGasFit(std::string_view upperName)
{
    for (const NamedFit& gas : kFlueGases)
        for (const char* name : gas.names)
            if (name && upperName == name)
                return gas.fit;
    return kNoFit;
}

double FlueGasEnthalpyBtuPerLb(const FlueGasFit& fit, double T)
{
    if (T > 1000.0)
        return evaluate(fit.high, T);
    if (T >= 255.0)
        return evaluate(fit.low, T);
    const double at255 = evaluate(fit.low, 255.0);
    return at255 - (at255 - evaluate(fit.low, 254.0)) * (255.0 - T);
}

ArgonState ArgonShomate(double T)
{
    // NIST Shomate parameters of argon, 298 K to 6000 K.
    constexpr double A = 20.786, B = 2.825911e-7, C = -1.464191e-7, D = 1.092131e-8, E = -3.661371e-8;
    constexpr double F = -6.19735, G = 179.999, H = 0.0;
    const double t = T / 1000.0;
    ArgonState out;
    out.cp = A + B * t + C * t * t + D * t * t * t + E / (t * t);
    out.h = A * t + B * t * t / 2.0 + C * t * t * t / 3.0 + D * t * t * t * t / 4.0 - E / t + F - H;
    out.s = A * std::log(t) + B * t + C * t * t / 2.0 + D * t * t * t / 3.0 - E / (2.0 * t * t) + G;
    const double perKg = 1000.0 / kArgonMolarMass;
    out.cp *= perKg;
    out.h *= perKg;
    out.s *= perKg;
    return out;
}

}  // namespace idealgas
}  // namespace voran
