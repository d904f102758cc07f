#include "startup/app_startup.h"

#include "analysis/analysis.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/xlsx/xlsx.h"
#include "equations/equations.h"
#include "exchange/exchange.h"
#include "history/history.h"
#include "solver/solver.h"
#include "sources/sources.h"

#include <cstdio>
#include <cstdlib>

namespace voran {

void ShutdownApplication()
{
    ResetTagCache();

    CloseStrapTables();
    CloseSourceConnections();
    ResetTargets();
    CloseHistoryDb(true);
    CloseVariantsDb();
    CloseComponentsDatabase();

    ReleaseSourceObjects();
    ReleaseExcel();

    ClearModel();
    InitSolverVariables();

    // A later look-up loads the texts again.
    ResetLanguageTexts();
    ClearListingTables();
    ResetImportLists();
    ResetPrintJob();

    messages().setBusy(false);
}

void EndProgram(int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(status);
}

}  // namespace voran
