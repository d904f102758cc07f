// Enthalpy, heat capacity and entropy of brine.

#include "properties/kernel/brine/brine_state.h"

#include <cmath>

namespace voran {

namespace {

using brine::Closed;
using brine::Open;
using brine::State;

// Sharqawy, Lienhard and Zubair (2010), eq. 43: h = hw - s (b1 + ... + b10),
// 0 <= S <= 120, 10 <= t <= 120, hw at T.
bool EnthalpySharqawy(const State& st, const BrineWaterReference* water, double& h)
{
    if (!Closed(0, st.S, 120) || !Closed(10, st.t, 120))
        return false;
    double hw = 0;
    if (!brine::WaterEnthalpy(st, water, hw))
        return false;
    const double s = st.s;
    const double t = st.t;
    h = hw
        - s
              * (-23480 + 315200 * s + 2803000 * s * s - 14460000 * s * s * s + 7826 * t - 44.17 * t * t
                 + 0.2139 * t * t * t - 19910 * s * t + 27780 * s * s * t + 97.28 * s * t * t);
    return true;
}

// Connors (1970), in kJ/kg on IPTS-68: 10 <= S <= 40, 0 <= t68 <= 30.
bool EnthalpyConnors(const State& st, const BrineWaterReference*, double& h)
{
    if (!Closed(10, st.S, 40) || !Closed(0, st.t68, 30))
        return false;
    const double t = st.t68;
    const double s = st.s;
    h = 1000
        * (4.2044 * t - 5.7e-4 * t * t - s * (6.99 * t - 0.0343 * t * t) - s * s * (464 - 19.6 * t + 0.3 * t * t));
    return true;
}

// The relative enthalpy of sea water in A S + B S^1.5 + C S^2 [kJ/kg] on
// IPTS-68 (Millero, Hansen and Hoff 1973), 0 <= S <= 40, 0 <= t68 <= 40, hw
// at T. The third term of B is sometimes given as a constant (-6.3923E-7
// with no power of t68); like A and C, B is a cubic in t68 and the term is
// its t68^2 term.
bool EnthalpyRelative(const State& st, const BrineWaterReference* water, double& h)
{
    if (!Closed(0, st.S, 40) || !Closed(0, st.t68, 40))
        return false;
    double hw = 0;
    if (!brine::WaterEnthalpy(st, water, hw))
        return false;
    const double t = st.t68;
    const double S = st.S;
    const double a = 0.0034086 - 6.3798e-5 * t + 1.3877e-6 * t * t - 1.0512e-8 * t * t * t;
    const double b = 7.935e-4 + 1.076e-4 * t - 6.3923e-7 * t * t + 8.6e-9 * t * t * t;
    const double c = -4.7989e-4 + 6.3787e-6 * t - 1.1647e-7 * t * t + 5.717e-10 * t * t * t;
    h = hw + 1000 * (a * S + b * std::pow(S, 1.5) + c * S * S);
    return true;
}

// Jamieson et al. (1969), in kJ/(kg K) with T68 in K:
// A + B T + C T^2 + D T^3, 0 < S < 180, 0 < t68 < 200.
bool HeatCapacityJamieson(const State& st, const BrineWaterReference*, double& cp)
{
    if (!Open(0, st.S, 180) || !Open(0, st.t68, 200))
        return false;
    const double S = st.S;
    const double T = st.T68;
    const double a = 5.328 - 0.0976 * S + 4.04e-4 * S * S;
    const double b = -0.006913 + 7.351e-4 * S - 3.15e-6 * S * S;
    const double c = 9.6e-6 - 1.927e-6 * S + 8.23e-9 * S * S;
    const double d = 2.5e-9 + 1.666e-9 * S - 7.125e-12 * S * S;
    cp = 1000 * (a + T * (b + T * (c + T * d)));
    return true;
}

// Bromley et al. (1967), in cal/(g K) on IPTS-48 with x the chlorinity-based
// concentration (1.00472 S + 0.03016) / 1.00557 / 10, 0 < S < 120,
// 0 < t48 < 180.
bool HeatCapacityBromley(const State& st, const BrineWaterReference*, double& cp)
{
    if (!Open(0, st.S, 120) || !Open(0, st.t48, 180))
        return false;
    const double x = (1.00472 * st.S + 0.03016) / 1.00557 / 10;
    const double t = st.t48;
    const double calPerGK = 1.0049 - 0.0162 * x + 3.5261e-4 * x * x
                            - (3.2506 - 1.4795 * x + 0.0777 * x * x) * 1e-4 * t
                            + (3.8013 - 1.2084 * x + 0.0612 * x * x) * 1e-6 * t * t;
    cp = calPerGK * kJoulePerKgKelvinPerCalPerGramKelvin;
    return true;
}

// Sharqawy, Lienhard and Zubair (2010), eq. 46: s = sw - s (c1 + ... + c10),
// 10 < S < 160, 20 < t < 180; the pressure is not used.
bool EntropySharqawy(const State& st, const BrineWaterReference* water, double& value)
{
    if (!Open(10, st.S, 160) || !Open(20, st.t, 180))
        return false;
    double sw = 0;
    if (!brine::WaterEntropy(st, water, sw))
        return false;
    const double s = st.s;
    const double t = st.t;
    value = sw
            - s
                  * (-423.1 + 14630 * s - 98800 * s * s + 309500 * s * s * s + 25.62 * t - 0.1443 * t * t
                     + 5.879e-4 * t * t * t - 61.11 * s * t + 80.41 * s * s * t + 0.3035 * s * t * t);
    return true;
}

// Sun, Feistel, Koch and Markoe (2008), in kJ/(kg K) with p in MPa:
// W(t, p) - Z(S, t, p), 0 <= S <= 120, 0 <= t <= 375, 0.1 <= p <= 100. The
// coefficient set has no p^4 t term.
bool EntropySun(const State& st, const BrineWaterReference*, double& value)
{
    if (!Closed(0, st.S, 120) || !Closed(0, st.t, 375) || !Closed(0.1, st.pMPa, 100))
        return false;
    const double t = st.t;
    const double p = st.pMPa;
    const double S = st.S;
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t, t5 = t4 * t;
    const double p2 = p * p, p3 = p2 * p, p4 = p3 * p, p5 = p4 * p;
    const double w = 0.007712 + 0.01501 * t - 2.374e-5 * t2 + 3.754e-8 * t3 - 1.522e-11 * t4 + 6.072e-15 * t5
                     - 1.439e-4 * p - 5.019e-6 * p * t + 2.54e-9 * p * t2 - 8.249e-11 * p * t3 - 5.017e-15 * p * t4
                     - 1.219e-6 * p2 + 1.071e-8 * p2 * t + 7.972e-11 * p2 * t2 + 1.335e-13 * p2 * t3
                     + 4.384e-9 * p3 + 4.709e-11 * p3 * t - 1.685e-13 * p3 * t2 - 6.161e-17 * p3 * t3
                     - 6.281e-12 * p4 + 8.182e-14 * p4 * t2 + 8.89e-17 * p4 * t3
                     + 2.941e-15 * p5 - 4.201e-17 * p5 * t;
    const double z = -4.679e-4 * S + 2.846e-5 * S * S - 3.505e-7 * S * S * S + 1.355e-9 * S * S * S * S
                     + 1.839e-5 * S * t - 8.138e-8 * S * t2 + 2.547e-10 * S * t3 - 3.649e-8 * S * S * t
                     + 2.496e-10 * S * S * S * t + 4.346e-9 * S * t * p;
    value = 1000 * (w - z);
    return true;
}

// The relative entropy of sea water in A S + B S^1.5 + C S^2 [kJ/(kg K)] on
// IPTS-68 (Millero, Hansen and Hoff 1973), 10 < S < 160, 20 < t68 < 180;
// the pressure is not used.
bool EntropyRelative(const State& st, const BrineWaterReference* water, double& value)
{
    if (!Open(10, st.S, 160) || !Open(20, st.t68, 180))
        return false;
    double sw = 0;
    if (!brine::WaterEntropy(st, water, sw))
        return false;
    const double t = st.t68;
    const double S = st.S;
    const double a = 0.0014218 - 3.1137e-7 * t + 4.2446e-9 * t * t;
    const double b = -2.1762e-4 + 4.1426e-7 * t - 1.6285e-9 * t * t;
    const double c = 1.0201e-5 + 1.5903e-8 * t - 2.3525e-10 * t * t;
    value = sw - 1000 * (a * S + b * std::pow(S, 1.5) + c * S * S);
    return true;
}

}  // namespace

BrineResult BrineEnthalpy(double S, double T, const BrineWaterReference& water)
{
    return brine::RunCascade(brine::MakeState(S, T, 0), &water, {EnthalpySharqawy, EnthalpyConnors, EnthalpyRelative});
}

BrineResult BrineHeatCapacity(double S, double T)
{
    return brine::RunCascade(brine::MakeState(S, T, 0), nullptr, {HeatCapacityJamieson, HeatCapacityBromley});
}

BrineResult BrineEntropy(double S, double T, double P, const BrineWaterReference& water)
{
    return brine::RunCascade(brine::MakeState(S, T, P), &water, {EntropySharqawy, EntropySun, EntropyRelative});
}

}  // namespace voran
