// Services of this subsystem that are not built yet. Their own files replace
// these bodies.
#include "core/appinfo/not_yet_available.h"
#include "scenarios/variants_db.h"

namespace voran {

// Applying a variant to the task is not built yet: the task stays the base task.
bool LoadVariant(int)
{
    ReportNotYetAvailable(QStringLiteral("Loading a variant"));
    return false;
}

}  // namespace voran
