// Services of this subsystem that are not built yet. Their own files replace
// these bodies.
#include "analysis/listing/data_review.h"
#include "core/appinfo/not_yet_available.h"

namespace voran {

// The data review workbooks are written once the workbook writer of the data
// review is part of the program; until then the run log says so.
bool WriteDataReview(StatusPanels*, int kind)
{
    if (kind < 1 || kind > 4)
        return false;
    ReportNotYetAvailable(QStringLiteral("The data review workbook"));
    return false;
}

}  // namespace voran
