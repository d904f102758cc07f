#include "properties/water/saturation_line.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "properties/brine/brine_properties.h"
#include "properties/kernel/water/steam_library.h"
#include "properties/streams/calc_error_context.h"

#include <cmath>

namespace voran {
namespace {

constexpr int kWaterMethodCount = 5;

double libraryPressure(double T, int& status)
{
    SteamSaturation sat;
    double psatPa = 0.0;
    status = statusCode(CallSteamSatT(T, psatPa, sat));
    return status == 0 ? psatPa : 0.0;
}

double libraryTemperature(double P, int& status)
{
    SteamSaturation sat;
    status = statusCode(CallSteamSatP(P, sat));
    return status == 0 ? sat.tK : 0.0;
}

// The shared ending of both public functions.
double finish(double value, int status, bool& failed, int& statusOut)
{
    statusOut = status;
    failed = status > 0;
    gCalcError.ErrorCode = status;
    return failed ? 0.0 : value;
}

double unknownModel(bool& failed, int& status)
{
    Beep();
    failed = true;
    status = 0;
    gCalcError.ErrorCode = 0;
    return 0.0;
}

}  // namespace

double GetIceSublimationPressure(double T)
{
    const double d = T - 0.266;
    if (!(d > 0.0)) return -1.0;
    const double p = std::exp(28.916 - 6140.4 / d);
    return std::isfinite(p) ? p : -1.0;
}

double GetIceSublimationTemperature(double P)
{
    if (!(P > 0.0)) return -1.0;
    const double d = std::log(P) - 28.916;
    if (d == 0.0) return -1.0;
    const double t = 0.266 - 6140.4 / d;
    return std::isfinite(t) ? t : -1.0;
}

double WaterSaturationPressure(double T, int& status)
{
    status = 0;
    if (T >= kIceBridgeHigh) return libraryPressure(T, status);
    if (T > kIceBridgeLow) {
        const double pw = libraryPressure(kIceBridgeHigh, status);
        if (status != 0) return 0.0;
        const double pc = GetIceSublimationPressure(kIceBridgeLow);
        return pc + (pw - pc) * (T - kIceBridgeLow) / (kIceBridgeHigh - kIceBridgeLow);
    }
    const double p = GetIceSublimationPressure(T);
    if (!(p > 0.0)) {
        status = kStatusSublimationPressure;
        return 0.0;
    }
    return p;
}

double WaterSaturationTemperature(double P, int& status)
{
    status = 0;
    const double pw = libraryPressure(kIceBridgeHigh, status);
    if (status != 0) return 0.0;
    if (P >= pw) return libraryTemperature(P, status);
    const double pc = GetIceSublimationPressure(kIceBridgeLow);
    if (P > pc) {
        const double tw = libraryTemperature(pw, status);
        if (status != 0) return 0.0;
        const double tc = GetIceSublimationTemperature(pc);
        return tc + (tw - tc) * (P - pc) / (pw - pc);
    }
    const double t = GetIceSublimationTemperature(P);
    if (!(t > 0.0)) {
        status = kStatusSublimationTemperature;
        return 0.0;
    }
    return t;
}

double GetSaturationPressure(int stream, int model, double T, bool& failed, int& status)
{
    if (model == kWaterModelTX) {
        int s = 0;
        const double p = WaterSaturationPressure(T, s);
        return finish(p, s, failed, status);
    }
    if (model == kBrineModel) {
        bool brineFailed = false;
        const double p = GetBrineVapourPressure(stream, T, brineFailed, false);
        return finish(p, brineFailed ? gCalcError.ErrorCode : 0, failed, status);
    }
    return unknownModel(failed, status);
}

double GetSaturationTemperature(int stream, int model, double P, bool& failed, int& status)
{
    if (model == kWaterModelPX) {
        int s = 0;
        const double t = WaterSaturationTemperature(P, s);
        return finish(t, s, failed, status);
    }
    if (model == kBrineModel) {
        int s = 0;
        const double t = WaterSaturationTemperature(P, s);
        if (s != 0) return finish(0.0, s, failed, status);
        // No elevation (zero salinity, a state outside the correlations)
        // leaves the water's saturation temperature.
        bool noElevation = false;
        const double elevation = GetBrineBoilingPointElevation(stream, t, noElevation, false);
        return finish(t + (noElevation ? 0.0 : elevation), 0, failed, status);
    }
    return unknownModel(failed, status);
}

bool GetLmtdTerminalTemperature(int exchanger, const Table2D<int>& terminal, double& T, bool convert)
{
    const TaskModel& task = gTask;
    const int method = terminal(exchanger, 0);
    const int tVar = terminal(exchanger, 1);
    const int pVar = terminal(exchanger, 2);
    if (tVar >= 1) {
        T = task.Temperatures.CalculatedValue.value(tVar);
        if (convert) T = ConvertTemperature(task.Units.Temperature, QStringLiteral("K"), T);
        return true;
    }
    if (method < -kWaterMethodCount || method > -1 || pVar == 0) return false;
    double P = task.Pressures.CalculatedValue.value(pVar);
    if (convert) P = ConvertPressure(task, task.Units.Pressure, QStringLiteral("PA"), P);
    int status = 0;
    const double t = libraryTemperature(P, status);
    gCalcError.ErrorCode = status;
    if (status != 0) return false;
    T = t;
    return true;
}

}  // namespace voran
