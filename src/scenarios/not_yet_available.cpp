// Services of this subsystem that are not built yet. Their own files replace
// these bodies.
#include "scenarios/variant_items.h"

namespace voran {

// Before the variants are built their database cannot be changed.
bool DeleteVariantItem(const QString&, int)
{
    return false;
}

}  // namespace voran
