// Services of this subsystem that are not built yet. Their own files replace
// these bodies.
#include "core/appinfo/not_yet_available.h"
#include "core/config/app_state.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"

#include <QFileInfo>

namespace voran {

// The data-source and export-target tables arrive with the data-source
// registry. Until then there is no table to size: the sizing calls do
// nothing, and a data source cannot be added.
void ResizeSourceTable(int) {}
void ResizeTargetTable(int) {}
void ResizeSourceTableArrays() {}
void ResizeTargetTableArrays() {}
void ResetSourceTableCounts() {}
bool IncrementSourceCount() { return false; }
void SetSourceName(int, const QString&) {}

// Without an older register ("SOURCES.MDB" in the configuration folder)
// there is nothing to convert.
bool AreSourcesConverted()
{
    if (gFolders.Conf.isEmpty() || !QFileInfo::exists(gFolders.Conf + QStringLiteral("SOURCES.MDB")))
        return true;
    ReportNotYetAvailable(QStringLiteral("Conversion of an older data-source register"));
    return false;
}

// The tables hold nothing before the data-source register is built.
void ResetSourceTables() {}
void ReleaseSourceObjects() {}

}  // namespace voran
