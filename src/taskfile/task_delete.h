#pragma once
// The delete command of the program's file dialog.

#include <QString>

namespace voran {

enum class DeleteRequest : int { Nothing = 1, Task = 2, HistoryDatabase = 3 };

// Asks and deletes a task with its family (and the folder's analysis
// listings), or a task's history database. Deleting the current task empties
// it. dialogCaption titles the question for another task. True when something
// was deleted.
bool DeleteTaskOrHistory(DeleteRequest mode, const QString& folder, const QString& fileName,
                         const QString& dialogCaption);

// Asks and removes the current task's history: its own history file, or its
// rows in the shared history (the log of measurement types stays there).
// True when something was removed.
bool DeleteTaskHistory();

// Called after the current task was deleted, so that the main window returns
// to its opening screen (the window installs it).
void SetCurrentTaskDeletedHandler(void (*handler)());

}  // namespace voran
