/*
 * Keeps one shared calculation slot for the process, empty until something is installed.
 */
#include "exchange/variant_calculation.h"

namespace voran {

VariantCalculation& variantCalculation()
{
    static VariantCalculation calculation;
    return calculation;
}

bool VariantsCanBeCalculated()
{
    return bool(variantCalculation().calculate);
}

}  // namespace voran
