#include "properties/kernel/petro/liquid_density_parameters.h"

#include "properties/kernel/petro/petro_codes.h"
#include "properties/kernel/petro/petro_data.h"

namespace voran::petro {

int TAB6A2_14(int units, std::string_view name, double& rackettZ, double& srkOmega, double& characteristicVolume)
{
    if (!IsKnownUnitSystem(units)) {
        return kUnknownUnits;
    }
    const LiquidDensityRecord* row = FindLiquidDensityRecord(name);
    if (!row) {
        return kUnknownName;
    }
    rackettZ = row->rackettZ;
    srkOmega = row->srkOmega;
    const double v = row->characteristicVolume;
    characteristicVolume = (units == kSIUnits || v < 0.0) ? v : v / kM3PerKmolPerFt3PerLbmol;
    return kOk;
}

} // namespace voran::petro
