#pragma once
// Saving the current task (gTaskFile.Folder + gTaskFile.Name) and saving it
// under another name with its family of files.

#include <QString>

namespace voran {

// Writes the task file and (interactively) the task configuration, puts the
// task at the top of the recent tasks, and applies the removed variables to
// the history and variants databases. A task file that cannot be written is
// reported and stops the save before anything else changes: the removed
// variables are kept for the next save. True when the task file was written.
bool SaveTask();

// Asks for a new name and saves the task and its family under it. An existing
// task of that name is replaced only after the new task file is written;
// saving a task onto itself deletes nothing. True when the task was saved.
bool SaveTaskAs();

// Apply gTask.DeletedVariables to the history and the variants databases;
// false when the database exists but the deletions could not be applied.
bool ApplyDeletionsToHistory();
bool ApplyDeletionsToVariants();

// Copies the history of the old task to the current task: the task's own
// history file, or in a shared history the old task's variables and their
// rows, under new indexes for the current task (whose history there is
// replaced). A failure stops the copy and keeps what was copied.
void CopyTaskHistory(const QString& oldFolder, const QString& oldName);

// Called after a save changed the recent-task list, so that the main window
// can show it again (the window installs it).
void SetRecentTasksChangedHandler(void (*handler)());

// What the main window shows again after a task procedure changed the task:
// after Save as its Task and Calculation menus and its caption with the title
// and the period; after a deletion from the file dialog its Task menu and the
// dialog's list of files. The main window installs it; nothing without one.
enum class TaskRefresh { SavedAs, Deleted };
void SetTaskRefreshHandler(void (*handler)(TaskRefresh));
void RefreshTaskWindows(TaskRefresh what);

}  // namespace voran
