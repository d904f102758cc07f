#include "history/history_tasks.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "sources/sources.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace voran {

namespace {

// A folder as the table of tasks holds it: absolute, without a trailing
// separator.
QString StoredFolder(const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return QString();
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// An entry made by an earlier version: no folder, or one that is no absolute
// path of this system (a Windows folder "D:\PLANT\TASK", a relative one).
bool FolderOfEarlierVersion(const QString& stored)
{
    return !stored.trimmed().startsWith(u'/');
}

// True when the entry's folder is the task's: the same path, or two paths of
// one existing folder (a link).
bool SameFolder(const QString& stored, const QString& folder)
{
    const QString a = QDir::cleanPath(stored.trimmed());
    const QString b = StoredFolder(folder);
    if (a == b)
        return true;
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

struct HistTaskEntry {
    int id = 0;      // 0: the name is not registered
    QString folder;  // BDT as stored
};

// The entry of a registered task. The list of tasks is read and the names
// compared by their folded keys, so that a name is found whatever the letter
// case and the server's collation; the oldest entry wins.
HistTaskEntry FindHistTask(const QString& task)
{
    const ColumnTable rows = RetrieveHistoryColumnValues(
        SqlStatement(QStringLiteral("SELECT COUNT,TASKNM,BDT FROM ") + HistTableName(QStringLiteral("HIST1")) +
                     QStringLiteral(" ORDER BY COUNT")),
        false);
    if (rows.size() < 3)
        return {};
    const QString key = FoldedKey(task.trimmed());
    for (int i = 0; i < rows[1].size(); ++i) {
        if (FoldedKey(rows[1][i]) == key)
            return {rows[0][i].toInt(), rows[2].value(i)};
    }
    return {};
}

bool RegisterHistTask(const QString& task, const QString& folder, const QString& title, const QString& prefix)
{
    const QString user = gUser.Id.isEmpty() ? QStringLiteral("Anonymous") : gUser.Id;
    return ExecuteHistoryDML(
        SqlStatement(QStringLiteral("INSERT INTO ") + HistTableName(QStringLiteral("HIST1")) +
                         QStringLiteral(" (TASKNM,TASKDSC,TASKPRFX,USR,DTM,BDT) VALUES(?,?,?,?,?,?)"),
                     {task.trimmed(), TextOrEmpty(title), TextOrEmpty(prefix), user, QDateTime::currentDateTime(),
                      TextOrEmpty(StoredFolder(folder))}),
        false);
}

// An entry of an earlier version becomes the entry of the task's folder, so
// that a task of the same name in another folder is told apart from now on.
void ClaimHistTask(const HistTaskEntry& entry, const QString& task, const QString& folder)
{
    const QString stored = StoredFolder(folder);
    if (stored.isEmpty() ||
        !ExecuteHistoryDML(SqlStatement(QStringLiteral("UPDATE ") + HistTableName(QStringLiteral("HIST1")) +
                                            QStringLiteral(" SET BDT=? WHERE COUNT=?"),
                                        {stored, entry.id}),
                           false))
        return;
    AppendReportToRunLogOnce(GetText(9485).arg(task.trimmed(), stored));
}

// The id of the task of `folder` named `task`: the entry's id when it is this
// task's; 0 with the refusal in the run log when the name belongs to a task
// of another folder.
int OwnEntryId(const HistTaskEntry& entry, const QString& task, const QString& folder, bool claim)
{
    if (entry.id == 0)
        return 0;
    if (FolderOfEarlierVersion(entry.folder)) {
        if (claim)
            ClaimHistTask(entry, task, folder);
        return entry.id;
    }
    if (SameFolder(entry.folder, folder))
        return entry.id;
    AppendReportToRunLogOnce(GetText(9483).arg(task.trimmed(), entry.folder.trimmed(), StoredFolder(folder)));
    return 0;
}

bool IsCurrentTask(const QString& task)
{
    return task.compare(gTaskFile.Name, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool ConnectSqlHistory(const QString&, const QString& sourceId, QString& message)
{
    message.clear();
    if (sourceId.isEmpty())
        return false;
    // The login is the registered source's; a server connected before under
    // this ID is reached again with the login it was connected with.
    ServerLogin login;
    if (!GetSourceServerLogin(sourceId, login)) {
        if (gHistoryDb.Server.Id.isEmpty() || gHistoryDb.Server.Id.compare(sourceId, Qt::CaseInsensitive) != 0) {
            // A source that is not registered (as a server) cannot be connected.
            message = dbReport().text(881) + QLatin1Char(' ') + sourceId + QStringLiteral(" ! ");
            return false;
        }
        login = gHistoryDb.Server.Login;
    }
    return ConnectHistoryServer(sourceId, login, message);
}

int GetHistTaskId(const QString& task, const QString& title, const QString& prefix, bool registerTask)
{
    if (IsCurrentTask(task) && gHistoryDb.TaskId != 0)
        return gHistoryDb.TaskId;
    return GetHistTaskIdIn(gTaskFile.Folder, task, title, prefix, registerTask);
}

int GetHistTaskIdIn(const QString& folder, const QString& task, const QString& title, const QString& prefix,
                    bool registerTask)
{
    if (!IsSharedHistory() || task.trimmed().isEmpty())
        return 0;
    if (!gHistoryDb.Connection.isOpen()) {
        QString message;  // the connection writes its own reports
        if (!ConnectSqlHistory(QStringLiteral("SQL"), gTaskData.HistoryDtb, message))
            return 0;
    }
    HistTaskEntry entry = FindHistTask(task);
    if (entry.id == 0 && registerTask) {
        // Another program may register the name at the same moment: the
        // name is unique, so its insert or ours fails, and both find the one
        // entry.
        RegisterHistTask(task, folder, title, prefix);
        entry = FindHistTask(task);
    }
    return OwnEntryId(entry, task, folder, registerTask);
}

void RemoveTaskHistory(const QString& task, bool deleteAll)
{
    if (task.isEmpty())
        return;
    const int before = gHistoryDb.TaskId;
    gHistoryDb.TaskId = 0;
    const int id = GetHistTaskId(task, QString(), QString(), false);
    // The id of the current task stays known unless that task's entry goes.
    auto restore = [&](bool entryRemoved) {
        gHistoryDb.TaskId = entryRemoved && before == id ? 0 : before;
    };
    if (id == 0) {
        restore(false);
        return;
    }
    const QString hist = HistTableName(QStringLiteral("HIST"));
    const QString ofTask = QStringLiteral(" WHERE IDX IN (SELECT COUNT FROM ") + hist + QStringLiteral(" H WHERE H.TID=?)");
    const int logRows = RetrieveHistoryValue(
        SqlStatement(QStringLiteral("SELECT count(*) FROM ") + HistTableName(QStringLiteral("HIST5")) + ofTask, {id}),
        true).toInt();
    const bool deleteLog = deleteAll || logRows == 0;
    QStringList tables = {QStringLiteral("HIST4"), QStringLiteral("HIST3"), QStringLiteral("HIST2")};
    if (deleteLog)
        tables.prepend(QStringLiteral("HIST5"));
    for (const QString& table : tables)
        ExecuteHistoryDML(SqlStatement(QStringLiteral("DELETE FROM ") + HistTableName(table) + ofTask, {id}), true);
    if (deleteLog) {
        ExecuteHistoryDML(SqlStatement(QStringLiteral("DELETE FROM ") + hist + QStringLiteral(" WHERE TID=?"), {id}), true);
        // The entry that was found, whatever the letter case of its name.
        ExecuteHistoryDML(SqlStatement(QStringLiteral("DELETE FROM ") + HistTableName(QStringLiteral("HIST1")) +
                                           QStringLiteral(" WHERE COUNT=?"),
                                       {id}),
                          true);
        restore(true);
        return;
    }
    restore(false);
    ShowInfo(QStringLiteral("History of error management left for further use."), GetFormCaption(false, true));
}

}  // namespace voran
