#pragma once
// The history database of the current task: the task's own file (task folder
// + task name + ".DB") or, when the task names a shared history source
// (gTaskData.HistoryDtb), a connection to the shared server database.

#include "core/db/db.h"

#include <QString>

namespace voran {

// The state of the task's history database. Start-up clears the two flags.
struct HistoryDbState {
    bool HistoryAvailable = false;  // history-available flag
    bool HistoryOpen = false;       // history-open flag
    QString Path;                   // the open per-task file; empty when closed
    Db Connection;                  // the shared server database
    Db Database;                    // the task's own history file
    int TaskId = 0;                 // the task's id in the shared database; 0 when not known
    // Set when the opened task may have its history in the shared database
    // (the answer of the check when the task was opened); while false the
    // shared database is not asked.
    bool ExistsAtOpen = false;
    // The source of the shared history and the login it was last connected
    // with; the password is only handed to the driver.
    struct ServerEntry {
        QString Id;
        ServerLogin Login;
    } Server;
};

extern HistoryDbState gHistoryDb;

// The history database file of a task in a folder.
QString HistoryDbFile(const QString& folder, const QString& task);

// Deletes the task's own history file with the companions SQLite keeps
// beside it (its write-ahead log, shared-memory index and rollback journal);
// the history must be closed. True when no part of it remains.
bool RemoveHistoryFiles(const QString& folder, const QString& task);

// Closes the task's history database (its own file or the connection to the
// shared one) and clears its flags and the task's id there; with `reset` the
// result sheet built from the history is emptied too. Without `reset` the
// connection to the shared database is kept open for the next use
// (KeepHistoryServerConnection); with it that connection closes as well.
void CloseHistoryDb(bool reset);

// The first field of the history's record of the last stored period, as text;
// empty when the database holds no period or is not open.
QString LastStoredHistoryPeriod();

// True when the task's history database is open and holds a stored period.
bool IsHistoryNotEmpty();

// The current task's history database as the user sees it: the shared source
// and " (SQL Server)", or the task name and ".MDB".
QString GetHistoryDbName();
// Whether the task (empty: the current task, and the argument is set to its
// name) has a history database.
bool HistoryDbExists(QString& task);
bool HistoryDbExists();

}  // namespace voran
