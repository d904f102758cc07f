// Vapour pressure and boiling-point elevation of brine.

#include "properties/kernel/brine/brine_state.h"
#include "properties/kernel/brine/pure_water_reference.h"

#include <cmath>

namespace voran {

namespace {

using brine::Closed;
using brine::Open;
using brine::State;

constexpr double kAtmosphere = 101325.0;  // Pa

// Raoult's law with the sea-salt factor of Robinson (1954):
// p = pw / (1 + 0.57357 S / (1000 - S)).
bool VapourRobinson(const State& st, double pw, double& p)
{
    if (!Closed(0, st.S, 1000))
        return false;
    p = pw / (1 + 0.57357 * st.S / (1000 - st.S));
    return true;
}

// The published lowering in chlorinity Cl [g/kg]:
// p = pw (1 - 9.206E-4 Cl - 2.36E-6 Cl^2), 10 < Cl < 22, 20 < t68 < 180.
bool VapourChlorinity(const State& st, double pw, double& p)
{
    const double cl = GetChlorinity(st.S);
    if (!Open(10, cl, 22) || !Open(20, st.t68, 180))
        return false;
    p = pw * (1 - 9.206e-4 * cl - 2.36e-6 * cl * cl);
    return true;
}

// Emerson and Jamieson (1967): p = pw 10^(-2.1609E-4 S - 3.5012E-7 S^2),
// 35 < S < 170, 100 < t48 < 180.
bool VapourEmersonJamieson(const State& st, double pw, double& p)
{
    if (!Open(35, st.S, 170) || !Open(100, st.t48, 180))
        return false;
    p = pw * std::pow(10.0, -2.1609e-4 * st.S - 3.5012e-7 * st.S * st.S);
    return true;
}

// Weiss and Price (1980), in atm:
// ln p = 24.4543 - 67.4509 (100/T48) - 4.8489 ln(T48/100) - 5.44E-4 S,
// 35 < S < 170, 273 < T48 < 313 K.
bool VapourWeissPrice(const State& st, double, double& p)
{
    if (!Open(35, st.S, 170) || !Open(273, st.T48, 313))
        return false;
    p = kAtmosphere
        * std::exp(24.4543 - 67.4509 * (100 / st.T48) - 4.8489 * std::log(st.T48 / 100) - 5.44e-4 * st.S);
    return true;
}

// Millero and Leung (1976), the lowering in mmHg:
// p - pw = A S + B S^1.5, 0 < S < 40, 20 < t68 < 180.
bool VapourMilleroLeung(const State& st, double pw, double& p)
{
    if (!Open(0, st.S, 40) || !Open(20, st.t68, 180))
        return false;
    const double t = st.t68;
    const double a = -0.0023311 - 1.4799e-4 * t - 7.52e-6 * t * t - 5.5185e-8 * t * t * t;
    const double b = -1.132e-5 - 8.7086e-6 * t + 7.4936e-7 * t * t - 2.6327e-8 * t * t * t;
    p = pw + (kAtmosphere / 760) * (a * st.S + b * std::pow(st.S, 1.5));
    return true;
}

// Every vapour pressure correlation fails when pw, the saturation pressure
// of pure water at T, fails.
template <bool (*F)(const State&, double, double&)>
bool WithWaterPressure(const State& st, const BrineWaterReference* water, double& p)
{
    double pw = 0;
    return water != nullptr && water->SaturationPressure(st.T, pw) && F(st, pw, p);
}

// Boiling-point elevation, t the boiling point of pure water.
// Sharqawy, Lienhard and Zubair (2010), fit to the data of Bromley et al.
// (1974): A s^2 + B s, 0 <= S <= 120, 0 <= t <= 200.
bool ElevationSharqawy(const State& st, const BrineWaterReference*, double& dT)
{
    if (!Closed(0, st.S, 120) || !Closed(0, st.t, 200))
        return false;
    const double t = st.t;
    const double s = st.s;
    dT = (-4.584e-4 * t * t + 0.2823 * t + 17.95) * s * s + (1.536e-4 * t * t + 0.05267 * t + 6.56) * s;
    return true;
}

// The published elevation in s and T68 [K] of sea-salt solutions (the form
// of Bromley et al. 1974), 10 < S < 120, 0 < t68 < 200. The fifth term
// takes S in g/kg.
bool ElevationBromley(const State& st, const BrineWaterReference*, double& dT)
{
    if (!Open(10, st.S, 120) || !Open(0, st.t68, 200))
        return false;
    const double T = st.T68;
    const double s = st.s;
    const double f = 1 + 0.00137 * T + 17.86 * s - 0.00272 * T * std::sqrt(s) - 2.583 * st.S * (1 - s) / T
                     - 0.0152 * s * T * (T - 225.9) / (T - 236);
    dT = f * s * T * T / 13832;
    return true;
}

// The published elevation in concentration factors x = S / 34.46 of normal
// sea water, on IPTS-48, 10 < S < 160, 20 <= t48 <= 180.
bool ElevationStoughtonLietzke(const State& st, const BrineWaterReference*, double& dT)
{
    if (!Open(10, st.S, 160) || !Closed(20, st.t48, 180))
        return false;
    const double t = st.t48;
    const double x = st.S / 34.46;
    dT = (0.2009 + 0.002867 * t + 2e-7 * t * t) * x + (0.0257 + 1.93e-4 * t + 1e-8 * t * t) * x * x;
    return true;
}

}  // namespace

BrineResult BrineVapourPressure(double S, double T, const BrineWaterReference& water)
{
    return brine::RunCascade(brine::MakeState(S, T, 0), &water,
                             {WithWaterPressure<VapourRobinson>, WithWaterPressure<VapourChlorinity>,
                              WithWaterPressure<VapourEmersonJamieson>, WithWaterPressure<VapourWeissPrice>,
                              WithWaterPressure<VapourMilleroLeung>});
}

BrineResult BrineBoilingPointElevation(double S, double T)
{
    return brine::RunCascade(brine::MakeState(S, T, 0), nullptr,
                             {ElevationSharqawy, ElevationBromley, ElevationStoughtonLietzke});
}

}  // namespace voran
