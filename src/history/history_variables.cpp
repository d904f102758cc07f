/*
 * Opens the task's history and finds or adds its variables, for both the task's own file and a
 * shared server database. IsHistOpen and CreateOrOpenHistoryDb leave their outcome in gHistoryDb:
 * whether this task can use the history, and whether the connection itself is open. The variable
 * lookup goes through IsHistOpen first, and in a shared history the task's id is fetched again for
 * each statement that needs it.
 */
#include "history/history_variables.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_tasks.h"
#include "history/old_history_files.h"

#include <QFileInfo>

namespace voran {

namespace {

// The id of the current task in a shared history, kept as its current id.
int RefreshTaskId(bool registerTask)
{
    gHistoryDb.TaskId = GetHistTaskId(gTaskFile.Name, gTask.Title, QString(), registerTask);
    return gHistoryDb.TaskId;
}

bool OpenOwnHistoryFile()
{
    if (gHistoryDb.Database.isOpen())
        return true;
    if (!HistoryFileExists(gTaskFile.Folder, gTaskFile.Name)) {
        const QString path = HistoryDbFile(gTaskFile.Folder, gTaskFile.Name);
        WriteDebugLog({QStringLiteral("IsHistOpen: File \"") + path + QStringLiteral("\" not found")});
        return false;
    }
    // An older file gets the tables it lacks, so that an open history always
    // has every table.
    return OpenHistoryFile(gTaskFile.Folder, gTaskFile.Name, true);
}

}  // namespace

bool IsHistOpen()
{
    // Cleared first, so that a shared history not found when the task was opened stays unavailable
    // without a lookup.
    gHistoryDb.HistoryAvailable = false;
    if (IsSharedHistory()) {
        if (gHistoryDb.ExistsAtOpen)
            gHistoryDb.HistoryAvailable = RefreshTaskId(false) > 0;
        // Read after the id lookup, which may connect. The two flags can differ: a connected
        // server that does not hold the task gives HistoryOpen true and HistoryAvailable false.
        gHistoryDb.HistoryOpen = gHistoryDb.Connection.isOpen();
    } else {
        gHistoryDb.HistoryAvailable = OpenOwnHistoryFile();
        gHistoryDb.HistoryOpen = gHistoryDb.Database.isOpen();
    }
    return gHistoryDb.HistoryAvailable;
}

bool CreateOrOpenHistoryDb()
{
    if (IsSharedHistory()) {
        // The server is contacted only when the task's opening let it be.
        gHistoryDb.HistoryAvailable = gHistoryDb.ExistsAtOpen && RefreshTaskId(true) > 0;
        gHistoryDb.HistoryOpen = gHistoryDb.Connection.isOpen();
    } else {
        // There is no test for the file here, unlike in OpenOwnHistoryFile, so a missing file is
        // not a reason to stop.
        gHistoryDb.HistoryAvailable =
            gHistoryDb.Database.isOpen() || OpenHistoryFile(gTaskFile.Folder, gTaskFile.Name, true);
        gHistoryDb.HistoryOpen = gHistoryDb.Database.isOpen();
    }
    return gHistoryDb.HistoryAvailable;
}

long GetHistVarIndex(const QString& qtp, int qid, int cid)
{
    if (!IsHistOpen())
        return 0;
    // A variable is one row: (QTP, QID, CID) is unique within its task.
    const QString select = QStringLiteral("SELECT COUNT FROM ") + HistTableName(QStringLiteral("HIST"));
    SqlStatement statement(select + QStringLiteral(" WHERE QTP=? AND QID=? AND CID=?"), {qtp, qid, cid});
    // The shared HIST holds the variables of many tasks, so the same QTP, QID and CID can occur
    // under several TIDs.
    if (IsSharedHistory())
        statement = SqlStatement(select + QStringLiteral(" WHERE TID=? AND QTP=? AND QID=? AND CID=?"),
                                 {RefreshTaskId(false), qtp, qid, cid});
    // An empty answer converts to 0, the value callers read as "no such variable".
    return RetrieveHistoryValue(statement, false).toLong();
}

SqlStatement SqlInsertHistVariable(const QString& qtp, int qid, const QString& qnm, int cid, const QString& cnm)
{
    const QString insert = QStringLiteral("INSERT INTO ") + HistTableName(QStringLiteral("HIST"));
    if (!IsSharedHistory())
        return SqlStatement(insert + QStringLiteral(" (QTP,QID,QNM,CID,CNM) VALUES(?,?,?,?,?)"),
                            {qtp, qid, TextOrEmpty(qnm), cid, TextOrEmpty(cnm)});
    // Building this statement already registers a missing task, even if the statement is never
    // run: the row needs a TID.
    return SqlStatement(insert + QStringLiteral(" (QTP,QID,QNM,CID,CNM,TID) VALUES(?,?,?,?,?,?)"),
                        {qtp, qid, TextOrEmpty(qnm), cid, TextOrEmpty(cnm), RefreshTaskId(true)});
}

}  // namespace voran
