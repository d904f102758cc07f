#pragma once
// Variables of the task in its history database: the rows of HIST, one per
// quantity (kind code QTP, item QID, sub-item CID), whose [COUNT] is the IDX
// of their values, comments, information records and type-change log.

#include "core/db/db.h"

#include <QString>

namespace voran {

// Opens the task's history database when needed and tells whether it can be
// used: the task's own file when it exists (tables it lacks are added), or,
// with a shared history that was found when the task was opened, the server
// database when it holds the task.
bool IsHistOpen();
// Creates the task's own history file with its tables (or opens it), or, with
// a shared history, connects the server and registers the task there; sets
// the open flags. True when the history can be used.
bool CreateOrOpenHistoryDb();

// The [COUNT] of the current task's variable; 0 when it has none or the
// history cannot be opened.
long GetHistVarIndex(const QString& qtp, int qid, int cid);
// Adds a variable of the current task (registering the task in a shared
// history first when it is missing).
SqlStatement SqlInsertHistVariable(const QString& qtp, int qid, const QString& qnm, int cid, const QString& cnm);

}  // namespace voran
