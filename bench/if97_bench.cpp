// Calls per second of the water and steam library: h(T,p) in regions 1 and
// 2, the full state in region 3 and the saturation line.

#include "bench_outcome.h"
#include "properties/kernel/water/if97_region4.h"
#include "properties/kernel/water/steam_library.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Pressure in MPa and temperature in K, the units the steam calls below take.
struct PT {
    double pMPa, tK;
};

// Draws 4096 random points of one region. The fixed seed gives the same points in every run, so
// timings can be compared.
std::vector<PT> states(int region)
{
    std::mt19937 rng(97);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<PT> out;
    while (out.size() < 4096) {
        PT s{};
        if (region == 1) {
            s.tK = 273.15 + 350.0 * u(rng);
            // At least 0.5 MPa above saturation keeps the point liquid. The sum can pass 100 MPa,
            // as 10 + 94.05 + 0.5 = 104.55 does, and the check below then drops the point and
            // draws again.
            s.pMPa = voran::if97::saturationPressure(s.tK) + (100.0 - 1.0) * u(rng) + 0.5;
        } else if (region == 2) {
            s.tK = 400.0 + 600.0 * u(rng);
            // At most about 0.2 MPa, below the saturation pressure at 400 K (about 0.246 MPa), so
            // every point is vapour.
            s.pMPa = 0.001 + 0.2 * u(rng);
        } else {
            s.tK = 650.0 + 100.0 * u(rng);
            // From 50 MPa up the points stay above the boundary to region 2, which is near 46 MPa
            // at 750 K.
            s.pMPa = 50.0 + 50.0 * u(rng);
        }
        if (s.pMPa <= 100.0) out.push_back(s);
    }
    return out;
}

void enthalpy(benchmark::State& state, int region)
{
    const auto pts = states(region);
    size_t k = 0;
    for (auto _ : state) {
        // The mask works because 4096 is a power of two: call 4097 has k = 4096 and reads point 0
        // again.
        const PT& s = pts[k++ & 4095];
        double h = 0.0;
        if (!voran::bench::RunDid(state, voran::steamEnthalpyPT(s.pMPa, s.tK, h) == voran::SteamStatus::Ok,
                                  "a state had no enthalpy"))
            break;
        benchmark::DoNotOptimize(h);
    }
    state.SetItemsProcessed(state.iterations());
    voran::bench::CountDone(state);
}

void BM_EnthalpyRegion1(benchmark::State& state) { enthalpy(state, 1); }
void BM_EnthalpyRegion2(benchmark::State& state) { enthalpy(state, 2); }
void BM_StateRegion3(benchmark::State& state) { enthalpy(state, 3); }

void BM_SaturationAtT(benchmark::State& state)
{
    double tK = 280.0;
    for (auto _ : state) {
        voran::SteamSaturation sat;
        if (!voran::bench::RunDid(state, voran::STMPROP2(tK, sat) == voran::SteamStatus::Ok,
                                  "a temperature had no saturation state"))
            break;
        benchmark::DoNotOptimize(sat);
        // Sweeps upwards in steps of 0.37 K and restarts after the first value above 600 K, about
        // 600.05, still below the critical temperature.
        tK = tK > 600.0 ? 280.0 : tK + 0.37;
    }
    state.SetItemsProcessed(state.iterations());
    voran::bench::CountDone(state);
}

}  // namespace

BENCHMARK(BM_EnthalpyRegion1);
BENCHMARK(BM_EnthalpyRegion2);
BENCHMARK(BM_StateRegion3);
BENCHMARK(BM_SaturationAtT);
