/*
 * Builds the SELECT statements that read a task's stored history, as text with ? marks plus a list
 * of values, and leaves running them to the caller. Value columns and aggregates cannot be bound,
 * so they are checked against a short list first; a refused one comes back as a statement carrying
 * only its name. The SQL dialect, the balancing period and, in a shared history, the task id come
 * from global state at the moment of the call. Marks and values are matched by position alone, so
 * the order of the builder calls matters.
 */
#include "history/history_queries.h"

#include "core/config/config.h"
#include "core/task/task.h"
#include "history/history_access.h"
#include "history/history_dates.h"
#include "history/history_db.h"
#include "history/history_tasks.h"

#include <QSqlDatabase>

namespace voran {

namespace {

QString Table(const char* name)
{
    return HistTableName(QString::fromLatin1(name));
}

// The value columns that may stand in a statement.
bool IsValueColumn(const QString& column)
{
    // The column name is joined into the SQL text, so only these two exact spellings pass; "mval"
    // in lower case is refused.
    return column == QLatin1String("MVAL") || column == QLatin1String("RVAL");
}

// The aggregate in the statement's words: empty for none, or one of the four.
bool AggregateWord(const QString& aggregate, QString& word)
{
    // " avg " becomes AVG and passes. On a refusal word still holds the rejected text, so it must
    // not reach a statement.
    word = aggregate.trimmed().toUpper();
    static const QStringList allowed = {"AVG", "MIN", "MAX", "SUM"};
    return word.isEmpty() || allowed.contains(word);
}

// The text stays empty and refusedName is never empty, even for an empty name, so a refusal can be
// told from a real statement.
SqlStatement Refused(const QString& name)
{
    SqlStatement statement;
    statement.refusedName = name.isEmpty() ? QStringLiteral("?") : name;
    return statement;
}

// A statement with its bound values, built in text order.
class Builder {
public:
    // The text goes in as it stands. Anything that comes from a caller belongs in value() or
    // bind(), unless it was checked first.
    Builder& sql(const QString& text)
    {
        s_.text += text;
        return *this;
    }
    // Adds the mark and its value together, which keeps the two in step.
    Builder& value(const QVariant& v)
    {
        s_.text += QLatin1Char('?');
        s_.values.append(v);
        return *this;
    }
    // Adds a value for a mark that is already in the text; call it in the order in which those
    // marks appear.
    Builder& bind(const QVariant& v)
    {
        s_.values.append(v);
        return *this;
    }
    // " AND H.TID=?" in a shared history (for statements that join HIST H).
    Builder& taskOfVariable(int taskId)
    {
        if (IsSharedHistory())
            sql(QStringLiteral(" AND H.TID=")).value(taskId);
        return *this;
    }
    // The value rows of the task's variables in a shared history.
    Builder& taskOfRows(int taskId, const QString& alias = QString())
    {
        // The alias brings its own dot: "H2." gives H2.IDX, and none gives a plain IDX for a
        // statement with a single table.
        if (IsSharedHistory())
            sql(QStringLiteral(" AND ") + alias + QStringLiteral("IDX IN (SELECT COUNT FROM ") + Table("HIST") +
                QStringLiteral(" WHERE TID="))
                .value(taskId)
                .sql(QStringLiteral(")"));
        return *this;
    }
    // The same as a test of each row's variable by its key, which lets a
    // server walk an index in date order and stop at the first row found.
    Builder& taskOfRowExists(int taskId, const QString& alias)
    {
        if (IsSharedHistory())
            sql(QStringLiteral(" AND EXISTS (SELECT 1 FROM ") + Table("HIST") + QStringLiteral(" T WHERE T.COUNT=") +
                alias + QStringLiteral("IDX AND T.TID="))
                .value(taskId)
                .sql(QStringLiteral(")"));
        return *this;
    }
    SqlStatement build() const { return s_; }

private:
    SqlStatement s_;
};

// The common parts of the two aggregate selections.
struct Aggregate {
    QString day;
    QString hour;
    QString value;
    // Empty when no aggregate is asked for; AggregateTail takes its ORDER BY from that.
    QString group;
    bool none = false;  // hourly values of a period longer than an hour
};

// Fills the SQL pieces in a and returns true, or leaves a alone, sets refused and returns false.
// The column is checked before the aggregate, so with both wrong the column is the one named.
bool MakeAggregate(const QString& aggregate, const QString& column, bool hourly, Aggregate& a, SqlStatement& refused)
{
    QString word;
    if (!IsValueColumn(column)) {
        refused = Refused(column);
        return false;
    }
    if (!AggregateWord(aggregate, word)) {
        refused = Refused(aggregate);
        return false;
    }
    const HistDialect dialect = HistoryDialect();
    // Periods of 15 minutes asked for hourly are grouped by day and hour, four to a full hour.
    // Periods of 1440 minutes cannot be split into hours, so none is set and the statement will
    // find no row.
    const bool byHour = hourly && gTask.BalancingPeriod <= 60;
    a.none = hourly && !byHour;
    a.day = DayOfText(dialect, QStringLiteral("H2.DTM"));
    // Without an aggregate HHOUR is 0 in every row, even when hourly values are asked for.
    a.hour = !word.isEmpty() && byHour ? HourOfText(dialect, QStringLiteral("H2.DTM")) : QStringLiteral("0");
    a.value = word.isEmpty() ? QStringLiteral("H2.") + column : word + QStringLiteral("(H2.") + column + QLatin1Char(')');
    // The constant hour 0 is left out of the grouping, since SQLite and PostgreSQL read a bare
    // number there as a column position.
    if (!word.isEmpty())
        a.group = QStringLiteral(" GROUP BY ") + a.day + (byHour ? QLatin1Char(',') + a.hour : QString());
    return true;
}

// Ends right after the H2 alias, so the caller can add a further table or go straight on to WHERE.
QString AggregateHead(const Aggregate& a)
{
    return QStringLiteral("SELECT ") + a.day + QStringLiteral(" AS HDAY,") + a.hour + QStringLiteral(" AS HHOUR,") +
           a.value + QStringLiteral(" AS HVAL FROM ") + Table("HIST2") + QStringLiteral(" H2");
}

SqlStatement AggregateTail(Builder& b, const Aggregate& a)
{
    // Needs a WHERE clause that is already open. The statement stays valid with the same columns
    // but returns no row; an aggregate does so too, because it always has a GROUP BY.
    if (a.none)
        b.sql(QStringLiteral(" AND 1=0"));
    // Stored values without an aggregate keep the order of their periods.
    return b.sql(a.group + QStringLiteral(" ORDER BY HDAY,HHOUR") +
                 (a.group.isEmpty() ? QStringLiteral(",H2.DTM") : QString()))
        .build();
}

// The first or last stored period start of the task: the first row along
// the index by date, as one value (Null when nothing is stored).
SqlStatement HistDateSelect(bool last)
{
    // The marks stand in the order CD, TID, and the values are appended in that same order.
    QString body = QStringLiteral("D.DTM FROM ") + Table("HIST2") + QStringLiteral(" D WHERE D.CD=?");
    QVariantList values {gTask.BalancingPeriod};
    if (IsSharedHistory()) {
        body += QStringLiteral(" AND EXISTS (SELECT 1 FROM ") + Table("HIST") +
                QStringLiteral(" T WHERE T.COUNT=D.IDX AND T.TID=?)");
        values.append(HistTaskIdForReading());
    }
    body += QStringLiteral(" ORDER BY D.DTM") + (last ? QStringLiteral(" DESC") : QString());
    return SqlStatement(QStringLiteral("SELECT (") + SelectFirstRowText(HistoryDialect(), body) +
                            QStringLiteral(") AS DATUM"),
                        values);
}

// With before set, the newest row at or before the date wins, and among equal dates the lowest
// IDX. A row whose column is null counts as found too, as nothing here tests for null.
SqlStatement TagValue(const QString& tag, double date, const QString& column, bool before)
{
    if (!IsValueColumn(column))
        return Refused(column);
    const HistDialect dialect = HistoryDialect();
    Builder b;
    const QString body = QStringLiteral("H.QTP,H2.") + column + QStringLiteral(",H2.QUT FROM ") + Table("HIST2") +
                         QStringLiteral(" H2, ") + Table("HIST") + QStringLiteral(" H WHERE H2.CD=?") +
                         (before ? QStringLiteral(" AND H2.DTM<=?") : QStringLiteral(" AND H2.DTM=?")) +
                         QStringLiteral(" AND H2.IDX=H.COUNT") +
                         (IsSharedHistory() ? QStringLiteral(" AND H.TID=?") : QString()) + QStringLiteral(" AND ") +
                         TagEqualsText(dialect, QStringLiteral("H2.MTAG"), tag) +
                         (before ? QStringLiteral(" ORDER BY H2.DTM DESC,H2.IDX") : QStringLiteral(" ORDER BY H2.IDX"));
    b.sql(SelectFirstRowText(dialect, body)).bind(gTask.BalancingPeriod).bind(HistDateValue(date));
    if (IsSharedHistory())
        b.bind(HistTaskIdForReading());
    return b.bind(tag.trimmed()).build();
}

}  // namespace

HistDialect HistoryDialect()
{
    if (!IsSharedHistory())
        return HistDialect::SQLite;
    // A shared history that is not connected yet is asked in the words of the
    // server kind the program connects to.
    return gHistoryDb.Connection.isOpen() ? DialectOf(gHistoryDb.Connection) : HistDialect::PostgreSql;
}

// The 0 for a task's own file never reaches a statement, because the task conditions are left out
// there.
int HistTaskIdForReading()
{
    if (!IsSharedHistory())
        return 0;
    return GetHistTaskId(gTaskFile.Name, QString(), QString(), false);
}

// With latest set and periods stored at 10, 11 and 13, date 12 finds the row of 11; without it,
// only a row at exactly 12 would match. The sub-item is always compared, 0 included, unlike in
// SqlAggregateVariableValues.
SqlStatement SqlVariableValueAt(Kind kind, int item, int subItem, double date, bool latest,
                                const QString& column)
{
    if (!IsValueColumn(column))
        return Refused(column);
    const HistDialect dialect = HistoryDialect();
    const QString body = QStringLiteral("H2.MTP,H2.") + column + QStringLiteral(",H2.QUT FROM ") + Table("HIST2") +
                         QStringLiteral(" H2, ") + Table("HIST") + QStringLiteral(" H WHERE H2.CD=?") +
                         (latest ? QStringLiteral(" AND H2.DTM<=?") : QStringLiteral(" AND H2.DTM=?")) +
                         QStringLiteral(" AND H2.IDX=H.COUNT AND H.QTP=? AND H.QID=? AND H.CID=?") +
                         (IsSharedHistory() ? QStringLiteral(" AND H.TID=?") : QString());
    Builder b;
    if (latest)
        b.sql(SelectFirstRowText(dialect, body + QStringLiteral(" ORDER BY H2.DTM DESC")));
    else
        b.sql(QStringLiteral("SELECT ") + body);
    // Same order as the marks in body: CD, DTM, QTP, QID, CID, then TID in a shared history.
    b.bind(gTask.BalancingPeriod).bind(HistDateValue(date)).bind(KindCode(kind)).bind(item).bind(subItem);
    if (IsSharedHistory())
        b.bind(HistTaskIdForReading());
    return b.build();
}

SqlStatement SqlTagValueAt(const QString& tag, double date, const QString& column)
{
    return TagValue(tag, date, column, false);
}

// The date itself is included: a value stored exactly at date is returned ahead of older ones.
SqlStatement SqlTagValueBefore(const QString& tag, double date, const QString& column)
{
    return TagValue(tag, date, column, true);
}

// The range takes in from and leaves out to, so adjoining ranges never count a period twice. Null
// values are skipped, and a day that holds nothing else gives no row.
SqlStatement SqlAggregateVariableValues(Kind kind, int item, int subItem, double from, double to,
                                        const QString& aggregate, const QString& column, bool hourly)
{
    Aggregate a;
    SqlStatement refused;
    if (!MakeAggregate(aggregate, column, hourly, a, refused))
        return refused;
    Builder b;
    b.sql(AggregateHead(a) + QStringLiteral(", ") + Table("HIST") + QStringLiteral(" H WHERE H2.CD="))
        .value(gTask.BalancingPeriod)
        .sql(QStringLiteral(" AND H2.DTM>="))
        .value(HistDateValue(from))
        .sql(QStringLiteral(" AND H2.DTM<"))
        .value(HistDateValue(to))
        .sql(QStringLiteral(" AND H2.") + column + QStringLiteral(" IS NOT NULL AND H2.IDX=H.COUNT AND H.QTP="))
        .value(KindCode(kind))
        .sql(QStringLiteral(" AND H.QID="))
        .value(item);
    // A sub-item of 0 or less drops the condition: SUM for an item with rows under CID 1 and 2
    // then adds both.
    if (subItem > 0)
        b.sql(QStringLiteral(" AND H.CID=")).value(subItem);
    b.taskOfVariable(HistTaskIdForReading());
    return AggregateTail(b, a);
}

// The tag stands in the value row itself, so HIST is not joined and the task is tested through
// IDX. That test comes straight after CD, which puts its value second in the list; the tag is
// bound last.
SqlStatement SqlAggregateTagValues(const QString& tag, double from, double to, const QString& aggregate,
                                   const QString& column, bool hourly)
{
    Aggregate a;
    SqlStatement refused;
    if (!MakeAggregate(aggregate, column, hourly, a, refused))
        return refused;
    Builder b;
    b.sql(AggregateHead(a) + QStringLiteral(" WHERE H2.CD="))
        .value(gTask.BalancingPeriod)
        .taskOfRows(HistTaskIdForReading(), QStringLiteral("H2."))
        .sql(QStringLiteral(" AND H2.DTM>="))
        .value(HistDateValue(from))
        .sql(QStringLiteral(" AND H2.DTM<"))
        .value(HistDateValue(to))
        .sql(QStringLiteral(" AND H2.") + column + QStringLiteral(" IS NOT NULL AND ") +
             TagEqualsText(HistoryDialect(), QStringLiteral("H2.MTAG"), tag))
        .bind(tag.trimmed());
    return AggregateTail(b, a);
}

SqlStatement SqlFirstHistDate()
{
    return HistDateSelect(false);
}

SqlStatement SqlLastHistDate()
{
    return HistDateSelect(true);
}

// Returns each stored period start once, in date order, with the RVAL of QMIN item 1 or -1 when
// the period has no such row.
SqlStatement SqlSelectStoredPeriods()
{
    const int id = HistTaskIdForReading();
    const int cd = gTask.BalancingPeriod;
    const QString hist2 = Table("HIST2");
    Builder b;
    // SQL Server knows neither WITH RECURSIVE nor LIMIT, so it collects the distinct dates
    // instead.
    if (HistoryDialect() == HistDialect::SqlServer) {
        b.sql(QStringLiteral("WITH P(DTM) AS (SELECT DISTINCT DTM FROM ") + hist2 + QStringLiteral(" WHERE CD="))
            .value(cd)
            .taskOfRows(id)
            .sql(QStringLiteral(")"));
    } else {
        // One step from each stored period to the next along the index by
        // date, instead of reading every value row of the history.
        b.sql(QStringLiteral("WITH RECURSIVE P(DTM) AS (SELECT (SELECT F.DTM FROM ") + hist2 + QStringLiteral(" F WHERE F.CD="))
            .value(cd)
            .taskOfRowExists(id, QStringLiteral("F."))
            .sql(QStringLiteral(" ORDER BY F.DTM LIMIT 1) UNION ALL SELECT (SELECT N.DTM FROM ") + hist2 +
                 QStringLiteral(" N WHERE N.CD="))
            .value(cd)
            .sql(QStringLiteral(" AND N.DTM>P.DTM"))
            .taskOfRowExists(id, QStringLiteral("N."))
            .sql(QStringLiteral(" ORDER BY N.DTM LIMIT 1) FROM P WHERE P.DTM IS NOT NULL)"));
    }
    // The test is on Q.IDX, not RVAL, so a row that exists with a null value stays null and does
    // not turn into -1. The inner SELECT must find at most one variable, which is why a shared
    // history needs the task condition there.
    b.sql(QStringLiteral(" SELECT P.DTM AS DTM,CASE WHEN Q.IDX IS NULL THEN -1 ELSE Q.RVAL END AS RVAL FROM P LEFT JOIN ") +
          hist2 + QStringLiteral(" Q ON Q.DTM=P.DTM AND Q.CD="))
        .value(cd)
        .sql(QStringLiteral(" AND Q.IDX=(SELECT H.COUNT FROM ") + Table("HIST") +
             QStringLiteral(" H WHERE H.QTP='QMIN' AND H.QID=1 AND H.CID=0"))
        .taskOfVariable(id)
        .sql(QStringLiteral(") WHERE P.DTM IS NOT NULL ORDER BY P.DTM"));
    return b.build();
}

// Counts the value rows of QMIN item 8 that equal the variant, within the current period length:
// values 3, 3 and 5 give 2 for variant 3.
SqlStatement SqlCountVariantRuns(int variant)
{
    Builder b;
    b.sql(QStringLiteral("SELECT count(*) FROM ") + Table("HIST2") + QStringLiteral(" H2, ") + Table("HIST") +
          QStringLiteral(" H WHERE H2.CD="))
        .value(gTask.BalancingPeriod)
        .sql(QStringLiteral(" AND H2.RVAL="))
        .value(double(variant))
        .sql(QStringLiteral(" AND H2.IDX=H.COUNT AND H.QTP='QMIN' AND H.QID=8 AND H.CID=0"))
        .taskOfVariable(HistTaskIdForReading());
    return b.build();
}

// Counts rows with null values too, and gives 0 for a period that holds nothing.
SqlStatement SqlCountPeriodRows(double date)
{
    Builder b;
    b.sql(QStringLiteral("SELECT count(*) FROM ") + Table("HIST2") + QStringLiteral(" WHERE DTM="))
        .value(HistDateValue(date))
        .sql(QStringLiteral(" AND CD="))
        .value(gTask.BalancingPeriod)
        .taskOfRows(HistTaskIdForReading());
    return b.build();
}

// There is no task condition, so a shared history lists the rows of all its tasks.
SqlStatement SqlSelectHistTasks(const QString& columns)
{
    return SqlBuilder()
        .sql(QStringLiteral("SELECT "))
        .columns(columns)
        .sql(QStringLiteral(" FROM ") + Table("HIST1"))
        .build();
}

}  // namespace voran
