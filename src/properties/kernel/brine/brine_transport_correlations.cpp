// Density and viscosity of brine.

#include "properties/kernel/brine/brine_state.h"
#include "properties/kernel/brine/pure_water_reference.h"

#include <cmath>

namespace voran {

namespace {

using brine::Closed;
using brine::Open;
using brine::State;

// Isdale and Morris (1972), a Chebyshev series in t68 and S [kg/m3],
// S > 10 g/kg.
double IsdaleMorris(double S, double t68)
{
    const double a = (2 * t68 - 200) / 160;
    const double b = (2 * S - 150) / 150;
    const double g = 2 * b * b - 1;
    return 1000
           * (0.5 * (2.016 + 0.115 * b + 3.26e-4 * g) + (-0.054 + 0.001571 * b - 4.23e-4 * g) * a
              + (-0.006 + 0.00174 * b - 9e-6 * g) * (2 * a * a - 1)
              + (3.46e-4 - 8.7e-5 * b - 5.3e-5 * g) * (4 * a * a * a - 3 * a));
}

// Isdale and Morris (1972), S < 160, 20 < t68 < 180. Up to 10 g/kg, where
// the series was not fitted, the straight line in S from the saturated
// liquid (S = 0) to the series at S = 10.00000001.
bool DensityIsdaleMorris(const State& st, const BrineWaterReference* water, double& rho)
{
    if (!(st.S < 160) || !Open(20, st.t68, 180))
        return false;
    if (st.S > 10) {
        rho = IsdaleMorris(st.S, st.t68);
        return true;
    }
    double rhoW = 0;
    if (water == nullptr || !water->LiquidDensity(st.T, rhoW))
        return false;
    constexpr double kJoin = 10.00000001;
    rho = rhoW + (IsdaleMorris(kJoin, st.t68) - rhoW) * st.S / kJoin;
    return true;
}

// Sharqawy, Lienhard and Zubair (2010), eq. 8, s in kg/kg: 0 < S < 160,
// 0 < t < 180.
bool DensitySharqawy(const State& st, const BrineWaterReference*, double& rho)
{
    if (!Open(0, st.S, 160) || !Open(0, st.t, 180))
        return false;
    const double t = st.t;
    const double s = st.s;
    rho = 999.9 + 0.02034 * t - 0.006162 * t * t + 2.261e-5 * t * t * t - 4.657e-8 * t * t * t * t + 802 * s
          - 2.001 * s * t + 0.01677 * s * t * t - 3.06e-5 * s * t * t * t - 1.613e-5 * s * s * t * t;
    return true;
}

// The one-atmosphere equation of state of sea water, UNESCO 1981 (Millero
// and Poisson 1981): 0 < S < 42, -2 < t68 < 40, the pure water at t.
bool DensityUnesco(const State& st, const BrineWaterReference*, double& rho)
{
    if (!Open(0, st.S, 42) || !Open(-2, st.t68, 40))
        return false;
    bool failed = false;
    const double rhoW = GetPureWaterDensity(st.T, failed);
    if (failed)
        return false;
    const double t = st.t68;
    const double S = st.S;
    rho = rhoW + (0.824493 - 0.0040899 * t + 7.6438e-5 * t * t - 8.2467e-7 * t * t * t + 5.3875e-9 * t * t * t * t) * S
          + (-0.00572466 + 1.0227e-4 * t - 1.6546e-6 * t * t) * std::pow(S, 1.5) + 4.8314e-4 * S * S;
    return true;
}

// Sun, Feistel, Koch and Markoe (2008), with p in MPa, only above 1 bar:
// 0 < S < 80, 0 < t < 180, 0.1 < p < 100. D has no p t term.
bool DensitySun(const State& st, const BrineWaterReference*, double& rho)
{
    if (!(st.P > 100000) || !Open(0, st.S, 80) || !Open(0, st.t, 180) || !Open(0.1, st.pMPa, 100))
        return false;
    const double t = st.t;
    const double p = st.pMPa;
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    const double p2 = p * p, p3 = p2 * p;
    const double d = 999.2 + 0.09539 * t - 0.007619 * t2 + 3.131e-5 * t3 - 6.174e-8 * t4 + 0.4337 * p
                     + 2.549e-5 * p * t2 - 2.899e-7 * p * t3 + 9.578e-10 * p * t4 + 0.001763 * p2
                     - 1.231e-4 * p2 * t + 1.366e-6 * p2 * t2 + 4.045e-9 * p2 * t3 - 1.467e-5 * p3
                     + 8.839e-7 * p3 * t - 1.102e-9 * p3 * t2 + 4.247e-11 * p3 * t3 - 3.959e-14 * p3 * t4;
    rho = d - st.S * (-0.7999 + 0.002409 * t - 2.581e-5 * t2 + 6.856e-8 * t3 + 6.298e-4 * p - 9.363e-7 * p2);
    return true;
}

// Every viscosity correlation is relative to the viscosity of water at T.
template <bool (*F)(const State&, double, double&)>
bool WithWaterViscosity(const State& st, const BrineWaterReference* water, double& mu)
{
    double muW = 0;
    return water != nullptr && water->LiquidViscosity(st.T, muW) && F(st, muW, mu);
}

// Sharqawy, Lienhard and Zubair (2010), eq. 22, s in kg/kg: 0 < S < 150,
// 10 < t < 180.
bool ViscositySharqawy(const State& st, double muW, double& mu)
{
    if (!Open(0, st.S, 150) || !Open(10, st.t, 180))
        return false;
    const double t = st.t;
    const double s = st.s;
    mu = muW * (1 + (1.541 + 0.01998 * t - 9.52e-5 * t * t) * s + (7.974 - 0.07561 * t + 4.724e-4 * t * t) * s * s);
    return true;
}

// El-Dessouky and Ettouney (2002), S in g/kg on IPTS-68: 0 < S < 150,
// 10 < t68 < 180.
bool ViscosityElDessouky(const State& st, double muW, double& mu)
{
    if (!Open(0, st.S, 150) || !Open(10, st.t68, 180))
        return false;
    const double t = st.t68;
    const double S = st.S;
    mu = muW
         * (1 + (0.001474 + 1.5e-5 * t - 3.927e-8 * t * t) * S + (1.073e-5 - 8.5e-8 * t + 2.23e-10 * t * t) * S * S);
    return true;
}

// The published relative viscosity of sea-salt solutions in the molality
// m = 19.915 s / (1 - 1.00487 s) and log10 of the water viscosity in mPa s:
// 15 < S < 130, 20 < t < 150.
bool ViscosityMolality(const State& st, double muW, double& mu)
{
    if (!Open(15, st.S, 130) || !Open(20, st.t, 150))
        return false;
    const double m = 19.915 * st.s / (1 - 1.00487 * st.s);
    const double e = 0.0428 * m + 0.00123 * m * m + 1.31e-4 * m * m * m
                     + (-0.03724 * m + 0.01859 * m * m - 0.00271 * m * m * m) * std::log10(1000 * muW);
    mu = muW * std::pow(10.0, e);
    return true;
}

}  // namespace

BrineResult BrineDensity(double S, double T, double P, const BrineWaterReference& water)
{
    return brine::RunCascade(brine::MakeState(S, T, P), &water,
                             {DensityIsdaleMorris, DensitySharqawy, DensityUnesco, DensitySun});
}

BrineResult BrineViscosity(double S, double T, const BrineWaterReference& water)
{
    return brine::RunCascade(brine::MakeState(S, T, 0), &water,
                             {WithWaterViscosity<ViscositySharqawy>, WithWaterViscosity<ViscosityElDessouky>,
                              WithWaterViscosity<ViscosityMolality>});
}

}  // namespace voran
