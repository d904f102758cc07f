#include "sources/file_sources.h"

#include "core/appinfo/not_yet_available.h"

namespace voran {

QString gSqlHint;

// The file kinds are opened by their own files as they are built; until then
// every opener finds nothing.
bool OpenExcelSource(int)
{
    ReportNotYetAvailableOnce(QStringLiteral("Excel sources"));
    return false;
}

bool OpenDbfSource(int, const QString&)
{
    ReportNotYetAvailableOnce(QStringLiteral("dBASE sources"));
    return false;
}

bool OpenTextSource(int)
{
    ReportNotYetAvailableOnce(QStringLiteral("Text sources"));
    return false;
}

bool OpenMdbSource(int)
{
    ReportNotYetAvailableOnce(QStringLiteral("Access sources"));
    return false;
}

}  // namespace voran
