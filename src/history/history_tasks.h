#pragma once
// The tasks of a shared history: every task that keeps its history in the
// shared server database has an entry in HIST1, and its id there ([COUNT]) is
// the TID of its variables. In the task's own history file there are no
// entries and every id is 0.

#include <QString>

namespace voran {

// The task's id in the shared history, connecting first when needed. A task
// there is its name and its folder (BDT): a name registered for a task of
// another folder gives 0, and the run log names both folders. An entry made
// by an earlier version (no folder, or a folder that is no absolute path of
// this system) counts as the task's, and a registering call ties it to the
// task's folder. With `registerTask` a task that is missing gets an entry (its
// title, prefix, the logged-in user or "Anonymous", now and the task's folder)
// and its new id. 0 without a shared history, when it cannot be reached or the
// task is not there. Names are matched without regard to letter case.
// GetHistTaskId asks for a task of the current task's folder.
int GetHistTaskId(const QString& task, const QString& title, const QString& prefix, bool registerTask);
int GetHistTaskIdIn(const QString& folder, const QString& task, const QString& title, const QString& prefix,
                    bool registerTask);

// Removes a task's history from the shared database: its values, comments and
// information records; its change log of measurement types (HIST5), its
// variables and its entry too when `deleteAll` is set or the log is empty.
// A task that keeps its log is told so. Nothing for a task that the shared
// history does not hold, and always nothing for the task's own history file.
void RemoveTaskHistory(const QString& task, bool deleteAll);

// Connects the shared history database of the source `sourceId`; false with
// `message` set (or empty) when it cannot. The connection type (every caller
// names "SQL") is not read.
bool ConnectSqlHistory(const QString& connectionType, const QString& sourceId, QString& message);

}  // namespace voran
