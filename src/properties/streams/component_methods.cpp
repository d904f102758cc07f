#include "properties/streams/component_methods.h"

#include "core/messages/messages.h"
#include "properties/basis/component_method_fractions.h"
#include "properties/brine/brine_properties.h"
#include "properties/errors/calc_error_log.h"
#include "properties/hydrocarbons/hydrocarbon_density.h"
#include "properties/hydrocarbons/hydrocarbon_viscosity.h"
#include "properties/hydrocarbons/srk_methods.h"
#include "properties/idealgas/ideal_gas_streams.h"
#include "properties/natgas/natural_gas.h"
#include "properties/streams/calc_error_context.h"

#include <array>

namespace voran {

namespace {

constexpr int kFirstComponentMethod = -6;
constexpr int kLastComponentMethod = -16;
constexpr int kLastWaterMethod = -5;

using DensityMethod = double (*)(int stream, int code, const Fractions& x, double T, double P, int& status);
using ViscosityMethod = double (*)(int stream, int code, const Fractions& x, double T, double P, double density,
                                   int& status);

double srkDensity(int stream, int, const Fractions& x, double T, double P, int& status)
{
    return GetSrkDensity(stream, x, T, P, status);
}

double naturalGasDensity(int, int, const Fractions& x, double T, double P, int& status)
{
    return GetNaturalGasDensity(x, T, P, status);
}

double naturalGasViscosity(int, int, const Fractions& x, double T, double, double density, int& status)
{
    return GetNaturalGasViscosity(x, T, density, status);
}

double idealGasDensity(int, int, const Fractions& x, double T, double P, int& status)
{
    const double rho = GetIdealGasDensity(x, T, P, status);
    if (status != 0 && gCalcError.ErrorCode == 0)
        gCalcError.ErrorCode = kErrorDensityFailed;
    return rho;
}

struct ComponentMethod {
    int code;
    const char* name;
    DensityMethod density;      // null: brine, by the stream's salinity
    ViscosityMethod viscosity;  // null: no viscosity (IG), or brine by its salinity
};

// clang-format off
constexpr std::array<ComponentMethod, 11> kComponentMethods {{
    {-6,  "PF-S(T,P)",    GetPetroleumFractionDensity, GetPetroleumFractionViscosity},
    {-7,  "PF-C(T,P)",    GetPetroleumFractionDensity, GetPetroleumFractionViscosity},
    {-8,  "HC-S(T,P)",    GetHydrocarbonDensity,       GetHydrocarbonViscosity},
    {-9,  "HC-C(T,P)",    GetHydrocarbonDensity,       GetHydrocarbonViscosity},
    {-10, "HC-V(T,P)",    GetHydrocarbonDensity,       GetHydrocarbonViscosity},
    {-11, "HC-G(T,P)",    GetHydrocarbonDensity,       GetHydrocarbonViscosity},
    {-12, "NP-G(T,P)",    GetHydrocarbonDensity,       GetHydrocarbonViscosity},
    {-13, "SRK/API(T,P)", srkDensity,                  GetHydrocarbonViscosity},
    {-14, "NG(T,P)",      naturalGasDensity,           naturalGasViscosity},
    {-15, "IG(T,P)",      idealGasDensity,             nullptr},
    {-16, "BRINE(T,P)",   nullptr,                     nullptr},
}};
// clang-format on

// Brine reads the stream's salinity, not its mole fractions.
double brineDensity(int stream, double T, double P, bool measured, int& status)
{
    bool failed = false;
    const double rho = GetBrineDensity(stream, T, P, failed, measured);
    status = failed ? -1 : 0;
    return rho;
}

double brineViscosity(int stream, double T, bool measured, int& status)
{
    bool failed = false;
    const double mu = GetBrineViscosity(stream, T, failed, measured);
    status = failed ? -1 : 0;
    return mu;
}

const ComponentMethod& methodOf(int code)
{
    return kComponentMethods[size_t(kFirstComponentMethod - code)];
}

bool isComponentMethod(int code)
{
    return code <= kFirstComponentMethod && code >= kLastComponentMethod;
}

// A code that names no component method: not negative, a water method
// (with a beep) or below the list. Such a failure carries code 204.
bool rejectCode(int code)
{
    if (isComponentMethod(code))
        return false;
    if (code < 0 && code >= kLastWaterMethod)
        Beep();
    gCalcError.ErrorCode = kErrorDensityFailed;
    return true;
}

bool fractionsOf(int stream, bool measured, bool taskUnits, double T, double P, Fractions& x)
{
    if (GetComponentMethodFractions(stream, measured, taskUnits, T, P, 0.0, x))
        return true;
    if (gCalcError.ErrorCode == 0)
        gCalcError.ErrorCode = kErrorComposition;
    return false;
}

}  // namespace

double GetDensityByComponentMethod(int stream, int code, double T, double P, int& status, bool measured,
                                   bool taskUnits)
{
    status = -1;
    if (!(T > 0) || (!(P > 0) && code != kLastComponentMethod)) {
        gCalcError.ErrorCode = kErrorDensityFailed;
        return 0;
    }
    Fractions x;
    if (!fractionsOf(stream, measured, taskUnits, T, P, x))
        return 0;
    if (rejectCode(code))
        return 0;
    int methodStatus = -1;
    const double rho = code == kLastComponentMethod ? brineDensity(stream, T, P, measured, methodStatus)
                                                    : methodOf(code).density(stream, code, x, T, P, methodStatus);
    if (methodStatus != 0 || !(rho > 0)) {
        if (gCalcError.ErrorCode == 0)
            gCalcError.ErrorCode = kErrorDensityFailed;
        return 0;
    }
    status = 0;
    return rho;
}

double GetViscosityByComponentMethod(int stream, int code, double T, double P, double& density, int& status,
                                     bool measured, bool taskUnits)
{
    status = -1;
    density = 0;
    int densityStatus = -1;
    const double rho = GetDensityByComponentMethod(stream, code, T, P, densityStatus, measured, taskUnits);
    Fractions x;
    double mu = 0;
    if (densityStatus == 0 && fractionsOf(stream, measured, taskUnits, T, P, x)) {
        const ViscosityMethod viscosity = methodOf(code).viscosity;
        int methodStatus = -1;
        if (code == kLastComponentMethod)
            mu = brineViscosity(stream, T, measured, methodStatus);
        else if (viscosity == nullptr)
            gCalcError.ErrorCode = kErrorViscosityFailed;  // IG(T,P) has a density only
        else
            mu = viscosity(stream, code, x, T, P, rho, methodStatus);
        if (methodStatus == 0 && mu > 0) {
            density = rho;
            status = 0;
            return mu;
        }
        if (gCalcError.ErrorCode == 0)
            gCalcError.ErrorCode = kErrorDensityFailed;
    }
    LogCalcError(QString(), true);
    return 0;
}

}  // namespace voran
