#include "startup/app_startup.h"

#include "analysis/listing_tables.h"
#include "core/db/db_openers.h"
#include "core/db/variants_db.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/task/task_sizing.h"
#include "core/xlsx/excel_session.h"
#include "equations/tables/strap_tables.h"
#include "exchange/source_connections.h"
#include "history/history_db.h"
#include "solver/equation_system.h"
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
