// Services of this subsystem that are not built yet. Their own files replace
// these bodies.
#include "analysis/after_run_offers.h"
#include "analysis/listing_tables.h"

namespace voran {

// The listings keep no tables before they are built.
void ClearListingTables() {}

// The offers need the history and the export; until they are built nothing
// is offered, so nothing is stored or exported.
void ConfirmSaveToHistory() {}
void ConfirmExportAfterRun() {}

}  // namespace voran
