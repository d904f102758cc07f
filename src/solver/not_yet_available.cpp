// Services of this subsystem that are not built yet. Their own files replace
// these bodies.
#include "core/appinfo/not_yet_available.h"
#include "core/task/task_model.h"
#include "solver/run_companions.h"

namespace voran {

// Without stock streams there is nothing to add; with them the run cannot
// balance the change of the stock, so none follows.
int AddStockCompanions(int mode, StockStartValues& values)
{
    if (mode == 0 || mode == 1)
        values = StockStartValues{{QString()}, {QString()}, {QString()}};
    if (gTask.StockCount <= 0)
        return -1;
    ReportNotYetAvailable(QStringLiteral("Stock companion streams"));
    return 0;
}

namespace {

bool hasFunctionOfKind(int kind)
{
    const EquationList& e = gTask.Equations;
    for (int i = 1; i <= e.Count && i < e.Kind.size(); ++i)
        if (e.Kind[i] == kind)
            return true;
    return false;
}

}  // namespace

bool EvaluateUdfValues()
{
    if (!hasFunctionOfKind(kEquationPreprocessing))
        return true;
    ReportNotYetAvailable(QStringLiteral("User functions"));
    return false;
}

int EvaluatePostprocessingFunctions()
{
    if (!hasFunctionOfKind(kEquationPostprocessing))
        return -1;
    ReportNotYetAvailable(QStringLiteral("User functions"));
    return 0;
}

}  // namespace voran
