// Services of this subsystem that are not built yet. Their own files replace
// these bodies.
#include "core/appinfo/not_yet_available.h"
#include "history/error_management.h"

namespace voran {

bool StartErrorManagement(const QString&)
{
    ReportNotYetAvailable(QStringLiteral("Error management"));
    return false;
}

}  // namespace voran
