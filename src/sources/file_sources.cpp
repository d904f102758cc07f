#include "sources/file_sources.h"

#include "core/appinfo/not_yet_available.h"

namespace voran {

QString gSqlHint;

// Access files are opened by their own file once they are built; until then
// the opener finds nothing.
bool OpenMdbSource(int)
{
    ReportNotYetAvailableOnce(QStringLiteral("Access sources"));
    return false;
}

}  // namespace voran
