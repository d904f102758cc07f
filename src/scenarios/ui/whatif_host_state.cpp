/*
 * Copies a fixed set of program globals into one record and later assigns each member back to the
 * global it came from. The two methods mirror each other, so a global added to one must be added
 * to the other, or it is either saved for nothing or overwritten with a default. capture has to
 * run before the what-if work changes anything, and restore once that work has ended.
 */
#include "scenarios/ui/whatif_host_state.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "history/history.h"

namespace voran {

// Only reads the globals. Of the history database it takes the two flags, not the connections,
// which is why restore has to look at the connections again.
WhatIfHostState WhatIfHostState::capture()
{
    WhatIfHostState s;
    s.task_ = gTask;
    s.saved_ = gTaskSaved;
    s.solved_ = gTaskSolved;
    s.solvedInternal_ = gTaskSolvedInternal;
    s.results_ = gTaskResults;
    s.beforeCalc_ = gTaskBeforeCalc;
    s.snapTask_ = gSnapTask;
    s.layout_ = gLayout;
    s.layoutSaved_ = gLayoutSaved;
    s.taskFile_ = gTaskFile;
    s.folders_ = gFolders;
    s.appState_ = gAppState;
    s.user_ = gUser;
    s.userRights_ = gUserRights;
    s.restrictedUser_ = gRestrictedUser;
    s.cfg_ = gCfg;
    s.limits_ = gSolverLimits;
    s.sizes_ = gTaskSizes;
    s.taskData_ = gTaskData;
    s.solver_ = gSolver;
    s.runFiles_ = gRunFiles;
    s.runFilesLog_ = gRunFilesLog;
    s.historyAvailable_ = gHistoryDb.HistoryAvailable;
    s.historyOpen_ = gHistoryDb.HistoryOpen;
    s.callerForm_ = gCallerForm;
    return s;
}

// The record itself stays unchanged. The language texts are reset last because they depend on the
// user, who must be back in gUser by then.
void WhatIfHostState::restore() const
{
    gTask = task_;
    gTaskSaved = saved_;
    gTaskSolved = solved_;
    gTaskSolvedInternal = solvedInternal_;
    gTaskResults = results_;
    gTaskBeforeCalc = beforeCalc_;
    gSnapTask = snapTask_;
    gLayout = layout_;
    gLayoutSaved = layoutSaved_;
    gTaskFile = taskFile_;
    gFolders = folders_;
    gAppState = appState_;
    gUser = user_;
    gUserRights = userRights_;
    gRestrictedUser = restrictedUser_;
    gCfg = cfg_;
    gSolverLimits = limits_;
    gTaskSizes = sizes_;
    gTaskData = taskData_;
    gSolver = solver_;
    gRunFiles = runFiles_;
    gRunFilesLog = runFilesLog_;
    gHistoryDb.HistoryAvailable = historyAvailable_;
    // Open only while its database still is: the what-if work may have closed it.
    gHistoryDb.HistoryOpen =
        historyOpen_ && (gHistoryDb.Database.isOpen() || gHistoryDb.Connection.isOpen());
    // Only the pointer was saved, so the form it points to must still exist here.
    gCallerForm = callerForm_;
    // The texts in the language of the user put back.
    ResetLanguageTexts();
}

}  // namespace voran
