// Property methods of the component streams and one property pass over a
// large task.
//
// Method calls: one stream of 10 compounds (a sour natural gas of methane to
// n-butane, ethylene, nitrogen, carbon dioxide, hydrogen sulfide, hydrogen
// and carbon monoxide; the library's critical constants and ideal-gas data)
// by HC(T,P) and SRK(T,P)
// enthalpy, SRK/API density and NG(T,P) density; one call per iteration.
//
// Property pass: a task of N streams of 20 components (gases, mixtures of
// them, and every seventh stream a humid gas in its own basis) and N/5
// exchangers whose four terminals are H2O(T,P): every terminal enthalpy,
// every stream density and IG(T,P) enthalpy once. Run for N = 250, 500 and
// 1000; the items per second are property calls, so a flat cost per call
// shows as the same rate at every N.

#include "bench_outcome.h"
#include "core/db/db_handle.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "properties/components/component_table_rows.h"
#include "properties/components/component_tables.h"
#include "properties/petro/petro_wrappers.h"
#include "properties/streams/calc_error_context.h"
#include "properties/streams/component_methods.h"
#include "properties/streams/stream_density.h"
#include "properties/streams/stream_enthalpy.h"
#include "properties/streams/stream_viscosity.h"
#include "properties/streams/terminal_states.h"
#include "properties/water/water_properties.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

namespace {

using namespace voran;

constexpr int kHydrocarbons = -7, kSrk = -9, kIdealGasEnthalpy = -8;
constexpr int kSrkApi = -13, kNaturalGas = -14, kIdealGasDensity = -15;

// The compounds of the library's tables; rows 16 to 19 repeat the data of
// rows 1, 2, 3 and 6 under names of their own, and row 20 is steam, the
// water of the humid gases.
const char* const kNames[20] = {"Methane",  "Ethane",   "Propane",         "n-Butane",       "Ethylene",
                                "Nitrogen", "Carbon dioxide", "Hydrogen sulfide", "Hydrogen", "Carbon monoxide",
                                "Oxygen",   "Argon",    "Sulfur dioxide",  "Ammonia",        "Nitric oxide",
                                "Methane",  "Ethane",   "Propane",         "Nitrogen",       "Steam"};
// kg/kmol, in the order of the names
constexpr double kMolarMasses[20] = {16.043, 30.069, 44.096, 58.122, 28.053, 28.014, 44.010,
                                     34.081, 2.016,  28.010, 31.999, 39.948, 64.066, 17.031,
                                     30.006, 16.043, 30.069, 44.096, 28.014, 18.015};
constexpr int kWater = 20;

// The component tables of the first n names, as the table loaders fill them
// from the library and the reference data.
void fillComponents(int n)
{
    TaskModel& t = gTask;
    ResizeCriticalConstantTable(n, gCritical);
    ResizeIdealGasTable(n, gIdealGas);
    ResizePetroleumFractionTable(n, gPetroFractions);
    for (int i = 1; i <= n; ++i) {
        const QString library = QString::fromLatin1(kNames[i - 1]);
        const QString name = i >= 16 && i <= 19 ? library + QStringLiteral(" %1").arg(i) : library;
        double Tc = 0, Pc = 0, Vc = 0, Zc = 0, omega = 0;
        if (CallTABCRIT(kPetroSI, library, Tc, Pc, Vc, Zc, omega) != 0) {
            std::fprintf(stderr, "no critical constants for %s\n", kNames[i - 1]);
            std::exit(1);
        }
        double zra = -1, wsrk = -1, vstar = -1;
        CallTAB6A2_14(kPetroSI, library, zra, wsrk, vstar);
        const double M = kMolarMasses[i - 1];
        t.Components.DatabaseName[i] = name;
        t.Components.DatabaseId[i] = i;
        t.Components.MolarMass[i] = M;
        gCritical.Name[i] = gIdealGas.Name[i] = gPetroFractions.Name[i] = name;
        gCritical.Fraction[i] = gIdealGas.Fraction[i] = -1;
        gCritical.DatabaseId[i] = gIdealGas.DatabaseId[i] = i;
        gCritical.MolarMass[i] = gIdealGas.MolarMass[i] = M;
        gCritical.Tc[i] = Tc;
        gCritical.Pc[i] = Pc;
        gCritical.Vc[i] = Vc;
        gCritical.Zc[i] = Zc;
        gCritical.Omega[i] = omega;
        gPetroFractions.RackettZ[i] = zra > 0 ? zra : Zc;
        gPetroFractions.SrkOmega[i] = wsrk > 0 ? wsrk : omega;
        gPetroFractions.CharacteristicVolume[i] = vstar > 0 ? vstar : Vc;
        if (!LoadComponentIdealGasData(library, i, Db {}, M, gIdealGas)) {
            std::fprintf(stderr, "no ideal-gas data for %s\n", kNames[i - 1]);
            std::exit(1);
        }
    }
    gCritical.ValidCount = gIdealGas.ValidCount = gPetroFractions.ValidCount = n;
}

void startTask(int streams, int components)
{
    SetModelLimits();
    gTask = gTaskEmpty;
    ClearModel();
    ClearComponentTables();
    gCalcError = CalcErrorContext {};
    TaskModel& t = gTask;
    t.Streams.Count = streams;
    t.Components.Count = components;
    ResizeModelArrays();
    t.InternalUnits = -1;
    fillComponents(components);
}

// One stream of the first 10 compounds, a sour natural gas.
void makeHydrocarbonStream()
{
    startTask(1, 10);
    TaskModel& t = gTask;
    t.Streams.Name[1] = QStringLiteral("GAS");
    t.Master[1] = 1;
    t.ConcBasis[1] = 1;
    const double x[10] = {0.80, 0.07, 0.04, 0.02, 0.01, 0.03, 0.02, 0.005, 0.003, 0.002};
    for (int i = 1; i <= 10; ++i)
        t.Components.ConcCalculated(1, i) = t.Components.ConcMeasured(1, i) = x[i - 1];
}

void checkOnce(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "%s failed (detail code %d)\n", what, gCalcError.ErrorCode);
        std::exit(1);
    }
}

void BM_HydrocarbonEnthalpy(benchmark::State& state)
{
    makeHydrocarbonStream();
    bool failed = false;
    GetStreamEnthalpy(1, kHydrocarbons, 320.0, 3e6, 0, failed, false, false);
    checkOnce(!failed, "HC(T,P)");
    double T = 300.0;
    for (auto _ : state) {
        T = T > 400.0 ? 300.0 : T + 0.37;
        benchmark::DoNotOptimize(GetStreamEnthalpy(1, kHydrocarbons, T, 3e6, 0, failed, false, false));
        if (!bench::RunDid(state, !failed, "an enthalpy failed"))
            break;
    }
    state.SetItemsProcessed(state.iterations());
    bench::CountDone(state);
}
BENCHMARK(BM_HydrocarbonEnthalpy);

void BM_SrkEnthalpy(benchmark::State& state)
{
    makeHydrocarbonStream();
    bool failed = false;
    GetStreamEnthalpy(1, kSrk, 320.0, 3e6, 0, failed, false, false);
    checkOnce(!failed, "SRK(T,P)");
    double T = 300.0;
    for (auto _ : state) {
        T = T > 400.0 ? 300.0 : T + 0.37;
        benchmark::DoNotOptimize(GetStreamEnthalpy(1, kSrk, T, 3e6, 0, failed, false, false));
        if (!bench::RunDid(state, !failed, "an enthalpy failed"))
            break;
    }
    state.SetItemsProcessed(state.iterations());
    bench::CountDone(state);
}
BENCHMARK(BM_SrkEnthalpy);

void densityBenchmark(benchmark::State& state, int code, const char* name)
{
    makeHydrocarbonStream();
    int status = -1;
    GetDensityByComponentMethod(1, code, 320.0, 3e6, status);
    checkOnce(status == 0, name);
    double T = 300.0;
    for (auto _ : state) {
        T = T > 400.0 ? 300.0 : T + 0.37;
        benchmark::DoNotOptimize(GetDensityByComponentMethod(1, code, T, 3e6, status));
        if (!bench::RunDid(state, status == 0, "a density failed"))
            break;
    }
    state.SetItemsProcessed(state.iterations());
    bench::CountDone(state);
}

void BM_SrkApiDensity(benchmark::State& state) { densityBenchmark(state, kSrkApi, "SRK/API(T,P)"); }
BENCHMARK(BM_SrkApiDensity);

void BM_NaturalGasDensity(benchmark::State& state) { densityBenchmark(state, kNaturalGas, "NG(T,P)"); }
BENCHMARK(BM_NaturalGasDensity);

// The large task: N streams of 20 components, N/5 exchangers of H2O(T,P)
// terminals, each terminal with a temperature and a pressure of its own.
void makeLargeTask(int streams)
{
    startTask(streams, 20);
    TaskModel& t = gTask;
    const int exchangers = streams / 5;
    t.Exchangers.Count = exchangers;
    t.Temperatures.Count = 4 * exchangers + streams;
    t.Pressures.Count = 4 * exchangers + streams;
    ResizeModelArrays();
    std::mt19937 random(42);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    for (int s = 1; s <= streams; ++s) {
        t.Streams.Name[s] = QStringLiteral("S%1").arg(s);
        t.Master[s] = s;
        t.ConcBasis[s] = s % 7 == 0 ? 11 : 1;  // humid gas (molar), else molar
        // a gas of up to 6 components; a humid gas with its water
        const int first = 1 + s % 14;
        double sum = 0;
        for (int k = 0; k < 6; ++k) {
            const int i = 1 + (first + 3 * k) % 19;
            const double v = share(random);
            t.Components.ConcCalculated(s, i) += v;
            sum += v;
        }
        for (int i = 1; i <= 19; ++i)
            t.Components.ConcCalculated(s, i) /= sum;
        if (t.ConcBasis[s] == 11)
            t.Components.ConcCalculated(s, kWater) = 0.02;
        for (int i = 1; i <= 20; ++i)
            t.Components.ConcMeasured(s, i) = t.Components.ConcCalculated(s, i);
        const int v = 4 * exchangers + s;
        t.Temperatures.CalculatedValue[v] = 300.0 + s % 150;
        t.Pressures.CalculatedValue[v] = 1e5 + 1e3 * (s % 900);
        t.ModelTemperature[s].Variable = v;
        t.ModelPressure[s].Variable = v;
        t.PropertyModel[s].Variable = -kIdealGasDensity;
    }
    Table2D<int>* terminals[4] = {&t.Exchangers.HotIn, &t.Exchangers.HotOut, &t.Exchangers.ColdIn,
                                  &t.Exchangers.ColdOut};
    for (int e = 1; e <= exchangers; ++e) {
        t.Exchangers.HotStream[e] = 2 * e - 1;
        t.Exchangers.ColdStream[e] = 2 * e;
        for (int k = 0; k < 4; ++k) {
            const int v = 4 * (e - 1) + k + 1;
            t.Temperatures.CalculatedValue[v] = 320.0 + 10.0 * k + e % 50;
            t.Pressures.CalculatedValue[v] = 1e6;
            Table2D<int>& c = *terminals[k];
            c(e, kEndFunction) = kModelH2OTP;
            c(e, kEndTemperature) = v;
            c(e, kEndPressure) = v;
        }
    }
}

// One pass; the number of property calls made, and of those that failed.
int propertyPass(int& failures)
{
    failures = 0;
    const TaskModel& t = gTask;
    int calls = 0;
    bool failed = false;
    static const char* const names[4] = {"HI", "HO", "CI", "CO"};
    for (int e = 1; e <= t.Exchangers.Count; ++e) {
        for (const char* name : names) {
            QString terminal = QString::fromLatin1(name);
            TerminalState s;
            double entropy = -1;
            GetExchangerTerminalWetness(e, terminal, false, s, entropy);
            const int stream = name[0] == 'H' ? t.Exchangers.HotStream[e] : t.Exchangers.ColdStream[e];
            benchmark::DoNotOptimize(GetStreamEnthalpy(stream, s.code, s.T, s.P, s.X, failed, false, false));
            if (failed && failures++ == 0)
                std::fprintf(stderr, "terminal %s of exchanger %d: detail code %d\n", name, e, gCalcError.ErrorCode);
            ++calls;
        }
    }
    for (int s = 1; s <= t.Streams.Count; ++s) {
        const double T = t.Temperatures.CalculatedValue[t.ModelTemperature[s].Variable];
        const double P = t.Pressures.CalculatedValue[t.ModelPressure[s].Variable];
        if (t.ConcBasis[s] >= 10) {
            benchmark::DoNotOptimize(GetStreamDensityHumidGas(s, T, P, 0, false, false, failed));
        } else {
            double wetness = 0, density = 0;
            failed = !GetStreamDensity(s, kIdealGasDensity, T, P, 0, wetness, false, density);
            benchmark::DoNotOptimize(density);
        }
        if (failed && failures++ == 0)
            std::fprintf(stderr, "density of stream %d: detail code %d\n", s, gCalcError.ErrorCode);
        benchmark::DoNotOptimize(GetStreamEnthalpy(s, kIdealGasEnthalpy, T, P, 0, failed, false, false));
        if (failed && failures++ == 0)
            std::fprintf(stderr, "IG enthalpy of stream %d: detail code %d\n", s, gCalcError.ErrorCode);
        calls += 2;
    }
    return calls;
}

void BM_PropertyPass(benchmark::State& state)
{
    makeLargeTask(int(state.range(0)));
    int failures = 0;
    int calls = propertyPass(failures);
    checkOnce(calls > 0 && failures == 0, "property pass");
    for (auto _ : state) {
        calls = propertyPass(failures);
        if (!bench::RunDid(state, failures == 0, "a property call of the pass failed"))
            break;
    }
    state.SetItemsProcessed(state.iterations() * calls);
    state.counters["calls"] = calls;
    bench::CountDone(state);
}
BENCHMARK(BM_PropertyPass)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
