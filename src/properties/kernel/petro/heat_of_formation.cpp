#include "properties/kernel/petro/heat_of_formation.h"

#include "properties/kernel/petro/petro_codes.h"
#include "properties/kernel/petro/petro_data.h"

namespace voran::petro {

int TAB7H1_2(int units, std::string_view name, double& perKg, double& perKmol)
{
    if (!IsKnownUnitSystem(units)) {
        return kUnknownUnits;
    }
    const FormationHeatRecord* row = FindFormationHeatRecord(name);
    if (!row) {
        return kUnknownName;
    }
    // BTU/lbmol over BTU/lb is lb/lbmol, the same number as kg/kmol.
    const double toUnits = units == kSIUnits ? 1.0 : 1.0 / kJoulePerKgPerBtuPerLb;
    perKg = row->perKg * toUnits;
    perKmol = row->perKmol * toUnits;
    return kOk;
}

} // namespace voran::petro
