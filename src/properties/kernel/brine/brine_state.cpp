#include "properties/kernel/brine/brine_state.h"

#include "properties/kernel/brine/pure_water_reference.h"
#include "properties/kernel/brine/temperature_scales.h"

#include <cmath>

namespace voran::brine {

namespace {

constexpr double kCelsiusZero = 273.15;

}  // namespace

State MakeState(double S, double T, double P)
{
    State st;
    st.valid = Closed(0.0, S, 1000.0) && T > 0.0 && std::isfinite(T) && !std::isnan(P);
    if (!st.valid)
        return st;
    st.S = S;
    st.s = S / 1000.0;
    st.T = T;
    st.t = T - kCelsiusZero;
    st.T68 = ToIpts68(T);
    st.t68 = st.T68 - kCelsiusZero;
    st.T48 = ToIpts48(T);
    st.t48 = st.T48 - kCelsiusZero;
    st.P = P;
    st.pMPa = P / 1e6;
    return st;
}

BrineResult RunCascade(const State& state, const BrineWaterReference* water, std::initializer_list<Correlation> list)
{
    BrineResult result;
    if (!state.valid)
        return result;
    int number = 0;
    for (Correlation correlation : list) {
        ++number;
        double value = 0;
        if (correlation(state, water, value) && std::isfinite(value) && value > 0) {
            result.value = value;
            result.correlation = number;
            return result;
        }
    }
    return result;
}

bool WaterEnthalpy(const State& st, const BrineWaterReference* water, double& hw)
{
    bool failed = false;
    hw = GetPureWaterEnthalpy(st.T, failed);
    return !failed || (water != nullptr && water->LiquidEnthalpy(st.T, hw));
}

bool WaterEntropy(const State& st, const BrineWaterReference* water, double& sw)
{
    bool failed = false;
    sw = GetPureWaterEntropy(st.T, failed);
    return !failed || (water != nullptr && water->LiquidEntropy(st.T, sw));
}

}  // namespace voran::brine
