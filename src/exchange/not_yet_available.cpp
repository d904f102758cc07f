// Services of this subsystem that are not built yet. Their own files replace
// these bodies.
#include "core/appinfo/not_yet_available.h"
#include "exchange/result_export.h"
#include "exchange/source_connections.h"

namespace voran {

// Nothing of the import can be filled before it is built: the resetters have
// nothing to do.
void ResetTagCache() {}

bool RunExportPreview(StatusPanels*)
{
    ReportNotYetAvailable(QStringLiteral("The export preview"));
    return false;
}

}  // namespace voran
