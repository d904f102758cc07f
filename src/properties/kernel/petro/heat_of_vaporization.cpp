#include "properties/kernel/petro/heat_of_vaporization.h"

#include "properties/kernel/petro/petro_codes.h"
#include "properties/kernel/petro/petro_data.h"

#include <cmath>

namespace voran::petro {
namespace {

// The exponent of Watson's relation (K. M. Watson, Ind. Eng. Chem. 35 (1943) 398).
constexpr double kWatsonExponent = 0.38;

} // namespace

int PROC7C1_1(int units, std::string_view name, double T, double Tc, double& heatOfVaporization)
{
    if (!IsKnownUnitSystem(units)) {
        return kUnknownUnits;
    }
    const CompoundRecord* compound = FindCompound(name);
    const CriticalRecord* critical = FindCriticalRecord(name);
    if (!compound || !critical) {
        return kUnknownName;
    }
    if (!(T > 0.0)) {
        return kBelowRange;
    }
    if (!(Tc > 0.0)) {
        return kBadCriticalInput;
    }
    if (T >= Tc) {
        return kAboveRange;
    }
    const double tcK = units == kSIUnits ? Tc : Tc / kRankinePerKelvin;
    const double reduced = 1.0 - T / Tc;
    double molar = 0.0; // J/kmol
    const VaporizationRecord* boiling = FindVaporizationRecord(name);
    if (boiling && boiling->Tb < tcK) {
        // Watson's relation from the published value at the normal boiling point.
        molar = boiling->heatAtTb * std::pow(reduced / (1.0 - boiling->Tb / tcK), kWatsonExponent);
    } else {
        molar = kGasConstant * tcK
            * (7.08 * std::pow(reduced, 0.354) + 10.95 * critical->omega * std::pow(reduced, 0.456));
    }
    const double perKg = molar / compound->molarMass; // J/kg
    heatOfVaporization = units == kSIUnits ? perKg : perKg / kJoulePerKgPerBtuPerLb;
    return kOk;
}

} // namespace voran::petro
