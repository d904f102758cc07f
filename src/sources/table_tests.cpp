#include "sources/table_tests.h"

#include "core/messages/messages.h"
#include "sources/catalogue_queries.h"
#include "sources/database_connection.h"
#include "sources/source_kinds.h"

#include <climits>

namespace voran {

namespace {

// The first value of the statement's first row as a count; -1 when the
// statement failed, was refused or gave no number.
long long readCount(DatabaseConnection* c, const SourceQuery& query)
{
    if (!c)
        return -1;
    if (query.isRefused()) {
        WriteDebugLog({query.refusal});
        return -1;
    }
    const Recordset rs = c->open(query.statement(), 1);
    if (!rs.valid)
        return -1;
    if (rs.atBofAndEof() || rs.fieldCount() == 0)
        return -1;
    bool ok = false;
    const long long n = rs.rows[0].value(0).toLongLong(&ok);
    return ok ? n : -1;
}

int clamp(long long n)
{
    return n > INT_MAX ? INT_MAX : int(n);
}

}  // namespace

bool TableExists(SourceConnection* object, const QString& table, int& count)
{
    count = -1;
    DatabaseConnection* c = AsDatabase(object);
    if (!c) {
        Beep();
        return false;
    }
    const long long n = readCount(c, SqlCountRows(c->kind(), table));
    if (n < 0)
        return false;
    count = clamp(n);
    return true;
}

bool SqlServerTableExists(SourceConnection* object, const QString&, const QString& table, int& count)
{
    count = -1;
    const long long n = readCount(AsDatabase(object), SqlSqlServerTableExists(table));
    if (n >= 0)
        count = clamp(n);
    return n > 0;
}

bool OracleTableExists(SourceConnection* connection, const QString& owner, const QString& table, int& count)
{
    count = -1;
    DatabaseConnection* c = AsDatabase(connection);
    if (!c || !c->db().isOpen())
        return false;
    const long long n = readCount(c, SqlOracleTableExists(owner, table));
    if (n >= 0)
        count = clamp(n);
    return n > 0;
}

bool MySqlTableExists(SourceConnection* object, const QString& table, QString& foundName)
{
    foundName.clear();
    if (readCount(AsDatabase(object), SqlMySqlTableExists(table)) <= 0)
        return false;
    foundName = table.trimmed();
    return true;
}

bool CountTableRows(SourceConnection* object, const QString& table, int& count)
{
    count = -1;
    DatabaseConnection* c = AsDatabase(object);
    if (!c)
        return false;
    const long long n = readCount(c, SqlCountRows(c->kind(), table));
    if (n < 0)
        return false;
    count = clamp(n);
    return true;
}

}  // namespace voran
