/*
 * Builds the SELECT statements that read a task's history, runs them and takes single columns out
 * of the result. A statement from either builder function goes to OpenHistRecordset, and
 * RecordsetColumnToArray then splits the records it returns.
 */
#include "history/history_selects.h"

#include "core/db/db.h"
#include "history/history_access.h"

namespace voran {

namespace {

// A table name of the history as HistTableName gives it; any other text
// refuses the statement.
SqlBuilder& FromTable(SqlBuilder& builder, const QString& table)
{
    if (IsPlainIdentifier(table))
        return builder.sql(QStringLiteral(" FROM ") + table);
    return builder.name(table);
}

}  // namespace

SqlStatement SqlSelectHistVariables(int taskId, const QString& columns)
{
    SqlBuilder builder;
    builder.sql(QStringLiteral("SELECT ")).columns(columns);
    FromTable(builder, HistTableName(QStringLiteral("HIST")));
    if (IsSharedHistory())
        builder.sql(QStringLiteral(" WHERE TID=")).value(taskId);
    return builder.sql(QStringLiteral(" ORDER BY COUNT")).build();
}

// Rows are matched to the task through IDX, which must equal a COUNT in HIST. Unlike the selection
// of variables, the TID test is always added, and no order is set, so callers can't rely on one.
SqlStatement SqlSelectTaskRows(int taskId, const QString& table, const QString& columns)
{
    SqlBuilder builder;
    builder.sql(QStringLiteral("SELECT ")).columns(columns);
    FromTable(builder, table);
    return builder
        .sql(QStringLiteral(" WHERE IDX IN (SELECT COUNT FROM ") + HistTableName(QStringLiteral("HIST")) +
             QStringLiteral(" H WHERE H.TID="))
        .value(taskId)
        .sql(QStringLiteral(")"))
        .build();
}

Recordset OpenHistRecordset(const SqlStatement& statement, int& count)
{
    Recordset records = OpenRecordset(HistoryHandle(), statement);
    count = records.recordCount();
    return records;
}

QVariantList RecordsetColumnToArray(const Recordset& records, const QString& field)
{
    QVariantList values;
    const int column = int(records.fields.indexOf(field.trimmed()));
    // Stays -1 unless the exact name is found, and only then does the loop search: "dtm" finds
    // "DTM".
    int at = column;
    // Servers may give the field's name in their own letter case.
    for (int f = 0; at < 0 && f < records.fieldCount(); ++f) {
        if (records.fields[f].compare(field.trimmed(), Qt::CaseInsensitive) == 0)
            at = f;
    }
    if (at < 0)
        return values;
    values.reserve(records.recordCount());
    // A row too short for the column gives an invalid QVariant, so entry i still belongs to record
    // i.
    for (const QVariantList& row : records.rows)
        values.append(row.value(at));
    return values;
}

}  // namespace voran
