#include "history/stream_comments.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "history/history_access.h"
#include "history/history_dates.h"
#include "history/history_db.h"
#include "history/history_selects.h"
#include "history/history_tasks.h"
#include "history/history_variables.h"

#include <QList>

namespace voran {

namespace {

struct StoredComment {
    QString qtp;
    int qid = 0;
    qlonglong idx = 0;
    QString comm;
};

bool IsCompanionStream(int stream)
{
    return gTask.Streams.Name.value(stream).contains(QLatin1String(kStockCompanionMarker));
}

QString StreamComment(int stream)
{
    return gTask.Streams.Comment.value(stream);
}

// The history of the current task with its comment and variable tables.
bool CommentTablesReady()
{
    if (!HistoryDbExists() || !IsHistOpen())
        return false;
    return HistTableExists(HistTableName(QStringLiteral("HIST3"))) &&
           HistTableExists(HistTableName(QStringLiteral("HIST")));
}

// The stream rows of HIST3 for the period that starts at `start`, in the
// order of their streams; with `nonEmptyOnly` only those holding a text.
QList<StoredComment> ReadStoredComments(double start, bool nonEmptyOnly)
{
    QString sql = QStringLiteral("SELECT H.QTP,H.QID,H.QNM,H3.IDX,H3.COMM FROM ") +
                  HistTableName(QStringLiteral("HIST")) + QStringLiteral(" H, ") +
                  HistTableName(QStringLiteral("HIST3")) +
                  QStringLiteral(" H3 WHERE H3.CD=? AND H3.DTM=? AND H3.IDX=H.COUNT AND "
                                 "(H.QTP='MF' OR H.QTP='HF' OR H.QTP='M') AND H.CID=0");
    QVariantList values = {gTask.BalancingPeriod, HistDateValue(start)};
    if (nonEmptyOnly)
        sql += QStringLiteral(" AND H3.COMM<>'' AND H3.COMM IS NOT NULL");
    if (IsSharedHistory()) {
        sql += QStringLiteral(" AND H.TID=?");
        values.append(GetHistTaskId(gTaskFile.Name, gTask.Title, QString(), false));
    }
    int count = 0;
    const Recordset records = OpenHistRecordset(SqlStatement(sql + QStringLiteral(" ORDER BY H.QID"), values), count);
    QList<StoredComment> rows;
    for (const QVariantList& row : records.rows)
        rows.append({row.value(0).toString().trimmed(), row.value(1).toInt(), row.value(3).toLongLong(),
                     row.value(4).toString()});
    return rows;
}

const StoredComment* FindStream(const QList<StoredComment>& rows, int stream)
{
    for (const StoredComment& row : rows) {
        if (row.qid == stream)
            return &row;
    }
    return nullptr;
}

bool AnyStreamComment()
{
    for (int s = 1; s <= gTask.Streams.Count; ++s) {
        if (!IsCompanionStream(s) && !StreamComment(s).trimmed().isEmpty())
            return true;
    }
    return false;
}

SqlStatement SqlInsertHistComment(qlonglong idx, double start, int cd, const QString& comment)
{
    return SqlStatement(QStringLiteral("INSERT INTO ") + HistTableName(QStringLiteral("HIST3")) +
                            QStringLiteral(" (IDX,DTM,CD,COMM) VALUES(?,?,?,?)"),
                        {idx, HistDateValue(start), cd, TextOrEmpty(comment)});
}

SqlStatement SqlUpdateHistComment(qlonglong idx, double start, int cd, const QString& comment)
{
    return SqlStatement(QStringLiteral("UPDATE ") + HistTableName(QStringLiteral("HIST3")) +
                            QStringLiteral(" SET COMM=? WHERE DTM=? AND CD=? AND IDX=?"),
                        {TextOrEmpty(comment), HistDateValue(start), cd, idx});
}

// The first row of a stream: its variable (made when missing) and its
// comment as the task holds it.
bool InsertStreamComment(int stream, const QString& code, double start)
{
    ExecuteHistoryDML(SqlInsertHistVariable(code, stream, gTask.Streams.Name.value(stream), 0, QString()), false);
    const long idx = GetHistVarIndex(code, stream, 0);
    if (idx <= 0)
        return false;
    return ExecuteHistoryDML(SqlInsertHistComment(idx, start, gTask.BalancingPeriod, StreamComment(stream)), false);
}

}  // namespace

bool SaveStreamCommentsToHistory(const QString& balanceEnd)
{
    if (balanceEnd.trimmed().isEmpty() || !CommentTablesReady())
        return false;
    bool ok = false;
    const double start = HistPeriodStart(balanceEnd, ok);
    if (!ok)
        return false;
    if (ReadStoredComments(start, true).isEmpty() && !AnyStreamComment())
        return true;
    const QList<StoredComment> stored = ReadStoredComments(start, false);
    bool written = true;
    for (int s = 1; s <= gTask.Streams.Count; ++s) {
        if (IsCompanionStream(s))
            continue;
        const QString code = GetStreamQuantityCode(s);
        const StoredComment* row = FindStream(stored, s);
        bool failed = false;
        if (!row) {
            failed = !InsertStreamComment(s, code, start);
        } else if (row->qtp.compare(code, Qt::CaseInsensitive) != 0) {
            // The stream changed between material, energy and stock since its
            // comment was stored: the stored row is not this stream's any more.
            failed = true;
        } else {
            const QString comment = StreamComment(s).trimmed();
            if (comment != row->comm)
                failed = !ExecuteHistoryDML(SqlUpdateHistComment(row->idx, start, gTask.BalancingPeriod, comment), false);
        }
        if (failed) {
            Beep();
            written = false;
        }
    }
    return written;
}

bool LoadStreamCommentsFromHistory(const QString& balanceEnd)
{
    if (gAppState.LibraryMode || balanceEnd.trimmed().isEmpty())
        return false;
    // The task file being read may belong to another task than the history
    // that is open (the reader runs before the opened task is settled): the
    // history is opened afresh for the task being read.
    CloseHistoryDb(false);
    if (IsSharedHistory())
        gHistoryDb.ExistsAtOpen = true;
    bool ok = false;
    const double start = HistPeriodStart(balanceEnd, ok);
    if (!ok || !CommentTablesReady()) {
        CloseHistoryDb(true);
        return false;
    }
    const QList<StoredComment> stored = ReadStoredComments(start, true);
    for (int s = 1; s <= gTask.Streams.Count && s < gTask.Streams.Comment.size(); ++s) {
        const StoredComment* row = IsCompanionStream(s) ? nullptr : FindStream(stored, s);
        if (!row)
            continue;
        if (row->qtp.compare(GetStreamQuantityCode(s), Qt::CaseInsensitive) == 0)
            gTask.Streams.Comment[s] = row->comm;
        else
            Beep();
    }
    CloseHistoryDb(true);
    return !stored.isEmpty();
}

}  // namespace voran
