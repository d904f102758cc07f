#include "sources/query_execution.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "sources/catalogue_queries.h"
#include "sources/database_connection.h"
#include "sources/source_kinds.h"
#include "sources/source_tables.h"

namespace voran {

namespace {

const DbError kNoConnection{dberr::kObjectNotSet, QStringLiteral("Object variable or With block variable not set")};

void logFailure(const QString& procedure, const SqlStatement& statement, const DbError& error)
{
    WriteDebugLog({procedure, QStringLiteral("SQL \"") + statement.text + QLatin1Char('"'),
                   QStringLiteral("Error \"") + error.description + QLatin1Char('"')});
}

// The report of a failed statement under `procedure`, with the server's own
// number and text (kept by the connection) when there is a connection.
void reportFailure(DatabaseConnection* c, const QString& procedure, const SqlStatement& statement,
                   const DbError& error)
{
    ReportServerError(c, procedure, DbFailureExtra(statement), ErrorInfo{error.number, error.description});
}

// The first row of the statement on the connection (at most one is fetched).
Recordset firstRow(DatabaseConnection* c, const SqlStatement& statement)
{
    if (!c) {
        Recordset none;
        none.error = kNoConnection;
        return none;
    }
    return c->open(statement, 1);
}

bool hasSizeStatement(int kind)
{
    return kind == source_kind::kOracle || kind == source_kind::kSqlServer || kind == source_kind::kAccess ||
           kind == source_kind::kDbf;
}

}  // namespace

void ReadScalar(SourceConnection* object, const SqlStatement& statement, QString& text, int field)
{
    text.clear();
    BusyPointer busy;
    const Recordset rs = firstRow(AsDatabase(object), statement);
    if (!rs.valid) {
        logFailure(QStringLiteral("ReadScalar: "), statement, rs.error);
        return;
    }
    if (rs.atBofAndEof())
        return;
    if (field < 0 || field >= rs.fieldCount()) {
        logFailure(QStringLiteral("ReadScalar: "), statement,
                   DbError{dberr::kItemNotFound, QStringLiteral("Item not found in this collection.")});
        return;
    }
    const QVariant& value = rs.rows[0].at(field);
    if (!value.isNull())
        text = ValueText(value).trimmed();
}

QString RetrieveStrValue_ORA(SourceConnection* connection, const SqlStatement& statement, bool showErrors, bool& found)
{
    found = false;
    BusyPointer busy;
    DatabaseConnection* c = AsDatabase(connection);
    const Recordset rs = firstRow(c, statement);
    if (!rs.valid) {
        if (showErrors)
            reportFailure(c, QStringLiteral("RetrieveStrValue_ORA"), statement, rs.error);
        logFailure(QStringLiteral("RetrieveStrValue_ORA:"), statement, rs.error);
        return QString();
    }
    // A null is no value, as no row is none.
    if (rs.atBofAndEof() || rs.fieldCount() == 0 || rs.rows[0].at(0).isNull())
        return QString();
    found = true;
    return ValueText(rs.rows[0].at(0)).trimmed();
}

QStringList RetrieveRowValues_ORA(SourceConnection* connection, const SqlStatement& statement, bool showErrors,
                                  bool& ok)
{
    ok = false;
    BusyPointer busy;
    DatabaseConnection* c = AsDatabase(connection);
    const Recordset rs = firstRow(c, statement);
    if (!rs.valid) {
        if (showErrors)
            reportFailure(c, QStringLiteral("RetrieveRowValues_ORA"), statement, rs.error);
        return QStringList();
    }
    const QStringList row = ReadRecordsetRow(rs, 0);
    ok = !row.isEmpty();
    return row;
}

bool Execute_Ora(SourceConnection* connection, const SqlStatement& statement, bool showErrors)
{
    BusyPointer busy;
    DatabaseConnection* c = AsDatabase(connection);
    const ExecResult result = c ? c->run(statement) : ExecResult{kNoConnection, 0};
    if (!result.error.failed())
        return true;
    if (showErrors)
        reportFailure(c, QStringLiteral("Execute_Ora"), statement, result.error);
    return false;
}

bool Execute_INServer(SourceConnection* database, const SqlStatement& statement, bool showErrors)
{
    BusyPointer busy;
    DatabaseConnection* c = AsDatabase(database);
    const ExecResult result = c ? c->run(statement) : ExecResult{kNoConnection, 0};
    if (!result.error.failed())
        return true;
    if (showErrors) {
        messages().setBusy(false);
        ReportError(QStringLiteral("Execute_INServer"), DbFailureExtra(statement),
                    ErrorInfo{result.error.number, result.error.description});
    }
    return false;
}

void GetRecordsetFieldNames(const Recordset& rs, RowTable& names)
{
    names = RowTable{QStringList{QString()}};
    if (rs.fieldCount() == 0)
        return;
    names.clear();
    for (const QString& name : rs.fields)
        names.append(QStringList{name.trimmed().toUpper()});
}

int QueryTargetColumnSize(int source, int target, const QString& table, const QString& column)
{
    if (target < 1 || target > gTargets.Count)
        return 0;
    const int kind = gTargets[target].Kind;
    if (!hasSizeStatement(kind)) {
        if (kind >= source_kind::kExcel && kind <= source_kind::kOvation)
            Beep();
        return 0;
    }
    if (source < 1 || source > gSources.Count)
        return 0;
    DatabaseConnection* c = AsDatabase(gSources[source].Connection.get());
    if (!c)
        return 0;
    const SourceQuery query = SqlProbeTargetColumn(kind, gSources[source].SRV.trimmed(), table, column.trimmed());
    if (query.isRefused()) {
        WriteDebugLog({QStringLiteral("QueryTargetColumnSize:"), query.refusal});
        return 0;
    }
    BusyPointer busy;
    QList<OdbcColumn> columns;
    const Recordset rs = c->open(query.statement(), 1, &columns);
    if (!rs.valid || columns.isEmpty())
        return 0;
    if (!columns[0].text)
        return kNotTextColumn;
    return columns[0].size;
}

QString FitToTargetColumn(int source, int target, const QString& table, const QString& column, double value,
                          bool* fits)
{
    if (fits)
        *fits = true;
    const QString text = CStrNumber(value).trimmed();
    if (target < 1 || target > gTargets.Count)
        return text;
    ExportTargetRow& t = gTargets[target];
    if (t.ColumnSize == 0)
        t.ColumnSize = QueryTargetColumnSize(source, target, table, column);
    const int size = t.ColumnSize;
    if (size <= 0 || text.size() <= size)
        return text;
    for (int digits = size; digits >= 1; --digits) {
        const QString shorter = FormatSignificant(value, digits).trimmed();
        if (!shorter.isEmpty() && shorter.size() <= size)
            return shorter;
    }
    if (fits)
        *fits = false;
    WriteDebugLog({QStringLiteral("FitToTargetColumn:"),
                   QStringLiteral("The value %1 does not fit into the %2 characters of column %3 of table %4 (target %5).")
                       .arg(text)
                       .arg(size)
                       .arg(column.trimmed(), table.trimmed(), t.ID)});
    return QString();
}

}  // namespace voran
