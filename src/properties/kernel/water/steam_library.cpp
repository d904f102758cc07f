#include "properties/kernel/water/steam_library.h"

#include "properties/kernel/water/if97_constants.h"
#include "properties/kernel/water/if97_region1.h"
#include "properties/kernel/water/if97_region2.h"
#include "properties/kernel/water/if97_region3.h"
#include "properties/kernel/water/if97_region4.h"
#include "properties/kernel/water/if97_region5.h"
#include "properties/kernel/water/steam_viscosity.h"

#include <cmath>

namespace voran {
namespace {

using namespace if97;

SteamPhase fromProperties(const PhaseProperties& p)
{
    SteamPhase out;
    out.h = p.h;
    out.s = p.s;
    out.v = p.v;
    out.cp = p.cp;
    return out;
}

SteamStatus checkStateRange(double pMPa, double tK)
{
    if (!std::isfinite(pMPa) || !std::isfinite(tK)) return SteamStatus::InvalidArgument;
    if (!(pMPa > 0.0) || pMPa > kMaxPressure) return SteamStatus::PressureOutOfRange;
    if (tK < kMinTemperature || tK > kMaxTemperature) return SteamStatus::TemperatureOutOfRange;
    if (tK > kRegion25Temperature && pMPa > kMaxPressureRegion5) return SteamStatus::StateOutOfRange;
    return SteamStatus::Ok;
}

// The saturation pressure at every whole kelvin above the lower end of
// regions 1 and 2, to three kelvins beyond the foot of region 3.
constexpr int kSaturationSteps = int(kRegion13Temperature - kMinTemperature) + 3;
struct SaturationSteps {
    SaturationSteps()
    {
        for (int k = 0; k <= kSaturationSteps; ++k)
            p[k] = saturationPressure(kMinTemperature + k);
    }
    double p[kSaturationSteps + 1];
};

// Liquid (region 1) or vapour (region 2) below the foot of region 3: at or
// above the saturation pressure, or below it. A state above the saturation
// pressure a kelvin higher, or below it a kelvin lower, lies on its side
// without the formula: the line rises by more than a per cent a kelvin, far
// beyond the formula's rounding.
int liquidOrVapour(double pMPa, double tK)
{
    static const SaturationSteps steps;
    const int k = int(tK - kMinTemperature);  // tK in [k, k + 1) above the lower end
    if (k >= 1 && k + 2 <= kSaturationSteps) {
        if (pMPa >= steps.p[k + 2]) return 1;
        if (pMPa < steps.p[k - 1]) return 2;
    }
    return pMPa >= saturationPressure(tK) ? 1 : 2;
}

// Region of a state inside the range (checkStateRange passed).
int regionOf(double pMPa, double tK)
{
    if (tK > kRegion25Temperature) return 5;
    if (tK <= kRegion13Temperature) return liquidOrVapour(pMPa, tK);
    return pMPa <= boundary23Pressure(tK) ? 2 : 3;
}

// Saturated phase at (p, T) on the saturation line, T at most critical.
SteamStatus saturatedPhase(double pMPa, double tK, Region3Branch branch, SteamPhase& out)
{
    if (tK <= kRegion13Temperature) {
        out = fromProperties(branch == Region3Branch::Liquid ? region1(pMPa, tK) : region2(pMPa, tK));
        return SteamStatus::Ok;
    }
    double rho = 0.0;
    const SteamStatus status = region3Density(pMPa, tK, branch, rho);
    if (status != SteamStatus::Ok) return status;
    out = fromProperties(region3(rho, tK).props);
    return SteamStatus::Ok;
}

SteamStatus saturationAt(double pMPa, double tK, SteamSaturation& out)
{
    out.pMPa = pMPa;
    out.tK = tK;
    SteamStatus status = saturatedPhase(pMPa, tK, Region3Branch::Liquid, out.liquid);
    if (status == SteamStatus::Ok) status = saturatedPhase(pMPa, tK, Region3Branch::Vapour, out.vapour);
    if (status != SteamStatus::Ok) out = SteamSaturation{};
    return status;
}

void addViscosity(SteamPhase& phase, double tK)
{
    phase.mu = phase.v > 0.0 ? steamViscosity(1.0 / phase.v, tK) : 0.0;
}

}  // namespace

SteamStatus STMPROP1(double pMPa, SteamSaturation& out)
{
    out = SteamSaturation{};
    if (!std::isfinite(pMPa)) return SteamStatus::InvalidArgument;
    if (pMPa < saturationPressure(kMinSaturationTemperature) || pMPa > kCriticalPressure) return SteamStatus::SaturationOutOfRange;
    const double tK = std::fmin(saturationTemperature(pMPa), kCriticalTemperature);
    return saturationAt(pMPa, tK, out);
}

SteamStatus STMPROP2(double tK, SteamSaturation& out)
{
    out = SteamSaturation{};
    if (!std::isfinite(tK)) return SteamStatus::InvalidArgument;
    if (tK < kMinSaturationTemperature || tK > kCriticalTemperature) return SteamStatus::SaturationOutOfRange;
    return saturationAt(saturationPressure(tK), tK, out);
}

SteamStatus STMPROP3(double pMPa, double tK, SteamState& out, SteamProperties wanted)
{
    out = SteamState{};
    const SteamStatus range = checkStateRange(pMPa, tK);
    if (range != SteamStatus::Ok) return range;
    out.pMPa = pMPa;
    out.tK = tK;
    out.region = regionOf(pMPa, tK);
    switch (out.region) {
    case 1:
        if (wanted == SteamProperties::Enthalpy)
            out.phase.h = region1Enthalpy(pMPa, tK);
        else
            out.phase = fromProperties(region1(pMPa, tK));
        out.x = 1.0;
        break;
    case 2:
        if (wanted == SteamProperties::Enthalpy)
            out.phase.h = region2Enthalpy(pMPa, tK);
        else
            out.phase = fromProperties(region2(pMPa, tK));
        break;
    case 5:
        out.phase = fromProperties(region5(pMPa, tK));
        break;
    default: {
        const bool subcritical = tK < kCriticalTemperature;
        const bool liquidSide = subcritical && pMPa >= saturationPressure(tK);
        double rho = 0.0;
        const SteamStatus status =
            region3Density(pMPa, tK, liquidSide ? Region3Branch::Liquid : Region3Branch::Vapour, rho);
        if (status != SteamStatus::Ok) {
            out = SteamState{};
            return status;
        }
        out.phase = fromProperties(region3(rho, tK).props);
        out.x = (subcritical ? liquidSide : rho >= kCriticalDensity) ? 1.0 : 0.0;
        break;
    }
    }
    return SteamStatus::Ok;
}

SteamStatus STMPROP1X(double pMPa, SteamSaturation& out)
{
    const SteamStatus status = STMPROP1(pMPa, out);
    if (status == SteamStatus::Ok) {
        addViscosity(out.liquid, out.tK);
        addViscosity(out.vapour, out.tK);
    }
    return status;
}

SteamStatus STMPROP2X(double tK, SteamSaturation& out)
{
    const SteamStatus status = STMPROP2(tK, out);
    if (status == SteamStatus::Ok) {
        addViscosity(out.liquid, out.tK);
        addViscosity(out.vapour, out.tK);
    }
    return status;
}

SteamStatus STMPROP3X(double pMPa, double tK, SteamState& out)
{
    const SteamStatus status = STMPROP3(pMPa, tK, out);
    if (status == SteamStatus::Ok) addViscosity(out.phase, tK);
    return status;
}

SteamStatus steamEnthalpyPT(double pMPa, double tK, double& h)
{
    SteamState state;
    const SteamStatus status = STMPROP3(pMPa, tK, state, SteamProperties::Enthalpy);
    h = state.phase.h;
    return status;
}

SteamStatus CallSteamSatP(double pPa, SteamSaturation& out)
{
    return STMPROP1(pPa / 1e6, out);
}

SteamStatus CallSteamSatT(double tK, double& psatPa, SteamSaturation& out)
{
    const SteamStatus status = STMPROP2(tK, out);
    psatPa = out.pMPa * 1e6;
    return status;
}

SteamStatus CallSteamStatePT(double pPa, double tK, SteamState& out, SteamProperties wanted)
{
    return STMPROP3(pPa / 1e6, tK, out, wanted);
}

SteamStatus CallSteamSatPX(double pPa, SteamSaturation& out)
{
    return STMPROP1X(pPa / 1e6, out);
}

SteamStatus CallSteamSatTX(double tK, double& psatPa, SteamSaturation& out)
{
    const SteamStatus status = STMPROP2X(tK, out);
    psatPa = out.pMPa * 1e6;
    return status;
}

SteamStatus CallSteamStatePTX(double pPa, double tK, SteamState& out)
{
    return STMPROP3X(pPa / 1e6, tK, out);
}

}  // namespace voran
