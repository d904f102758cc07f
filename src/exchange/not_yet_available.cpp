// Services of this subsystem that are not built yet. Their own files replace
// these bodies.
#include "core/appinfo/not_yet_available.h"
#include "exchange/result_export.h"
#include "exchange/source_connections.h"
#include "exchange/import_rows.h"

namespace voran {

// Nothing of the import can be filled before it is built: the resetters have
// nothing to do.
void ResetTagCache() {}

// Until the source check is built every registered source counts as ready;
// a source that cannot be read then leaves its values missing.
bool ImportSourcesReady(const QStringList&, const QString&, bool)
{
    return true;
}

// Nothing is exported before the export is built; the run log says so.
bool RunExport(StatusPanels*)
{
    ReportNotYetAvailable(QStringLiteral("The export of results"));
    return false;
}

bool RunExportPreview(StatusPanels*)
{
    ReportNotYetAvailable(QStringLiteral("The export preview"));
    return false;
}

}  // namespace voran
