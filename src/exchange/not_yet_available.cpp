// Services of this subsystem that are not built yet. Their own files replace
// these bodies.
#include "core/appinfo/not_yet_available.h"
#include "exchange/result_export.h"

namespace voran {

bool RunExportPreview(StatusPanels*)
{
    ReportNotYetAvailable(QStringLiteral("The export preview"));
    return false;
}

}  // namespace voran
