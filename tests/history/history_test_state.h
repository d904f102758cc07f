#pragma once
// The state every history test starts from and leaves: nothing recorded, no
// run flags, no history open, no shared history, and a task file name in a
// fresh folder.

#include "core/config/app_state.h"
#include "core/config/task_config.h"
#include "history/history_db.h"
#include "support/test_env.h"

namespace voran::test {

// Makes `task` in the fresh folder `name` the current task file; the folder.
inline QString StartWithNoHistory(const QString& name, const QString& task)
{
    recorder().clear();
    gAppState = AppState {};
    gTaskData = TaskDataSettings {};
    gHistoryDb = HistoryDbState {};
    const QString folder = freshFolder(name);
    gTaskFile.Folder = folder;
    gTaskFile.Name = task;
    return folder;
}

inline void EndWithNoHistory()
{
    CloseHistoryDb(false);
    gHistoryDb = HistoryDbState {};
    gTaskData = TaskDataSettings {};
    gAppState = AppState {};
}

}  // namespace voran::test
