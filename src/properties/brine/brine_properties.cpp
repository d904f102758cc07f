#include "properties/brine/brine_properties.h"

#include "core/messages/messages.h"
#include "properties/brine/brine_salinity.h"
#include "properties/idealgas/ideal_gas_streams.h"
#include "properties/kernel/brine/brine_correlations.h"
#include "properties/streams/calc_error_context.h"
#include "properties/water/saturation_line.h"
#include "properties/water/water_properties.h"

namespace voran {

namespace {

constexpr int kBrineEntropyModel = -10;
constexpr int kIdealGasEntropyModel = -8;
constexpr int kFirstComponentModel = -6;

// The pure water the correlations refer to: the saturated liquid of
// H2O(T,X) at X = 1 and the saturation line of water.
class SaturatedWater final : public BrineWaterReference {
public:
    bool SaturationPressure(double T, double& p) const override
    {
        int status = 0;
        p = WaterSaturationPressure(T, status);
        return status == 0;
    }
    bool LiquidEnthalpy(double T, double& h) const override
    {
        double latentHeat = 0;
        bool failed = false;
        int region = 0;
        h = GetWaterEnthalpy(kModelH2OTX, T, 0, 1, latentHeat, failed, region);
        return !failed;
    }
    bool LiquidEntropy(double T, double& s) const override
    {
        bool failed = false;
        s = GetWaterEntropy(kModelH2OTX, T, 0, 1, failed);
        return !failed;
    }
    bool LiquidDensity(double T, double& rho) const override
    {
        double liquidFraction = 0;
        bool failed = false;
        rho = GetWaterDensity(kModelH2OTX, T, 0, 1, liquidFraction, failed);
        return !failed;
    }
    bool LiquidViscosity(double T, double& mu) const override
    {
        double liquidFraction = 0, density = 0;
        bool failed = false;
        mu = GetWaterViscosity(kModelH2OTX, T, 0, 1, liquidFraction, density, failed);
        return !failed;
    }
};

double Fail(int code, bool& failed)
{
    gCalcError.ErrorCode = code;
    failed = true;
    return 0;
}

// Runs a cascade. The water references fill the error context as calls of
// their own and may leave codes behind on the way to a correlation that
// succeeds: the context is the caller's again afterwards, with the brine's
// code on failure and the caller's code on success.
template <class Cascade>
double Run(Cascade cascade, bool& failed)
{
    const CalcErrorContext caller = gCalcError;
    const BrineResult r = cascade();
    gCalcError = caller;
    if (!r.ok())
        return Fail(kErrorBrineOutOfRange, failed);
    failed = false;
    return r.value;
}

// The stream's salinity handed to one cascade.
template <class Cascade>
double OfStream(int stream, bool measured, bool& failed, Cascade cascade)
{
    double S = 0;
    if (!GetStreamSalinity(stream, S, measured))
        return Fail(kErrorComposition, failed);
    return Run([&] { return cascade(S); }, failed);
}

}  // namespace

double GetBrineVapourPressure(int stream, double T, bool& failed, bool measured)
{
    return OfStream(stream, measured, failed, [&](double S) { return BrineVapourPressure(S, T, SaturatedWater()); });
}

double GetBrineBoilingPointElevation(int stream, double T, bool& failed, bool measured)
{
    return OfStream(stream, measured, failed, [&](double S) { return BrineBoilingPointElevation(S, T); });
}

double GetBrineEnthalpy(int stream, double T, bool& failed, bool measured)
{
    return OfStream(stream, measured, failed, [&](double S) { return BrineEnthalpy(S, T, SaturatedWater()); });
}

double GetBrineHeatCapacity(int stream, double T, bool& failed, bool measured)
{
    return OfStream(stream, measured, failed, [&](double S) { return BrineHeatCapacity(S, T); });
}

double GetBrineEntropy(int stream, double T, double P, bool& failed, bool measured)
{
    return OfStream(stream, measured, failed, [&](double S) { return BrineEntropy(S, T, P, SaturatedWater()); });
}

double GetBrineDensity(int stream, double T, double P, bool& failed, bool measured)
{
    return OfStream(stream, measured, failed, [&](double S) { return BrineDensity(S, T, P, SaturatedWater()); });
}

double GetBrineDensityAtSalinity(double S, double T, double P, bool& failed)
{
    return Run([&] { return BrineDensity(S, T, P, SaturatedWater()); }, failed);
}

double GetBrineViscosity(int stream, double T, bool& failed, bool measured)
{
    return OfStream(stream, measured, failed, [&](double S) { return BrineViscosity(S, T, SaturatedWater()); });
}

double GetComponentEntropyByModel(int stream, int model, double T, double P, bool& failed, bool measured)
{
    const bool known = model == kBrineEntropyModel || model == kIdealGasEntropyModel;
    const int unavailable = known ? kErrorThermalProperties : kErrorMethodNotAvailable;
    if (model <= kFirstComponentModel && model >= kBrineEntropyModel && !(T > 0 && P > 0)) {
        Beep();
        return Fail(model == kBrineEntropyModel ? kErrorBrineOutOfRange : unavailable, failed);
    }
    if (model < 0 && model > kFirstComponentModel)
        Beep();  // a water method has its own entropy
    if (!known)
        return Fail(unavailable, failed);
    double s = 0;
    if (model == kBrineEntropyModel) {
        s = GetBrineEntropy(stream, T, P, failed, measured);
    } else {
        int status = 0;
        s = GetIdealGasEntropy(stream, T, P, measured, false, status);
        failed = status != 0;
        if (status > 0)
            gCalcError.ErrorCode = status;
    }
    if (failed || !(s > 0))
        return Fail(gCalcError.ErrorCode != 0 ? gCalcError.ErrorCode : unavailable, failed);
    return s;
}

}  // namespace voran
