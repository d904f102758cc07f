// The vapour-liquid state that the phase check computes for each stream of
// the component methods: 50 streams of 10 hydrocarbons (shipped critical
// constants and Chao-Seader rows, ideal Wilson pairs) at states spread over
// vapour, two-phase and liquid. Reports the ratio evaluations per stream.

#include "bench_outcome.h"
#include "properties/vle/vle_parameters.h"
#include "properties/vle/vle_state.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <random>
#include <vector>

namespace {

using namespace voran;

struct Compound {
    double Tc, PcMPa, Zc, omega, M, Vmol, Hvap;  // Vmol cm3/mol at 25 C, Hvap kJ/kmol at 25 C
};

// Propane .. toluene of the shipped CRIT.tsv and CHAOSEAD.tsv.
constexpr Compound kCompounds[10] = {
    {369.95, 4.245518, 0.2802, 0.152, 44.097, 89.7999, 14790},
    {425.2, 3.799688, 0.2741, 0.193, 58.123, 101.3938, 21020},
    {408.8, 3.639594, 0.2773, 0.176, 58.123, 105.3507, 19230},
    {469.7, 3.369056, 0.2623, 0.251, 72.150, 116.0451, 26430},
    {460.4, 3.380202, 0.2702, 0.227, 72.150, 117.0651, 24850},
    {507.4, 3.014419, 0.2644, 0.2975, 86.177, 131.3624, 31560},
    {540.3, 2.733748, 0.2629, 0.3457, 100.204, 147.0239, 36570},
    {568.8, 2.494622, 0.2595, 0.394, 114.231, 162.5607, 41490},
    {562.1, 4.893997, 0.2712, 0.212, 78.114, 89.4764, 33830},
    {591.7, 4.113795, 0.2642, 0.257, 92.141, 106.6523, 38010},
};

VleProblem makeProblem(const std::vector<double>& z)
{
    VleProblem p;
    VleComponents& c = p.components;
    c.resize(10);
    for (int i = 0; i < 10; ++i) {
        const Compound& k = kCompounds[i];
        c.Tc[i] = k.Tc;
        c.Pc[i] = k.PcMPa * 1e6;
        c.Zc[i] = k.Zc;
        c.Omega[i] = c.OmegaCS[i] = k.omega;
        c.MolarMass[i] = k.M;
        c.VOmega[i] = GetVOmegaFromVolume(k.Tc, k.Vmol, 298.15);
        c.Delta[i] = GetDeltaFromHeatOfVaporization(k.Tc, c.VOmega[i], k.Hvap * 1000);
    }
    c.Lambda.assign(100, 1.0);
    p.z = z;
    p.enthalpy.idealGas = [](const std::vector<double>&, double T) { return 1800.0 * (T - 273.15); };
    return p;
}

void phaseCheckStreams(benchmark::State& state)
{
    std::mt19937 rng(76);
    std::uniform_real_distribution<double> u(0.05, 1.0);
    std::vector<VleProblem> problems;
    std::vector<double> temperatures;
    for (int s = 0; s < 50; ++s) {
        std::vector<double> z(10);
        double sum = 0;
        for (double& x : z)
            sum += x = u(rng);
        for (double& x : z)
            x /= sum;
        problems.push_back(makeProblem(z));
        temperatures.push_back(280.0 + 3.0 * s);  // liquid, two-phase and vapour at 5 bar
    }
    long evaluations = 0;
    long streams = 0;
    bool solved = true;
    for (auto _ : state) {
        for (size_t s = 0; s < problems.size(); ++s) {
            const VleStateResult r = SolveVleState(problems[s], temperatures[s], 5e5);
            evaluations += r.ratioEvaluations;
            solved = solved && r.code == 0;
        }
        if (!voran::bench::RunDid(state, solved, "a stream's state was not found"))
            break;
        streams += long(problems.size());
    }
    state.counters["ratio evaluations per stream"] = double(evaluations) / double(std::max(streams, 1L));
    voran::bench::CountDone(state);
}

}  // namespace

BENCHMARK(phaseCheckStreams)->Unit(benchmark::kMillisecond);
