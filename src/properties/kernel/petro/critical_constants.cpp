#include "properties/kernel/petro/critical_constants.h"

#include "properties/kernel/petro/petro_codes.h"
#include "properties/kernel/petro/petro_data.h"

namespace voran::petro {

int TABCRIT(int units, std::string_view name, double& Tc, double& Pc, double& Vc, double& Zc, double& omega)
{
    if (!IsKnownUnitSystem(units)) {
        return kUnknownUnits;
    }
    const CriticalRecord* row = FindCriticalRecord(name);
    if (!row) {
        return kUnknownName;
    }
    Zc = row->Pc * row->Vc / (kGasConstant * row->Tc);
    omega = row->omega;
    if (units == kSIUnits) {
        Tc = row->Tc;
        Pc = row->Pc;
        Vc = row->Vc;
    } else {
        Tc = row->Tc * kRankinePerKelvin;
        Pc = row->Pc / kPascalPerPsi;
        Vc = row->Vc / kM3PerKmolPerFt3PerLbmol;
    }
    return kOk;
}

} // namespace voran::petro
