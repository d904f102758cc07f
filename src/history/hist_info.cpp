/*
 * Stores and reads one information record per period and history variable in the HIST4 table. A
 * record is a list of texts: element 0 the type, 1 to 9 numbers, 10 to 14 free texts.
 * SaveImbalanceInfo and LoadImbalanceInfo turn the end of a balance into the period start, make
 * sure that the history is open, call SaveHistInfo2 or LoadHistInfo2 for a node's imbalance and
 * close the history again. The two inner functions do not open or close it themselves, so a direct
 * caller has to.
 */
#include "history/hist_info.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "history/history_access.h"
#include "history/history_dates.h"
#include "history/history_db.h"
#include "history/history_selects.h"
#include "history/history_tasks.h"
#include "history/history_variables.h"

namespace voran {

namespace {

// The order of these sixteen columns is shared by InfoValues, the SET list of the update and the
// row positions in LoadHistInfo2; a change here has to be made in each of them.
const QString kInfoColumns = QStringLiteral("TP,QUT,VAL1,VAL2,VAL3,VAL4,VAL5,VAL6,VAL7,VAL8,VAL9,TXT1,TXT2,TXT3,TXT4,TXT5");

// The stored values of a record: the type as an integer, numbers read with
// either decimal separator, texts as they are; empty elements, numbers that
// are no numbers and the text NULL are no value.
QVariantList InfoValues(const QStringList& record)
{
    QVariantList values;
    bool isInt = false;
    const int type = record.value(0).trimmed().toInt(&isInt);
    values.append(isInt ? QVariant(type) : QVariant());
    // QUT has no element in the record and is written as null. It still needs its place, or the
    // values after it would land one column too early.
    values.append(QVariant());  // QUT
    // Elements beyond the end of a short record read as empty texts and so become null.
    for (int i = 1; i <= 9; ++i)
        values.append(NumberOrNull(record.value(i)));
    for (int i = 10; i <= 14; ++i) {
        const QString text = record.value(i);
        const bool none = text.isEmpty() || text.trimmed().compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
        values.append(none ? QVariant() : QVariant(text));
    }
    return values;
}

SqlStatement SqlInsertHistInfo(qlonglong idx, double dtm, const QStringList& record)
{
    // The three key values come first here, matching IDX, DTM, CD at the head of the column list.
    QVariantList values = {idx, HistDateValue(dtm), gTask.BalancingPeriod};
    values.append(InfoValues(record));
    return SqlStatement(QStringLiteral("INSERT INTO ") + HistTableName(QStringLiteral("HIST4")) +
                            QStringLiteral(" (IDX,DTM,CD,") + kInfoColumns +
                            QStringLiteral(") VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                        values);
}

SqlStatement SqlUpdateHistInfo(qlonglong idx, double dtm, const QStringList& record)
{
    QVariantList values = InfoValues(record);
    // Parameters are bound by position: the sixteen SET values first, then the keys in the order
    // of the WHERE clause, which differs from that of the insert.
    values.append({HistDateValue(dtm), gTask.BalancingPeriod, idx});
    return SqlStatement(QStringLiteral("UPDATE ") + HistTableName(QStringLiteral("HIST4")) +
                            QStringLiteral(" SET TP=?,QUT=?,VAL1=?,VAL2=?,VAL3=?,VAL4=?,VAL5=?,VAL6=?,VAL7=?,VAL8=?,"
                                           "VAL9=?,TXT1=?,TXT2=?,TXT3=?,TXT4=?,TXT5=? WHERE DTM=? AND CD=? AND IDX=?"),
                        values);
}

bool NodeHasMaterialStream(int node)
{
    int stream = 0;
    FirstNonHeatStreamOfNode(node, stream);
    return stream > 0;
}

}  // namespace

QStringList EmptyHistInfo()
{
    return QStringList(kHistInfoSize);
}

bool SaveHistInfo2(double dtm, Kind kind, int item, const QString& itemName, int subItem,
                   const QString& subItemName, const QStringList& record)
{
    // The item is taken as a node number whatever the kind is; a node with heat streams only, or
    // with none, gets no record.
    if (!NodeHasMaterialStream(item))
        return false;
    const QString& code = KindCode(kind);
    long idx = GetHistVarIndex(code, item, subItem);
    if (idx <= 0) {
        ExecuteHistoryDML(SqlInsertHistVariable(code, item, itemName, subItem, subItemName), false);
        // The index is read again after the variable has been added; if it is still not positive,
        // both statements are skipped and the failure is logged.
        idx = GetHistVarIndex(code, item, subItem);
    }
    // The period's record is replaced when it is there already.
    ExecResult result;
    if (idx > 0) {
        // The insert is tried first, and its error is not reported, since a record that is already
        // there is an expected cause. The update then overwrites result, so an error reported
        // below is the update's.
        result = RunStatement(HistoryHandle(), SqlInsertHistInfo(idx, dtm, record));
        if (!result.error.failed() && result.rowsAffected > 0)
            return true;
        result = RunStatement(HistoryHandle(), SqlUpdateHistInfo(idx, dtm, record));
        if (!result.error.failed() && result.rowsAffected > 0)
            return true;
    }
    // The log line is written for every failure that gets this far, also when a statement ran
    // without an error but changed no row; ReportError follows only on a database error.
    AppendToLog(gRunFiles.RunLog, GetText(273) + QStringLiteral(": DTM=") + FormatDateTimeText(dtm) +
                                      QStringLiteral(",QTP=") + code + QStringLiteral(",QID=") + QString::number(item) +
                                      QStringLiteral(",CID=") + QString::number(subItem) + QStringLiteral(" (") +
                                      HistTableName(QStringLiteral("HIST4")) + QStringLiteral(")"));
    if (result.error.failed())
        ReportError(QStringLiteral("SaveHistInfo2"), QString(), ErrorInfo{result.error.number, result.error.description});
    return false;
}

bool LoadHistInfo2(double dtm, Kind kind, int item, int subItem, QStringList& record)
{
    const QString& code = KindCode(kind);
    // Serves only to leave early for an unknown variable; the query finds the index itself through
    // the join on H.COUNT.
    if (GetHistVarIndex(code, item, subItem) < 1)
        return false;
    QStringList columns;
    for (const QString& c : kInfoColumns.split(u','))
        columns.append(QStringLiteral("H4.") + c);
    QString sql = QStringLiteral("SELECT ") + columns.join(u',') + QStringLiteral(" FROM ") +
                  HistTableName(QStringLiteral("HIST4")) + QStringLiteral(" H4, ") +
                  HistTableName(QStringLiteral("HIST")) +
                  QStringLiteral(" H WHERE H4.CD=? AND H4.DTM<=? AND H4.IDX=H.COUNT AND H.QTP=? AND H.QID=? AND H.CID=?");
    QVariantList values = {gTask.BalancingPeriod, HistDateValue(dtm), code, item, subItem};
    // A shared history needs the task's id as well, since kind and item numbers alone do not tell
    // tasks apart. The condition and its value are both added last, which keeps the parameters in
    // step.
    if (IsSharedHistory()) {
        sql += QStringLiteral(" AND H.TID=?");
        values.append(gHistoryDb.TaskId);
    }
    // The latest record carries forward into the periods after it.
    int count = 0;
    // Newest first, so the first row is the one wanted: with records on days 3 and 7, a period on
    // day 9 reads that of day 7 and one on day 5 that of day 3.
    const Recordset records =
        OpenHistRecordset(SqlStatement(sql + QStringLiteral(" ORDER BY H4.DTM DESC"), values), count);
    if (!records.valid) {
        ReportError(QStringLiteral("LoadHistInfo2"), QString(), ErrorInfo{records.error.number, records.error.description});
        return false;
    }
    if (count == 0)
        return false;
    const QVariantList& row = records.rows.first();
    // The caller's record is replaced only from here on; the returns with false above leave it
    // untouched.
    record = EmptyHistInfo();
    record[0] = ValueText(row.value(0)).trimmed();
    for (int i = 1; i <= 9; ++i) {
        // The row is one place ahead of the record because QUT sits at position 1: VAL1 at row
        // position 2 goes to element 1, and TXT1 at 11 to element 10.
        QString number = ValueText(row.value(i + 1));
        record[i] = NormalizeDecimalPoint(number);
    }
    for (int i = 10; i <= 14; ++i)
        record[i] = ValueText(row.value(i + 1));
    return true;
}

bool SaveImbalanceInfo(const QString& balanceEnd, int node, const QStringList& record)
{
    if (node == 0)
        return false;
    bool ok = false;
    const double dtm = HistPeriodStart(balanceEnd, ok);
    // The tests run from left to right, so the history is not asked for when the date is
    // unreadable or there is no history database.
    const bool open = ok && HistoryDbExists() && IsHistOpen();
    if (!open) {
        Beep();
        return false;
    }
    // The result is held so that the history is closed after a failed save too.
    const bool saved =
        SaveHistInfo2(dtm, Kind::IMB, node, gTask.Nodes.Id.value(node), 0, QString(), record);
    CloseHistoryDb(true);
    return saved;
}

bool LoadImbalanceInfo(const QString& balanceEnd, int node, QStringList& record)
{
    if (node == 0)
        return false;
    bool ok = false;
    const double dtm = HistPeriodStart(balanceEnd, ok);
    // Unlike saving, loading fails without a beep and leaves the record as it was.
    if (!ok || !HistoryDbExists() || !IsHistOpen())
        return false;
    const bool loaded = LoadHistInfo2(dtm, Kind::IMB, node, 0, record);
    CloseHistoryDb(true);
    return loaded;
}

}  // namespace voran
