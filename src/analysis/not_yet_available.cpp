// Services of this subsystem that are not built yet. Their own files replace
// these bodies.
#include "analysis/after_run_offers.h"
#include "core/appinfo/not_yet_available.h"

namespace voran {

// The offers need the history and the export; until they are built the run
// log says that nothing was offered, so nothing is stored or exported.
void ConfirmSaveToHistory()
{
    ReportNotYetAvailable(QStringLiteral("The offer to store the results in the history"));
}

void ConfirmExportAfterRun()
{
    ReportNotYetAvailable(QStringLiteral("The offer to export the results"));
}

}  // namespace voran
