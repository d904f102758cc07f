#include "analysis/listing_tables.h"

#include "core/task/task.h"

namespace voran {

void ClearListingTables()
{
    gStreamOrder.clear();
    ResetGridData();
}

}  // namespace voran
