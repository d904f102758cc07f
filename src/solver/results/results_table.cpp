#include "solver/results/results_table.h"

#include "core/messages/messages.h"
#include "core/xlsx/xlsx.h"
#include "solver/assembly.h"
#include "solver/run_services.h"

#include <exception>

namespace voran {

int LoadResultsToArray(Table2D<QString>& table)
{
    // Without a workbook open the result tables are only filled.
    ReleaseExcel();
    messages().setBusy(true);
    try {
        table = (runServices().ResultsTable ? runServices().ResultsTable() : Table2D<QString>());
    } catch (const std::exception& e) {
        messages().setBusy(false);
        const ErrorInfo error{kErrorInvalidCall, QString::fromLocal8Bit(e.what())};
        ShowRuntimeError(QStringLiteral("LoadResultsToArray"), error);
        return -int(error.number);
    }
    messages().setBusy(false);
    return 0;
}

}  // namespace voran
