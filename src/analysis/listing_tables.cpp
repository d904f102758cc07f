#include "analysis/listing_tables.h"

#include "core/task/grid_data.h"
#include "core/task/task_lookup.h"

namespace voran {

void ClearListingTables()
{
    gStreamOrder.clear();
    ResetGridData();
}

}  // namespace voran
