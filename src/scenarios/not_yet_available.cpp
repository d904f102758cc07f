// Services of this subsystem that are not built yet. Their own files replace
// these bodies.
#include "scenarios/variant_items.h"
#include "scenarios/variants_db.h"

namespace voran {

// No variants database can be opened before the variants are built.
void CloseVariantsDb() {}

// Without the variants database no variant can be read.
bool ReadVariantHeader(int, QString&, QString&)
{
    return false;
}

// Before the variants are built their database cannot be changed.
bool DeleteVariantItem(const QString&, int)
{
    return false;
}

}  // namespace voran
