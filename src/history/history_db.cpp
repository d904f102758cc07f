#include "history/history_db.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/platform/platform.h"
#include "history/hist_date_lists.h"
#include "history/history_access.h"
#include "history/history_period_writer.h"
#include "history/history_tasks.h"
#include "history/history_variables.h"
#include "history/old_history_files.h"
#include "history/result_sheet.h"

#include <QFile>

namespace voran {

HistoryDbState gHistoryDb;

QString HistoryDbFile(const QString& folder, const QString& task)
{
    return paths::resolve(paths::join(folder, paths::databaseFile(task + QStringLiteral(".MDB"))));
}

bool RemoveHistoryFiles(const QString& folder, const QString& task)
{
    const QString file = HistoryDbFile(folder, task);
    bool gone = true;
    for (const char* suffix : {"-wal", "-shm", "-journal", ""}) {
        const QString path = file + QString::fromLatin1(suffix);
        if (QFile::exists(path) && !QFile::remove(path))
            gone = false;
    }
    return gone;
}

void CloseHistoryDb(bool reset)
{
    // The result sheet being built from the history is emptied with it.
    if (reset) {
        gResultSheet = ResultSheet {};
        ResetHistDateList();
    }
    // The available flag stays: the menus read it as "the history exists".
    gHistoryDb.HistoryOpen = false;
    DropKeptHistoryWriter();
    const QString file = gHistoryDb.Database.isOpen() ? gHistoryDb.Path : QString();
    CloseObject(gHistoryDb.Database);
    // Damage that the engine met while the file was open is dealt with now,
    // not at some later opening: a batch run may end before there is one.
    if (!file.isEmpty() && DamageReported(file))
        IsSoundOrRecovered(file);
    // The server connection stays open for the next use unless the history
    // is reset.
    KeepHistoryServerConnection();
    if (reset)
        CloseKeptHistoryServerConnection();
    gHistoryDb.Path.clear();
    gHistoryDb.TaskId = 0;
}

QString GetHistoryDbName()
{
    if (!gTaskData.HistoryDtb.isEmpty())
        return gTaskData.HistoryDtb + QStringLiteral(" (SQL Server)");
    return paths::databaseFile(gTaskFile.Name + QStringLiteral(".MDB"));
}

bool HistoryDbExists(QString& task)
{
    if (task.isEmpty())
        task = gTaskFile.Name;
    // A shared history is asked only when the task's opening let it be; the
    // task counts as present there, and its id is kept for the current task.
    if (IsSharedHistory()) {
        if (!gHistoryDb.ExistsAtOpen)
            return false;
        const int id = GetHistTaskId(task, QString(), QString(), false);
        if (task.compare(gTaskFile.Name, Qt::CaseInsensitive) == 0)
            gHistoryDb.TaskId = id;
        return true;
    }
    return HistoryFileExists(gTaskFile.Folder, task);
}

bool HistoryDbExists()
{
    QString task;
    return HistoryDbExists(task);
}

bool IsHistoryNotEmpty()
{
    if (!IsHistOpen())
        return false;
    return !LastStoredHistoryPeriod().trimmed().isEmpty();
}

}  // namespace voran
