#include "history/history_maintenance.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "history/history_access.h"
#include "history/history_dates.h"
#include "history/history_db.h"
#include "history/history_queries.h"
#include "history/history_selects.h"
#include "history/history_transaction.h"
#include "history/history_variables.h"
#include "history/trend_request.h"

#include <utility>

namespace voran {

namespace {

QString Table(const char* name)
{
    return HistTableName(QString::fromLatin1(name));
}

// A condition on the task's variables in HIST (no alias) with its values.
struct Condition {
    QString text;
    QVariantList values;
};

// The variables of one kind of item: which rows go, and which later ones
// move down by one in `column` (none when empty).
struct ItemVariables {
    Condition removed;
    Condition later;
    QString column;
    int number = 0;  // the removed item's number in `column`
};

const QString kStreamKinds = QStringLiteral("QTP IN ('MF','HF','M','C')");
const QString kNodeKinds = QStringLiteral("QTP IN ('RE','IMB')");

// The quantity codes a stream's variables are stored under (S is none of
// them).
bool IsStreamQuantityKind(Kind kind)
{
    return kind == Kind::MF || kind == Kind::HF || kind == Kind::M;
}

// In a shared history every condition starts with the task.
Condition OfTask(int taskId, const QString& text, QVariantList values)
{
    if (!IsSharedHistory())
        return {text, values};
    values.prepend(taskId);
    return {QStringLiteral("TID=? AND ") + text, values};
}

bool VariablesOfItem(Kind kind, int index, int subIndex, int taskId, ItemVariables& v)
{
    const QString& code = KindCode(kind);
    if (kind == Kind::C) {
        v.removed = OfTask(taskId, QStringLiteral("QTP='C' AND CID=?"), {index});
        v.later = OfTask(taskId, QStringLiteral("QTP='C'"), {});
        v.column = QStringLiteral("CID");
    } else if (kind == Kind::RE && subIndex > 0) {
        // A reaction taken off one reaction node's list.
        v.removed = OfTask(taskId, QStringLiteral("QTP='RE' AND CID=? AND QID=?"), {subIndex, index});
    } else if (kind == Kind::RE) {
        v.removed = OfTask(taskId, QStringLiteral("QTP='RE' AND CID=?"), {index});
        v.later = OfTask(taskId, QStringLiteral("QTP='RE'"), {});
        v.column = QStringLiteral("CID");
    } else if (IsStreamQuantityKind(kind)) {
        v.removed = OfTask(taskId, kStreamKinds + QStringLiteral(" AND QID=?"), {index});
        v.later = OfTask(taskId, kStreamKinds, {});
        v.column = QStringLiteral("QID");
    } else if (kind == Kind::N) {
        v.removed = OfTask(taskId, kNodeKinds + QStringLiteral(" AND QID=?"), {index});
        v.later = OfTask(taskId, kNodeKinds, {});
        v.column = QStringLiteral("QID");
    } else if (!code.isEmpty()) {
        v.removed = OfTask(taskId, QStringLiteral("QTP=? AND QID=?"), {code, index});
        v.later = OfTask(taskId, QStringLiteral("QTP=?"), {code});
        v.column = QStringLiteral("QID");
    } else {
        return false;
    }
    v.number = index;
    return true;
}

// The rows of a table that belong to the variables of a condition.
SqlStatement DeleteRowsOf(const QString& table, const Condition& c, const QString& extra = QString(),
                          const QVariantList& extraValues = {})
{
    return SqlStatement(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + extra +
                            QStringLiteral("IDX IN (SELECT COUNT FROM ") + Table("HIST") + QStringLiteral(" WHERE ") +
                            c.text + QLatin1Char(')'),
                        extraValues + c.values);
}

bool HistoryReady()
{
    return HistoryHandle().isOpen() || IsHistOpen();
}

// The task's id for a change; 0 in a shared history that does not hold the task.
int TaskIdForChange(bool& holdsTask)
{
    const int id = HistTaskIdForReading();
    holdsTask = !IsSharedHistory() || id > 0;
    return id;
}

// The condition of the variables of an item whose values at one period go.
Condition ValueVariables(Kind kind, int index, int subIndex, int taskId)
{
    const QString& code = KindCode(kind);
    if (kind == Kind::C || kind == Kind::RE || kind == Kind::IMB) {
        if (index > 0)
            return OfTask(taskId, QStringLiteral("QTP=? AND CID=? AND QID=?"), {code, subIndex, index});
        return OfTask(taskId, QStringLiteral("QTP=? AND CID=?"), {code, subIndex});
    }
    if (IsStreamQuantityKind(kind))
        return OfTask(taskId, kStreamKinds + QStringLiteral(" AND QID=?"), {index});
    if (kind == Kind::N)
        return OfTask(taskId, kNodeKinds + QStringLiteral(" AND QID=?"), {index});
    return OfTask(taskId, QStringLiteral("QTP=? AND QID=? AND CID=0"), {code, index});
}

// The marker variable of the variants' runs (QMIN 8).
Condition VariantMarker(int taskId)
{
    return OfTask(taskId, QStringLiteral("QTP='QMIN' AND QID=8 AND CID=0"), {});
}

}  // namespace

bool DeleteHistVariable(Kind kind, int index, int subIndex)
{
    if (kind == Kind::UDE)
        return true;
    if (!HistoryReady())
        return false;
    bool holdsTask = false;
    const int taskId = TaskIdForChange(holdsTask);
    if (!holdsTask)
        return true;
    ItemVariables v;
    if (!VariablesOfItem(kind, index, subIndex, taskId, v))
        return false;
    QList<SqlStatement> statements;
    for (const char* table : {"HIST4", "HIST3", "HIST2"})
        statements.append(DeleteRowsOf(Table(table), v.removed));
    statements.append(SqlStatement(QStringLiteral("DELETE FROM ") + Table("HIST") + QStringLiteral(" WHERE ") +
                                       v.removed.text,
                                   v.removed.values));
    if (!v.column.isEmpty()) {
        // The unique key of the variables is checked row by row: the later
        // numbers leave the key's range first (negated) and then take their
        // final numbers, so that no row meets another on the way.
        const QString c = v.column;
        statements.append(SqlStatement(QStringLiteral("UPDATE ") + Table("HIST") + QStringLiteral(" SET ") + c +
                                           QStringLiteral("=-") + c + QStringLiteral(" WHERE ") + v.later.text +
                                           QStringLiteral(" AND ") + c + QStringLiteral(">?"),
                                       v.later.values + QVariantList{v.number}));
        statements.append(SqlStatement(QStringLiteral("UPDATE ") + Table("HIST") + QStringLiteral(" SET ") + c +
                                           QStringLiteral("=-") + c + QStringLiteral("-1 WHERE ") + v.later.text +
                                           QStringLiteral(" AND ") + c + QStringLiteral("<0"),
                                       v.later.values));
    }
    return RunHistoryTransaction(statements, true).ok;
}

bool DeleteHistValue(Kind kind, int index, int subIndex, double date)
{
    if (kind == Kind::UDE)
        return true;
    if (KindCode(kind).isEmpty() || !HistoryReady())
        return false;
    // A reaction's extents are addressed by the reaction as the sub-item.
    if (kind == Kind::RE && subIndex == 0)
        std::swap(index, subIndex);
    bool holdsTask = false;
    const int taskId = TaskIdForChange(holdsTask);
    if (!holdsTask)
        return true;
    const SqlStatement statement = DeleteRowsOf(Table("HIST2"), ValueVariables(kind, index, subIndex, taskId),
                                                QStringLiteral("CD=? AND DTM=? AND "),
                                                {gTask.BalancingPeriod, HistDateValue(date)});
    return RunHistoryTransaction({statement}, true).ok;
}

bool DeleteTrendPointHistory(const TrendSeries& s, const QString& pointDate)
{
    if (!HistoryReady())
        return false;
    const Kind kind = s.Kind == Kind::S ? ParseKind(GetStreamQuantityCode(s.Index)) : s.Kind;
    bool ok = false;
    const double date = ParseDateTimeText(pointDate.trimmed().left(16), ok);
    if (!ok) {
        Beep();
        return false;
    }
    return DeleteHistValue(kind, s.Index, s.SubIndex, date);
}

bool DeleteHistDate(double date)
{
    if (!HistoryReady())
        return false;
    bool holdsTask = false;
    const int taskId = TaskIdForChange(holdsTask);
    if (!holdsTask)
        return false;
    SqlStatement statement(QStringLiteral("DELETE FROM ") + Table("HIST2") + QStringLiteral(" WHERE DTM=? AND CD=?"),
                           {HistDateValue(date), gTask.BalancingPeriod});
    if (IsSharedHistory()) {
        statement.text += QStringLiteral(" AND IDX IN (SELECT COUNT FROM ") + Table("HIST") +
                          QStringLiteral(" WHERE TID=?)");
        statement.values.append(taskId);
    }
    const HistChangeResult r = RunHistoryTransaction({statement}, false);
    return r.ok && r.rowsAffected.value(0) > 0;
}

bool DeleteVariantHistory(int variant)
{
    if (!HistoryReady())
        return false;
    bool holdsTask = false;
    const int taskId = TaskIdForChange(holdsTask);
    if (!holdsTask)
        return true;
    const Condition marker = VariantMarker(taskId);
    const QVariantList period {gTask.BalancingPeriod, double(variant)};
    // Variant numbers are never given twice, so the later variants' markers
    // keep their numbers.
    const QList<SqlStatement> statements {
        DeleteRowsOf(Table("HIST2"), marker, QStringLiteral("CD=? AND RVAL=? AND "), period),
    };
    return RunHistoryTransaction(statements, true).ok;
}

int CountVariantRuns(int variant)
{
    if (!HistoryReady())
        return 0;
    int count = 0;
    const Recordset rs = OpenHistRecordset(SqlCountVariantRuns(variant), count);
    return rs.valid && count > 0 && rs.fieldCount() > 0 ? rs.rows[0].value(0).toInt() : 0;
}

}  // namespace voran
