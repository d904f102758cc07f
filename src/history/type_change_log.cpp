/*
 * Keeps a log of measurement-type changes in HIST5, whose rows belong to variables in HIST through
 * IDX = COUNT. The sign of NUM carries the state of a row: 0 is the original settings from the
 * snapshot, a positive number a pending change, and a negative one a restored change.
 * SaveTypeLogSnapshot writes the original rows, LogMeasTypeChange adds a numbered row, and
 * MarkTypeChangeRestored closes the latest one by negating its number. The Sql functions only
 * build statements and leave running them to the caller. Variable types and values come from the
 * task in memory, so it must be up to date before a row is written.
 */
#include "history/type_change_log.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "history/history_access.h"
#include "history/history_dates.h"
#include "history/history_db.h"
#include "history/history_period_writer.h"
#include "history/history_rows.h"
#include "history/history_transaction.h"
#include "history/history_variables.h"
#include "history/type_change_log_support.h"

namespace voran {

// The services are created at the first call and shared from then on; callers set and read the
// functions through the returned reference.
TypeChangeLogServices& typeChangeLogServices()
{
    static TypeChangeLogServices services;
    return services;
}

namespace {

constexpr int kCommentLength = 60;

// Text that is no number becomes null. With missingIsNull a missing-value marker becomes null too;
// without it the marker is stored as the number it is.
QVariant NumberOrNull(const QString& text, bool missingIsNull)
{
    double x = 0;
    if (!TryParseNumber(text.trimmed(), x) || (missingIsNull && IsMissingValue(x)))
        return QVariant();
    return x;
}

// The insert as one row of the variable (kind, index, second) as the task has it now.
SqlStatement InsertVariableState(long idx, Kind kind, int index, int second, double date,
                                 const QString& user, const QString& comment, double date2, const QString& user2,
                                 long number)
{
    // A variable with a second index takes the unit asked for index 0 instead of its own index.
    const QString unit = GetVariableUnit(kind, second != 0 ? 0 : index);
    return SqlInsertTypeLog(idx, date, user, unit, TypeLetter(kind, index, second),
                            TrimmedNumberText(GetVariableValue(kind, index, second, true)),
                            TrimmedNumberText(GetMeasurementError(kind, index, second)), comment, date2, user2,
                            number);
}

// Gives the task's variables their rows in HIST, without any stored value.
bool AddTaskVariables(const HistRows& rows)
{
    HistPeriodWrite variables;
    variables.variablesOnly = true;
    return WriteHistoryPeriod(variables, rows);
}

// Every row a store of the task would write, as if it were solved.
HistRows AllVariableRows()
{
    // The solved record may be empty (no run yet) or hold another task: the
    // task stands for it while the rows are collected.
    const int solved = gTask.Solved;
    TaskModel solvedBefore = std::move(gTaskSolved);
    gTaskSolved = gTask;
    gTask.Solved = -1;
    HistRows rows = CollectHistoryRows(false);
    gTask.Solved = solved;
    gTaskSolved = std::move(solvedBefore);
    return rows;
}

// Counts the snapshot rows of the current task. An empty user counts those of all users.
int CountOriginalRows(const QString& user)
{
    const TaskFilter filter = TaskFilterAnd();
    SqlStatement count(QStringLiteral("SELECT count(*) FROM ") + HistTableName(QStringLiteral("HIST5")) +
                           QStringLiteral(" H5,") + HistTableName(QStringLiteral("HIST")) +
                           QStringLiteral(" H WHERE ") + filter.text,
                       filter.values);
    if (!user.isEmpty()) {
        // This placeholder comes after those of the filter, so the user is appended behind the
        // filter's values. The text ends in AND because the fixed condition below closes the
        // chain.
        count.text += QStringLiteral("H5.USR=? AND ");
        count.values.append(user);
    }
    count.text += QStringLiteral("H5.NUM=0 AND H5.IDX=H.COUNT");
    return RetrieveHistoryValue(count, true).toInt();
}

bool HasVariablesInOpenHistory()
{
    const TaskFilter filter = TaskFilterWhere();
    return RetrieveHistoryValue(SqlStatement(QStringLiteral("SELECT count(*) FROM ") +
                                                 HistTableName(QStringLiteral("HIST")) + filter.text,
                                             filter.values),
                                true)
               .toInt() > 0;
}

// The open history has the table of type changes; a shared one without it is
// reported.
bool HasTypeLogTable()
{
    const QString table = HistTableName(QStringLiteral("HIST5"));
    // The table is looked up and not created here, so callers run CreateOrOpenHistoryDb first.
    if (HistTableExists(table))
        return true;
    if (IsSharedHistory()) {
        Beep();
        ShowError(GetText(1428) + QStringLiteral(" \"") + table + QStringLiteral("\" !"));
    }
    return false;
}

bool WriteSnapshotRows(double date, const QString& user, const QString& comment, int number)
{
    const TaskFilter filter = TaskFilterWhere();
    // The loop runs over the variables stored in HIST, not over those of the task, because a log
    // row needs the COUNT of an existing HIST row as its IDX.
    const Recordset variables =
        OpenRecordset(HistoryHandle(), SqlStatement(QStringLiteral("SELECT COUNT,QTP,QID,CID FROM ") +
                                                        HistTableName(QStringLiteral("HIST")) + filter.text +
                                                        QStringLiteral(" ORDER BY COUNT"),
                                                    filter.values));
    QList<SqlStatement> inserts;
    for (const QVariantList& row : variables.rows) {
        const long idx = row.value(0).toLongLong();
        const Kind kind = ParseKind(row.value(1).toString().trimmed());
        const int index = row.value(2).toInt();
        const int second = row.value(3).toInt();
        // An empty type letter means that there is no type to record, so the variable gets no
        // original row.
        if (idx <= 0 || TypeLetter(kind, index, second).isEmpty())
            continue;
        // With a single component in the task, the rows that carry a second index are left out.
        if (second != 0 && gTask.Components.Count == 1)
            continue;
        // The snapshot fills both date and user pairs with the same values; UpdateOriginalSettings
        // later overwrites the second pair alone.
        inserts.append(InsertVariableState(idx, kind, index, second, date, user, comment, date, user, number));
    }
    // Nothing to record counts as success, so an empty list is not handed to the transaction.
    if (inserts.isEmpty())
        return true;
    const HistChangeResult result = RunHistoryTransaction(inserts, false);
    if (!result.ok)
        ReportError(QStringLiteral("SaveHistRec2"), QString(), ErrorInfo {1, result.error.description});
    return result.ok;
}

}  // namespace

SqlStatement SqlInsertTypeLog(long idx, double date, const QString& user, const QString& unit, const QString& type,
                              const QString& value, const QString& error, const QString& comment, double date2,
                              const QString& user2, long number)
{
    // A second date in the year 2000 or earlier is stored as null. LogMeasTypeChange passes 0 for
    // a change that is not yet restored, and the lists show a null date as an empty RestoredAt.
    const QVariant second = DatePartsOf(date2).year > 2000 ? HistDateValue(date2) : QVariant();
    // The values follow the order of the named columns. A missing measured value is stored as
    // null, whereas the error is stored as given.
    return SqlStatement(QStringLiteral("INSERT INTO ") + HistTableName(QStringLiteral("HIST5")) +
                            QStringLiteral(" (IDX,DTM,USR,QUT,MTP,MVAL,MERR,COMM,DTM2,USR2,NUM) "
                                           "VALUES(?,?,?,?,?,?,?,?,?,?,?)"),
                        {qlonglong(idx), HistDateValue(date), TextOrEmpty(user), TextOrEmpty(unit),
                         TextOrEmpty(type), NumberOrNull(value, true), NumberOrNull(error, false),
                         TextOrEmpty(comment), second, TextOrEmpty(user2), qlonglong(number)});
}

// Uses abs because restored rows have negative numbers: with 0, 2 and -3 in the table the next
// number is 4, and with snapshot rows alone it is 1. The maximum covers the whole table, not just
// the current task.
long NextTypeChangeNumber()
{
    return RetrieveHistoryValue(SqlStatement(QStringLiteral("SELECT max(abs(NUM)) FROM ") +
                                             HistTableName(QStringLiteral("HIST5"))),
                                true)
               .toLong() + 1;
}

// The count runs only if the history is open, as the second call needs its handle.
bool HasHistoryVariables()
{
    const ClosingOwnHistory closing;
    return IsHistOpen() && HasVariablesInOpenHistory();
}

bool EnsureTypeLogTable(const QString& user)
{
    const ClosingOwnHistory closing;
    if (!CreateOrOpenHistoryDb() || !IsHistOpen() || !HasTypeLogTable())
        return false;
    // True means more than an existing table: the current task must also have original rows,
    // written by this user if one is given.
    return CountOriginalRows(user) > 0;
}

bool SaveTypeLogSnapshot(double date, const QString& user, const QString& comment, int number)
{
    const ClosingOwnHistory closing;
    if (!CreateOrOpenHistoryDb() || !IsHistOpen() || !HasTypeLogTable())
        return false;
    // Without variables in HIST there is nothing for log rows to refer to, so the task's variables
    // are added first and then checked again. Original rows are counted through HIST, so in this
    // branch there can be none yet. Otherwise an earlier snapshot by whichever user is kept, since
    // a second one would add another NUM=0 row for each variable.
    if (!HasVariablesInOpenHistory()) {
        // The variables only: the snapshot leaves no stored run behind, and a
        // history's stored values are never touched.
        if (!AddTaskVariables(AllVariableRows()) || !IsHistOpen() || !HasVariablesInOpenHistory())
            return false;
    } else if (CountOriginalRows(QString()) > 0) {
        return true;  // taken before
    }
    return WriteSnapshotRows(date, user, comment, number);
}

bool AskTypeChangeComment(const QString& description, QString& comment)
{
    comment.clear();
    for (;;) {
        // The dialog record is reset on each pass, so a rejected empty entry leaves nothing behind
        // for the next one.
        gNameDialog = NameDialogIO {};
        gNameDialog.KindCode = QStringLiteral("HD");
        gNameDialog.MaxLength = kCommentLength;
        gNameDialog.Texts[0] = GetFormCaption(false, true) + QStringLiteral(" [") + description + u']';
        gNameDialog.Texts[1] = GetText(127) + QStringLiteral(".  ") + GetText(2160) + QStringLiteral(" :");
        gNameDialog.Texts[2] = GetNameLengthHint(kCommentLength);
        // Set before the dialog opens, so that closing it without confirming counts as cancelling;
        // the dialog has to clear the flag to accept the entry.
        gCancelled = true;
        messages().showModal(QStringLiteral("frmName"));
        if (gCancelled) {
            ShowInfo(GetText(1564) + QStringLiteral(" \"") + HistTableName(QStringLiteral("HIST5")) +
                     QStringLiteral("\" :") + GetText(422));
            return false;
        }
        // An empty comment is not accepted: the message below appears and the loop asks again
        // until there is a text or the user cancels.
        if (!gNameDialog.Name.isEmpty()) {
            comment = gNameDialog.Name;
            return true;
        }
        MsgBox(GetText(1611) + QStringLiteral(" !\n") + GetText(2160) + QStringLiteral(" ..."), MsgButtons::Ok,
               MsgIcon::Exclamation);
        Beep();
    }
}

// The row records the type, value and error that the task has now, so the change must already be
// made in the task when this is called. A false result means that no change row was written, also
// when the user cancels the comment.
bool LogMeasTypeChange(Kind kind, int index, int second)
{
    const ClosingOwnHistory closing;
    if (!CreateOrOpenHistoryDb() || !IsHistOpen() || !HasTypeLogTable())
        return false;
    const QString& code = KindCode(kind);
    long idx = GetHistVarIndex(code, index, second);
    if (idx <= 0) {
        // A variable added after the snapshot: its HIST row first, so that
        // the change row belongs to a variable that the lists join.
        HistRows own;
        // The collected rows are narrowed to this one variable, so that no other variable is added
        // to HIST along with it.
        for (const HistValueRow& row : AllVariableRows())
            if (row.Kind.compare(code, Qt::CaseInsensitive) == 0 && row.Item == index && row.SubItem == second)
                own.append(row);
        // The index is looked up again after adding, because the HIST row gets its COUNT only
        // then.
        if (own.isEmpty() || !AddTaskVariables(own) || (idx = GetHistVarIndex(code, index, second)) <= 0) {
            Beep();
            return false;
        }
    }
    const long number = NextTypeChangeNumber();
    QString comment;
    if (!AskTypeChangeComment(DescribeVariable(kind, second != 0 ? second : index), comment))
        return false;
    // The history is tested again because the comment dialog has run since the first test. The 0
    // and the empty user leave the restore columns open.
    if (!IsHistOpen() ||
        !ExecuteHistoryDML(InsertVariableState(idx, kind, index, second, NowDateTime(), gUser.Id, comment, 0,
                                               QString(), number),
                           true)) {
        Beep();
        return false;
    }
    return true;
}

bool MarkTypeChangeRestored(const QString& user, Kind kind, int index, int second)
{
    const ClosingOwnHistory closing;
    const long idx = GetHistVarIndex(KindCode(kind), index, second);
    if (idx <= 0)
        return false;
    const QString table = HistTableName(QStringLiteral("HIST5"));
    // Takes the highest number among the N rows of this variable. Restored rows are negative, so
    // with only those left the result is not above 0 and nothing is changed.
    const long latest = RetrieveHistoryValue(SqlStatement(QStringLiteral("SELECT max(NUM) FROM ") + table +
                                                              QStringLiteral(" WHERE MTP='N' AND IDX=?"),
                                                          {qlonglong(idx)}),
                                             true)
                            .toLong();
    if (latest <= 0)
        return false;
    // Negating the number closes the row but keeps its place: with -2 and 5, row 5 becomes -5,
    // still sorts after 2 by abs(NUM), and still counts in NextTypeChangeNumber.
    return ExecuteHistoryDML(SqlStatement(QStringLiteral("UPDATE ") + table +
                                              QStringLiteral(" SET DTM2=?,USR2=?,NUM=-NUM WHERE NUM=? AND MTP='N' "
                                                             "AND IDX=?"),
                                          {HistDateValue(NowDateTime()), TextOrEmpty(user), qlonglong(latest),
                                           qlonglong(idx)}),
                             true);
}

bool UpdateOriginalSettings(const QString& user, Kind kind, int index, int second, const QString& value,
                            const QString& error)
{
    const ClosingOwnHistory closing;
    const long idx = GetHistVarIndex(KindCode(kind), index, second);
    // Only an original row of type M is redefined; one that SqlSetOriginalToN has turned to N no
    // longer matches. DTM2 and USR2 tell when and by whom, while DTM and USR of the snapshot stay.
    // With no HIST row the statement is not run.
    const bool done =
        idx > 0 && ExecuteHistoryDML(SqlStatement(QStringLiteral("UPDATE ") + HistTableName(QStringLiteral("HIST5")) +
                                                      QStringLiteral(" SET DTM2=?,USR2=?,MVAL=?,MERR=? WHERE NUM=0 "
                                                                     "AND MTP='M' AND IDX=?"),
                                                  {HistDateValue(NowDateTime()), TextOrEmpty(user),
                                                   NumberOrNull(value, true), NumberOrNull(error, false),
                                                   qlonglong(idx)}),
                                     true);
    if (!done)
        Beep();
    return done;
}

bool ReadOriginalSettings(Kind kind, int index, int second, QString& type, double& value, double& error)
{
    // The results are reset first, so they are empty or 0 on each false return.
    type.clear();
    value = 0;
    error = 0;
    const ClosingOwnHistory closing;
    UseBatchTaskWhenNoneIsOpen();
    const long idx = GetHistVarIndex(KindCode(kind), index, second);
    if (idx <= 0)
        return false;
    const Recordset rs = OpenRecordset(HistoryHandle(), SqlStatement(QStringLiteral("SELECT MTP,MVAL,MERR FROM ") +
                                                                         HistTableName(QStringLiteral("HIST5")) +
                                                                         QStringLiteral(" WHERE NUM=0 AND IDX=?"),
                                                                     {qlonglong(idx)}));
    if (IsRecordsetEmpty(rs))
        return false;
    const QVariantList& row = rs.rows.first();
    type = row.value(0).toString().trimmed();
    TryParseNumber(row.value(1), value);
    TryParseNumber(row.value(2), error);
    // True means that an original row was found, not that it held numbers; a column that cannot be
    // read is not reported.
    return true;
}

// Removes the pending and the restored changes of one variable and keeps its original row with
// NUM=0. The filter in the subquery makes an idx of another task match nothing.
SqlStatement SqlDeleteTypeChanges(long idx)
{
    const TaskFilter filter = TaskFilterAnd();
    QVariantList values = filter.values;
    // The idx goes last because its placeholder follows those of the filter.
    values.append(qlonglong(idx));
    return SqlStatement(QStringLiteral("DELETE FROM ") + HistTableName(QStringLiteral("HIST5")) +
                            QStringLiteral(" WHERE IDX IN (SELECT H.COUNT FROM ") +
                            HistTableName(QStringLiteral("HIST")) + QStringLiteral(" H WHERE ") + filter.text +
                            QStringLiteral("H.COUNT=?) AND NUM<>0"),
                        values);
}

SqlStatement SqlSetOriginalToN(long idx, double date, const QString& user)
{
    const TaskFilter filter = TaskFilterAnd();
    // The values follow the placeholders from left to right: date and user of the SET part, then
    // the filter, then the idx. MVAL is not touched, so the original value survives while the
    // error becomes 0.
    QVariantList values = {HistDateValue(date), TextOrEmpty(user)};
    values.append(filter.values);
    values.append(qlonglong(idx));
    return SqlStatement(QStringLiteral("UPDATE ") + HistTableName(QStringLiteral("HIST5")) +
                            QStringLiteral(" SET DTM=?,MTP='N',MERR=0,USR=?,COMM='updated' WHERE IDX IN "
                                           "(SELECT H.COUNT FROM ") +
                            HistTableName(QStringLiteral("HIST")) + QStringLiteral(" H WHERE ") + filter.text +
                            QStringLiteral("H.COUNT=?) AND NUM=0"),
                        values);
}

// Removes the log of the current task including its original rows, so SaveTypeLogSnapshot can take
// a new snapshot afterwards. The variables in HIST stay. H.COUNT>0 supplies the term that must
// follow the filter's text.
SqlStatement SqlDeleteTypeLog()
{
    const TaskFilter filter = TaskFilterAnd();
    return SqlStatement(QStringLiteral("DELETE FROM ") + HistTableName(QStringLiteral("HIST5")) +
                            QStringLiteral(" WHERE IDX IN (SELECT H.COUNT FROM ") +
                            HistTableName(QStringLiteral("HIST")) + QStringLiteral(" H WHERE ") + filter.text +
                            QStringLiteral("H.COUNT>0)"),
                        filter.values);
}

bool AskRestoreChangedTypes()
{
    StringTable changes;
    // Listing also performs the automatic restore, so the number shown below covers just the
    // changes that are still pending after it.
    const bool pending = ListTypeChanges(changes);
    QString batch;
    if (!gBatch.ResultMessage.isEmpty())
        batch = u'\n' + gBatch.ResultMessage + u'\n';
    const QString title = GetFormCaption(false, false);
    if (pending) {
        const QString text = GetText(127, 0) + QStringLiteral(":  ") + QString::number(ItemRowCount(changes)) + batch +
                             u'\n' + GetText(2343);
        // Only the answer is returned; the restoring itself is left to the caller.
        return AskYesNo(text, title, 1);  // Yes preselected
    }
    MsgBox(GetText(127, 0) + QStringLiteral(":  ") + GetText(2138, 0).toUpper() + batch + u'\n' + GetText(1507, 0),
           MsgButtons::Ok, MsgIcon::Exclamation, title);
    return false;
}

}  // namespace voran
