#include "history/history_access.h"

#include "core/config/task_config.h"
#include "core/db/db_files.h"
#include "core/db/db_report.h"
#include "history/history_db.h"

#include <QFileInfo>
#include <QSqlDatabase>

namespace voran {

namespace {

const char* const kHistoryTables[] = {"HIST", "HIST2", "HIST3", "HIST4", "HIST5"};

}  // namespace

bool IsSharedHistory()
{
    return !gTaskData.HistoryDtb.isEmpty();
}

const Db& HistoryHandle()
{
    return IsSharedHistory() ? gHistoryDb.Connection : gHistoryDb.Database;
}

QString HistTableName(const QString& name)
{
    return IsSharedHistory() ? QStringLiteral("VORAN") + name : name;
}

bool ExecuteHistoryDML(const SqlStatement& statement, bool report)
{
    return ExecuteDML(HistoryHandle(), statement, report);
}

QString RetrieveHistoryValue(const SqlStatement& statement, bool report, bool* found)
{
    return RetrieveStrValue(HistoryHandle(), statement, report, found);
}

ColumnTable RetrieveHistoryColumnValues(const SqlStatement& statement, bool report, bool* found)
{
    return RetrieveColValues_JET(HistoryHandle(), statement, report, found);
}

void RetrieveHistory3StrValues(const SqlStatement& statement, bool report, QString& first, QString& second,
                               QString& third, bool& found)
{
    Retrieve3StrValues(HistoryHandle(), statement, report, first, second, third, found);
}

bool OpenHistoryFile(const QString& folder, const QString& task, bool create)
{
    const QString path = HistoryDbFile(folder, task);
    if (!create && !QFileInfo(path).isFile())
        return false;
    CloseObject(gHistoryDb.Database);
    gHistoryDb.Path.clear();
    Db handle;
    if (create) {
        for (const char* table : kHistoryTables) {
            if (!OpenOrCreateDatabase(path, QString::fromLatin1(table), handle, false)) {
                CloseObject(handle);
                return false;
            }
        }
    } else {
        DbError error;
        handle = Db::openFile(path, false, &error);
        if (!handle.isOpen()) {
            dbReport().lastError = error;
            dbReport().reportError(QStringLiteral("OpenHistoryFile"), path);
            return false;
        }
    }
    gHistoryDb.Database = handle;
    gHistoryDb.Path = path;
    return true;
}

bool ConnectHistoryServer(const QString& sourceId, const ServerLogin& login, QString& message)
{
    message.clear();
    CloseObject(gHistoryDb.Connection);
    DbError error;
    Db server = Db::openServer(login, &error);
    if (!server.isOpen()) {
        message = dbReport().text(881) + QLatin1Char(' ') + sourceId + QStringLiteral(" ! ");
        return false;
    }
    bool found = false;
    for (const QString& table : server.connection().tables())
        found = found || table.compare(QLatin1String("VORANHIST"), Qt::CaseInsensitive) == 0;
    if (!found) {
        message = dbReport().text(979) + QLatin1Char(' ') + sourceId + QStringLiteral(": \r\n") + dbReport().text(1428) +
                  QStringLiteral("VORANHIST' !");
        CloseObject(server);
        return false;
    }
    gHistoryDb.Connection = server;
    gHistoryDb.Server = {sourceId, login};
    return true;
}

}  // namespace voran
