#include "properties/kernel/basis/basis_factors.h"

namespace voran {

namespace {

// Mass (or mole) share of the dry gas in the wet gas, per unit of the dry
// gas's mass fraction.
double DryMassShare(const ComponentBasisInput& in)
{
    return 1 - in.waterMoleFraction * in.waterMolarMass / in.meanMolarMass;
}

}  // namespace

bool MassTaskComponentFactors(const ComponentBasisInput& in, BasisFactors& out)
{
    out = BasisFactors{};
    if (in.concBasis == kConcMass)
        return true;
    if (IsHumidGasBasis(in.concBasis) && in.isWater) {
        out.factor = 0;
        out.offset = in.waterMoleFraction * in.waterMolarMass / in.meanMolarMass;
        return true;
    }
    switch (in.concBasis) {
    case kConcMole: out.factor = in.componentMolarMass / in.meanMolarMass; return true;
    case kConcVolume: out.factor = in.densityRatio; return true;
    case kConcHumidMass: out.factor = DryMassShare(in); return true;
    case kConcHumidMole:
        out.factor = (1 - in.waterMoleFraction) * in.componentMolarMass / in.meanMolarMass;
        return true;
    default: return false;
    }
}

bool MolarTaskComponentFactors(const ComponentBasisInput& in, BasisFactors& out)
{
    out = BasisFactors{};
    if (in.concBasis == kConcMole)
        return true;
    if (IsHumidGasBasis(in.concBasis) && in.isWater) {
        out.factor = 0;
        out.offset = in.waterMoleFraction;
        return true;
    }
    const double moles = in.meanMolarMass / in.componentMolarMass;
    switch (in.concBasis) {
    case kConcMass: out.factor = moles; return true;
    case kConcVolume: out.factor = moles * in.densityRatio; return true;
    case kConcHumidMass: out.factor = moles * DryMassShare(in); return true;
    case kConcHumidMole: out.factor = 1 - in.waterMoleFraction; return true;
    default: return false;
    }
}

WetGas WetGasFromWaterContent(int concBasis, double l, double dryMolarMass, double waterMolarMass)
{
    WetGas g;
    if (concBasis == kConcHumidMass) {
        g.meanMolarMass = 1 / ((1 - l) / dryMolarMass + l / waterMolarMass);
        g.waterMoleFraction = l * g.meanMolarMass / waterMolarMass;
    } else if (concBasis == kConcHumidMole) {
        g.meanMolarMass = (1 - l) * dryMolarMass + l * waterMolarMass;
        g.waterMoleFraction = l;
    }
    return g;
}

WetGas WetGasFromSteamFraction(double y, double dryMolarMass, double waterMolarMass)
{
    return WetGas{(1 - y) * dryMolarMass + y * waterMolarMass, y};
}

bool SaturatedSteamFraction(double saturationPressure, double pressure, double phi, double& y)
{
    y = 0;
    if (!(pressure > 0) || saturationPressure > pressure)
        return false;
    y = phi * saturationPressure / pressure;
    return true;
}

}  // namespace voran
