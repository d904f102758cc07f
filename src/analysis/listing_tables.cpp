#include "analysis/listing_tables.h"

#include "core/task/task_lookup.h"

namespace voran {

void ClearListingTables()
{
    gStreamOrder.clear();
}

}  // namespace voran
