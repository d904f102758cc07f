// Services of this subsystem that are not built yet. Their own files replace
// these bodies.
#include "analysis/after_run_offers.h"

namespace voran {

// The offers need the history and the export; until they are built nothing
// is offered, so nothing is stored or exported.
void ConfirmSaveToHistory() {}
void ConfirmExportAfterRun() {}

}  // namespace voran
