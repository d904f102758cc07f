/*
 * Writes and reads single value rows of the task's history. Saving first resolves the variable's
 * index, adding the variable if needed, and then writes the row under that index, the period start
 * and the period length. The queries turn the end of a period into its start, build a statement
 * for the variable or the tag and let one retrieval routine fill type, value and unit.
 * GetHistStatus is built on the variable query.
 */
#include "history/history_values.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "history/history_access.h"
#include "history/history_dates.h"
#include "history/history_db.h"
#include "history/history_queries.h"
#include "history/history_variables.h"

namespace voran {

namespace {

// A number for the value row, NULL for nothing.
QVariant StoredNumber(const QVariant& value, bool missingIsNull)
{
    bool ok = false;
    const double x = value.toDouble(&ok);
    // Text that is no number also becomes NULL. The missing-value marker does so only on request:
    // SaveHistValue asks for it for the measured value, while the other two numbers keep whatever
    // they hold.
    if (value.isNull() || !ok || (missingIsNull && IsMissingValue(x)))
        return QVariant(QMetaType(QMetaType::Double));
    return x;
}

}  // namespace

bool SaveHistValue(double periodStart, const HistValueRow& row)
{
    // 0 means either an unknown variable or a history that cannot be opened, so the open test
    // below decides whether adding the variable makes sense.
    long index = GetHistVarIndex(row.Kind, row.Item, row.SubItem);
    if (index <= 0 && IsHistOpen()) {
        // A second instance may have added it meanwhile: look again either way.
        ExecuteHistoryDML(SqlInsertHistVariable(row.Kind, row.Item, row.ItemName, row.SubItem, row.SubItemName), false);
        index = GetHistVarIndex(row.Kind, row.Item, row.SubItem);
    }
    bool stored = false;
    if (index > 0) {
        const QVariant dtm = HistDateValue(periodStart);
        const QVariant measured = StoredNumber(row.Measured, true);
        const QVariant reconciled = StoredNumber(row.Reconciled, false);
        const QVariant error = StoredNumber(row.Error, false);
        stored = ExecuteHistoryDML(
            SqlStatement(QStringLiteral("INSERT INTO ") + HistTableName(QStringLiteral("HIST2")) +
                             QStringLiteral(" (IDX,DTM,CD,QUT,MTP,MTAG,MVAL,RVAL,MERR) VALUES(?,?,?,?,?,?,?,?,?)"),
                         {qlonglong(index), dtm, gTask.BalancingPeriod, row.Unit, row.Type, row.Tag, measured,
                          reconciled, error}),
            false);
        // The insert is tried first, and its failure is the sign that the period may already hold
        // a row. The update then finds that row by DTM, CD and IDX and sets the other columns; its
        // values are bound in the order of its own placeholders, not in that of the insert.
        if (!stored)
            stored = ExecuteHistoryDML(
                SqlStatement(QStringLiteral("UPDATE ") + HistTableName(QStringLiteral("HIST2")) +
                                 QStringLiteral(" SET QUT=?,MTP=?,MTAG=?,MVAL=?,RVAL=?,MERR=? WHERE DTM=? AND CD=? AND IDX=?"),
                             {row.Unit, row.Type, row.Tag, measured, reconciled, error, dtm, gTask.BalancingPeriod,
                              qlonglong(index)}),
                false);
    }
    // Also reached when the variable got no index and no write was tried.
    if (!stored)
        AppendToLog(QString(), GetText(9611) + QStringLiteral(": DTM=") + FormatDateTimeText(periodStart) +
                                   QStringLiteral(",QTP=") + row.Kind + QStringLiteral(",QID=") +
                                   QString::number(row.Item) + QStringLiteral(",CID=") + QString::number(row.SubItem));
    return stored;
}

bool QueryHistoryVariableValue(Kind kind, int item, int subItem, const QString& time, bool last,
                               const QString& column, HistValue& found)
{
    // Cleared before any test, so a call that fails early leaves no values of an earlier query
    // behind.
    found = HistValue {};
    // The column is a name in the statement: only the two value columns.
    if (column != QLatin1String("MVAL") && column != QLatin1String("RVAL"))
        return false;
    bool ok = false;
    const double start = HistPeriodStart(time, ok);
    if (!ok || !IsHistOpen())
        return false;
    bool any = false;
    RetrieveHistory3StrValues(SqlVariableValueAt(kind, item, subItem, start, last, column), false, found.Type,
                              found.Value, found.Unit, any);
    return any;
}

bool QueryHistoryTagValue(const QString& tag, const QString& time, bool last, const QString& column,
                          HistValue& found)
{
    found = HistValue {};
    if (column != QLatin1String("MVAL") && column != QLatin1String("RVAL"))
        return false;
    bool ok = false;
    const double start = HistPeriodStart(time, ok);
    if (!ok || tag.trimmed().isEmpty() || !IsHistOpen())
        return false;
    // Unlike the variable query, which passes `last` on, the tag query has a separate statement
    // for each case.
    const SqlStatement statement =
        last ? SqlTagValueBefore(tag, start, column) : SqlTagValueAt(tag, start, column);
    bool any = false;
    RetrieveHistory3StrValues(statement, false, found.Type, found.Value, found.Unit, any);
    return any;
}

double GetHistStatus(const QString& periodStart)
{
    HistValue stored;
    double qmin = 0;
    // The query expects the end of a period, so the start is moved one interval on and the query
    // moves it back: with 60-minute periods 10:00 becomes 11:00 and the row starting at 10:00 is
    // read. Item 1 is the result code of QMIN.
    if (!QueryHistoryVariableValue(Kind::QMIN, 1, 0, FormatNextIntervalTime(periodStart.left(16)), false,
                                   QStringLiteral("RVAL"), stored) ||
        !TryParseNumber(stored.Value, qmin))
        return -1;
    return qmin;
}

}  // namespace voran
