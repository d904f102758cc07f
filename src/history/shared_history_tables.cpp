#include "history/shared_history_tables.h"

#include "core/db/db.h"
#include "history/history_dialect.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringList>

namespace voran {

namespace {

// The shared tables with the columns the program reads and writes: the
// task's own history tables of the same name, the variables with their task.
const struct {
    const char* shared;
    const char* own;  // nullptr: the table of tasks, which a task's own file lacks
} kSharedTables[] = {{"VORANHIST1", nullptr}, {"VORANHIST", "HIST"},   {"VORANHIST2", "HIST2"},
                     {"VORANHIST3", "HIST3"}, {"VORANHIST4", "HIST4"}, {"VORANHIST5", "HIST5"}};

QStringList ColumnsOf(const char* own)
{
    if (!own)
        return {"COUNT", "TASKNM", "TASKDSC", "TASKPRFX", "USR", "DTM", "BDT"};
    QStringList columns;
    for (const ColumnDef& c : FindTableDef(QString::fromLatin1(own))->columns)
        columns.append(QString::fromLatin1(c.name));
    if (QLatin1String(own) == QLatin1String("HIST"))
        columns.append(QStringLiteral("TID"));
    return columns;
}

// The table's name as the server lists it (servers fold unquoted names to
// their own letter case); empty when it is not there.
QString ListedName(const QStringList& tables, const QString& name)
{
    for (const QString& t : tables) {
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    }
    return QString();
}

// True when the table has all the history's columns. The server's catalogue
// is asked, which needs no right on the table itself.
bool HasHistoryColumns(const Db& server, const QString& table, const QStringList& columns)
{
    const QSqlRecord record = server.connection().record(table);
    for (const QString& c : columns) {
        bool found = false;
        for (int i = 0; i < record.count() && !found; ++i)
            found = record.fieldName(i).compare(c, Qt::CaseInsensitive) == 0;
        if (!found)
            return false;
    }
    return true;
}

// The names of the shared tables that the database holds: all of them with
// the history's columns (`complete`), or the ones found.
QStringList FoundTables(const Db& server, bool& complete)
{
    const QStringList tables = server.connection().tables(QSql::AllTables);
    QStringList found;
    complete = true;
    for (const auto& t : kSharedTables) {
        const QString name = QString::fromLatin1(t.shared);
        const QString listed = ListedName(tables, name);
        if (!listed.isEmpty()) {
            found.append(name);
            complete = complete && HasHistoryColumns(server, listed, ColumnsOf(t.own));
        } else {
            complete = false;
        }
    }
    return found;
}

}  // namespace

SharedTables PrepareSharedHistoryTables(const Db& server, QString& why)
{
    why.clear();
    bool complete = false;
    QStringList found = FoundTables(server, complete);
    if (complete)
        return SharedTables::Ready;
    if (!found.isEmpty()) {
        why = found.join(QStringLiteral(", "));
        return SharedTables::Refused;
    }
    QSqlDatabase connection = server.connection();
    const bool created = connection.transaction() && CreateSharedHistoryTables(server, why) && connection.commit();
    if (created)
        return SharedTables::Created;
    if (why.isEmpty())
        why = connection.lastError().text();
    connection.rollback();
    // Another program may have created them at the same moment.
    found = FoundTables(server, complete);
    return complete ? SharedTables::Ready : SharedTables::Failed;
}

}  // namespace voran
