/*
 * Forms the SQL text that differs between three databases, with table and column names joined in
 * as they stand and values left as "?" marks for the caller to bind. The dialect is read once from
 * a handle by its driver name and then passed along as an argument, so the text functions share no
 * state and can be called in any order. Multi-row inserts, upserts and MERGE take their marks from
 * the same row builder, which fixes the binding order. The shared tables come from one template
 * filled with each server's type words, and the indexes follow because they need the value table.
 * Only the last two functions run statements: one goes on after a refusal, the other stops at it.
 */
#include "history/history_dialect.h"

#include "core/db/db.h"

#include <QSqlDatabase>
#include <QSqlDriver>

#include <algorithm>

namespace voran {

namespace {

// One row of marks: 3 gives "(?,?,?)".
QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks.append(QStringLiteral("?"));
    return QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Joins the row lists with commas: 2 columns and 3 rows give "(?,?),(?,?),(?,?)". With 0 rows the
// text is empty and no statement built on it is valid, so callers need at least one row.
QString valueRows(int columns, int rows)
{
    const QString one = placeholders(columns);
    QStringList all;
    for (int r = 0; r < rows; ++r)
        all.append(one);
    return all.join(QLatin1Char(','));
}

// Keeps the order of `columns`. Names are compared exactly, letter case included: a key column
// spelled differently in the two lists would be taken for a value column and updated.
QStringList nonKeyColumns(const QStringList& columns, const QStringList& keyColumns)
{
    QStringList rest;
    for (const QString& c : columns) {
        if (!keyColumns.contains(c))
            rest.append(c);
    }
    return rest;
}

// The MERGE of SQL Server: the new rows as a table S, matched on the key.
QString mergeText(const QString& table, const QStringList& columns, const QStringList& keyColumns, int rows,
                  bool update)
{
    // Keys IDX and DTM give "T.IDX=S.IDX AND T.DTM=S.DTM". The key list must not be empty, as ON
    // needs a condition.
    QStringList on;
    for (const QString& k : keyColumns)
        on.append(QStringLiteral("T.") + k + QStringLiteral("=S.") + k);
    QStringList sourceColumns;
    for (const QString& c : columns)
        sourceColumns.append(QStringLiteral("S.") + c);
    // HOLDLOCK keeps the examined key range locked until the transaction ends. Without it another
    // session could insert the same key between the match and the insert, and the unique key would
    // then refuse this statement.
    QString text = QStringLiteral("MERGE INTO ") + table + QStringLiteral(" WITH (HOLDLOCK) AS T USING (VALUES ") +
                   valueRows(int(columns.size()), rows) + QStringLiteral(") AS S (") + columns.join(QLatin1Char(',')) +
                   QStringLiteral(") ON ") + on.join(QStringLiteral(" AND "));
    // Without this branch a matched row is left as it is, which makes the same MERGE an insert
    // that ignores stored rows. With it, at least one column must lie outside the key, or the SET
    // list is empty.
    if (update) {
        QStringList set;
        for (const QString& c : nonKeyColumns(columns, keyColumns))
            set.append(c + QStringLiteral("=S.") + c);
        text += QStringLiteral(" WHEN MATCHED THEN UPDATE SET ") + set.join(QLatin1Char(','));
    }
    // SQL Server demands the closing semicolon after a MERGE.
    return text + QStringLiteral(" WHEN NOT MATCHED THEN INSERT (") + columns.join(QLatin1Char(',')) +
           QStringLiteral(") VALUES (") + sourceColumns.join(QLatin1Char(',')) + QStringLiteral(");");
}

// The tables of a shared history in a server's words: `counter` the
// automatic key, `text` a text column compared without regard to case,
// `plain` any other text, `date` a naive date-time.
struct ServerTypes {
    QString counter;
    QString integer;
    QString real;
    QString date;
    // Functions rather than words, because the width stands inside the type and the collation
    // after it: width 16 gives "VARCHAR(16) COLLATE voran_nocase" on PostgreSQL.
    QString (*text)(int width);
    QString (*plain)(int width);
    QString count;  // the key column's name as the server writes it
};

// `create` gives the words before a table's name: its creation when it is missing.
QStringList schemaStatements(const ServerTypes& s, QString (*create)(const QString& name))
{
    // The name is used twice: `create` may need it for its test of existence, and the CREATE TABLE
    // words it returns must be followed by it.
    const auto table = [&](const QString& name, const QString& body) {
        return create(name) + name + QStringLiteral(" (") + body + QLatin1Char(')');
    };
    const QString i = s.integer;
    const QString r = s.real;
    const QString d = s.date;
    // The repeated columns of VORANHIST4: VAL1 to VAL9 as numbers and TXT1 to TXT5 as plain text
    // of 64 characters.
    QStringList vals;
    for (int n = 1; n <= 9; ++n)
        vals.append(QStringLiteral("VAL%1 ").arg(n) + r);
    QStringList txts;
    for (int n = 1; n <= 5; ++n)
        txts.append(QStringLiteral("TXT%1 ").arg(n) + s.plain(64));
    // The UNIQUE constraints are what the upserts rely on: PostgreSQL accepts ON CONFLICT only for
    // columns that carry such a key, so a changed constraint needs the same change in the callers'
    // key columns. There are no foreign keys, so the server does not check that a TID or IDX
    // refers to an existing row.
    return {
        table(QStringLiteral("VORANHIST1"),
              s.count + QLatin1Char(' ') + s.counter + QStringLiteral(" PRIMARY KEY,TASKNM ") + s.text(64) +
                  QStringLiteral(" NOT NULL,TASKDSC ") + s.plain(255) + QStringLiteral(",TASKPRFX ") + s.plain(16) +
                  QStringLiteral(",USR ") + s.text(16) + QStringLiteral(",DTM ") + d + QStringLiteral(",BDT ") +
                  s.plain(255) + QStringLiteral(",CONSTRAINT VORANHIST1_TASKNM UNIQUE (TASKNM)")),
        table(QStringLiteral("VORANHIST"),
              s.count + QLatin1Char(' ') + s.counter + QStringLiteral(" PRIMARY KEY,TID ") + i +
                  QStringLiteral(" NOT NULL,QTP ") + s.text(4) + QStringLiteral(" NOT NULL,QID ") + i +
                  QStringLiteral(" NOT NULL,QNM ") + s.text(16) + QStringLiteral(",CID ") + i +
                  QStringLiteral(" NOT NULL,CNM ") + s.text(16) +
                  QStringLiteral(",CONSTRAINT VORANHIST_LINE_ID UNIQUE (TID,QTP,QID,CID)")),
        table(QStringLiteral("VORANHIST2"),
              QStringLiteral("IDX ") + i + QStringLiteral(" NOT NULL,DTM ") + d + QStringLiteral(" NOT NULL,CD ") + i +
                  QStringLiteral(" NOT NULL,QUT ") + s.text(16) + QStringLiteral(",MTP ") + s.text(1) +
                  QStringLiteral(",MTAG ") + s.text(64) + QStringLiteral(",MVAL ") + r + QStringLiteral(",RVAL ") + r +
                  QStringLiteral(",MERR ") + r + QStringLiteral(",CONSTRAINT VORANHIST2_LINE_ID UNIQUE (IDX,DTM,CD)")),
        table(QStringLiteral("VORANHIST3"),
              QStringLiteral("IDX ") + i + QStringLiteral(" NOT NULL,DTM ") + d + QStringLiteral(" NOT NULL,CD ") + i +
                  QStringLiteral(" NOT NULL,COMM ") + s.plain(255) +
                  QStringLiteral(",CONSTRAINT VORANHIST3_LINE_ID UNIQUE (IDX,DTM,CD)")),
        table(QStringLiteral("VORANHIST4"),
              QStringLiteral("IDX ") + i + QStringLiteral(" NOT NULL,DTM ") + d + QStringLiteral(" NOT NULL,CD ") + i +
                  QStringLiteral(" NOT NULL,TP ") + i + QStringLiteral(" NOT NULL,QUT ") + s.text(16) +
                  QLatin1Char(',') + vals.join(QLatin1Char(',')) + QLatin1Char(',') + txts.join(QLatin1Char(',')) +
                  QStringLiteral(",CONSTRAINT VORANHIST4_LINE_ID UNIQUE (IDX,DTM,CD)")),
        table(QStringLiteral("VORANHIST5"),
              QStringLiteral("IDX ") + i + QStringLiteral(" NOT NULL,NUM ") + i + QStringLiteral(" NOT NULL,DTM ") + d +
                  QStringLiteral(" NOT NULL,USR ") + s.text(16) + QStringLiteral(" NOT NULL,QUT ") + s.text(16) +
                  QStringLiteral(",MTP ") + s.text(1) + QStringLiteral(",MVAL ") + r + QStringLiteral(",MERR ") + r +
                  QStringLiteral(",COMM ") + s.plain(90) + QStringLiteral(",DTM2 ") + d + QStringLiteral(",USR2 ") +
                  s.text(16) + QStringLiteral(",CONSTRAINT VORANHIST5_LINE_ID UNIQUE (IDX,NUM,DTM)")),
    };
}

// The collation must exist before a table names it; SharedHistorySchema therefore creates it
// first.
QString pgText(int width)
{
    return QStringLiteral("VARCHAR(%1) COLLATE voran_nocase").arg(width);
}
QString pgPlain(int width)
{
    return QStringLiteral("VARCHAR(%1)").arg(width);
}
// CI ignores letter case and AS keeps accents apart, the same rule as the PostgreSQL collation
// follows.
QString msText(int width)
{
    return QStringLiteral("NVARCHAR(%1) COLLATE Latin1_General_100_CI_AS").arg(width);
}
QString msPlain(int width)
{
    return QStringLiteral("NVARCHAR(%1)").arg(width);
}

// The name is not needed here: IF NOT EXISTS tests the one that follows it.
QString pgCreate(const QString&)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ");
}
// N'U' limits the test to user tables, and the IF governs just the CREATE TABLE after it. A table
// that exists is not altered, so a column added to the template does not reach it.
QString msCreate(const QString& name)
{
    return QStringLiteral("IF OBJECT_ID(N'") + name + QStringLiteral("', N'U') IS NULL CREATE TABLE ");
}

}  // namespace

// Every QODBC connection counts as SQL Server, whatever the data source behind it. Any other
// driver name, an empty one included, falls to SQLite.
HistDialect DialectOf(const Db& db)
{
    const QString driver = db.connection().driverName();
    if (driver == QLatin1String("QPSQL"))
        return HistDialect::PostgreSql;
    if (driver == QLatin1String("QODBC"))
        return HistDialect::SqlServer;
    return HistDialect::SQLite;
}

QString BeginWriteText(HistDialect dialect)
{
    return dialect == HistDialect::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QString();
}

// SQLite does not use `keyColumns`: OR IGNORE skips a row that breaks any unique key, and also one
// with a null in a NOT NULL column, which the servers report as an error. A new key given twice in
// one statement is stored once by SQLite and PostgreSQL, but makes the MERGE fail at the table's
// unique key.
QString InsertIgnoreText(HistDialect dialect, const QString& table, const QStringList& columns,
                         const QStringList& keyColumns, int rows)
{
    const QString list = columns.join(QLatin1Char(','));
    const QString values = valueRows(int(columns.size()), rows);
    switch (dialect) {
    case HistDialect::SQLite:
        return QStringLiteral("INSERT OR IGNORE INTO ") + table + QStringLiteral(" (") + list +
               QStringLiteral(") VALUES ") + values;
    case HistDialect::PostgreSql:
        return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + list + QStringLiteral(") VALUES ") +
               values + QStringLiteral(" ON CONFLICT (") + keyColumns.join(QLatin1Char(',')) +
               QStringLiteral(") DO NOTHING");
    case HistDialect::SqlServer:
        return mergeText(table, columns, keyColumns, rows, false);
    }
    return QString();
}

// A key may occur only once among the rows of one statement: PostgreSQL and SQL Server refuse to
// change the same row twice, while SQLite lets the last one win. At least one column must lie
// outside the key.
QString UpsertText(HistDialect dialect, const QString& table, const QStringList& columns,
                   const QStringList& keyColumns, int rows)
{
    if (dialect == HistDialect::SqlServer)
        return mergeText(table, columns, keyColumns, rows, true);
    // "excluded" is the row that could not be inserted. Columns IDX, DTM, CD, MVAL with the first
    // three as key give "MVAL=excluded.MVAL".
    QStringList set;
    for (const QString& c : nonKeyColumns(columns, keyColumns))
        set.append(c + QStringLiteral("=excluded.") + c);
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
           QStringLiteral(") VALUES ") + valueRows(int(columns.size()), rows) + QStringLiteral(" ON CONFLICT (") +
           keyColumns.join(QLatin1Char(',')) + QStringLiteral(") DO UPDATE SET ") + set.join(QLatin1Char(','));
}

// One row whose key is stored already makes the whole statement fail, with none of its rows kept.
QString InsertRowsText(const QString& table, const QStringList& columns, int rows)
{
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
           QStringLiteral(") VALUES ") + valueRows(int(columns.size()), rows);
}

int UpsertRowLimit(HistDialect dialect, int columns)
{
    // SQLite binds up to 32766 values, PostgreSQL 65535, SQL Server 2100.
    // SQLite's driver looks every bound value up among all the statement's
    // parameters, a cost that grows with the square of the values of one
    // statement: its statements stay short.
    const int values = dialect == HistDialect::SqlServer ? 2000 : 30000;
    // For 19 columns SQL Server gets 2000 / 19 = 105 rows; for 9 columns 222, which the cap below
    // cuts to 200. SQLite's 3333 rows for 9 columns come down to 50. A column count of 0 is taken
    // as 1 to avoid dividing by zero.
    const int rows = values / std::max(columns, 1);
    const int most = dialect == HistDialect::SqlServer ? 200 : dialect == HistDialect::SQLite ? 50 : 500;
    // Never below 1, so that a caller stepping through its rows by this number always advances.
    return std::max(1, std::min(rows, most));
}

// On the servers this ignores case only for columns declared with the `text` type of the schema;
// the `plain` ones, such as TASKDSC, have no such collation. On SQLite the function around the
// column keeps a plain index on it from being used.
QString TextEqualsText(HistDialect dialect, const QString& column)
{
    if (dialect == HistDialect::SQLite)
        return QStringLiteral("casefold(") + column + QStringLiteral(")=casefold(?)");
    return column + QStringLiteral("=?");
}

// `body` starts with the column list, without SELECT, and may end in ORDER BY, after which LIMIT
// still fits. Without an ORDER BY the database is free to choose the row.
QString SelectFirstRowText(HistDialect dialect, const QString& body)
{
    if (dialect == HistDialect::SqlServer)
        return QStringLiteral("SELECT TOP 1 ") + body;
    return QStringLiteral("SELECT ") + body + QStringLiteral(" LIMIT 1");
}

// All three forms give the same text, so days from different databases compare equal. SQLite cuts
// it from the stored text: "2024-03-05 07:00:00" gives "2024-03-05".
QString DayOfText(HistDialect dialect, const QString& column)
{
    switch (dialect) {
    case HistDialect::SQLite:
        return QStringLiteral("substr(") + column + QStringLiteral(",1,10)");
    case HistDialect::PostgreSql:
        return QStringLiteral("to_char(") + column + QStringLiteral(",'YYYY-MM-DD')");
    case HistDialect::SqlServer:
        return QStringLiteral("CONVERT(char(10),") + column + QStringLiteral(",23)");
    }
    return QString();
}

// In the SQLite text the hour stands at characters 12 and 13, counted from 1: "2024-03-05
// 07:00:00" gives "07", and the cast makes it 7. EXTRACT does not return an integer, hence the
// cast for PostgreSQL.
QString HourOfText(HistDialect dialect, const QString& column)
{
    switch (dialect) {
    case HistDialect::SQLite:
        return QStringLiteral("CAST(substr(") + column + QStringLiteral(",12,2) AS INTEGER)");
    case HistDialect::PostgreSql:
        return QStringLiteral("CAST(EXTRACT(HOUR FROM ") + column + QStringLiteral(") AS INTEGER)");
    case HistDialect::SqlServer:
        return QStringLiteral("datepart(hour,") + column + QLatin1Char(')');
    }
    return QString();
}

// Both forms hold exactly one "?", so the caller binds the tag the same way. The text depends on
// the tag, though: a statement prepared for "TC101" must not be reused for "TČ101".
QString TagEqualsText(HistDialect dialect, const QString& column, const QString& tag)
{
    if (dialect == HistDialect::SQLite) {
        // One character beyond ASCII is enough for the folded comparison, since SQLite's built-in
        // NOCASE folds only A to Z.
        for (const QChar c : tag) {
            if (c.unicode() > 0x7f)
                return TextEqualsText(dialect, column);
        }
    }
    return column + QStringLiteral("=?");
}

QStringList SharedHistorySchema(HistDialect dialect)
{
    switch (dialect) {
    case HistDialect::SQLite:
        return {};
    case HistDialect::PostgreSql: {
        // A collation of the ICU library that ignores letter case alone (not
        // accents), for every name and tag the program looks up.
        QStringList statements = {
            QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_collation WHERE collname='voran_nocase') "
                           "THEN CREATE COLLATION voran_nocase (provider=icu, locale='und-u-ks-level2', "
                           "deterministic=false); END IF; END $$"),
        };
        const ServerTypes types{QStringLiteral("SERIAL"), QStringLiteral("INTEGER"), QStringLiteral("DOUBLE PRECISION"),
                                QStringLiteral("TIMESTAMP WITHOUT TIME ZONE"), pgText, pgPlain, QStringLiteral("COUNT")};
        // The order matters: collation, then tables, then indexes. Each statement does nothing
        // where its object exists, so the whole list can be run again.
        statements += schemaStatements(types, pgCreate);
        return statements + SharedHistoryIndexes(dialect);
    }
    case HistDialect::SqlServer: {
        const ServerTypes types{QStringLiteral("INT IDENTITY(1,1)"), QStringLiteral("INT"), QStringLiteral("FLOAT"),
                                QStringLiteral("DATETIME2(0)"), msText, msPlain, QStringLiteral("[COUNT]")};
        return schemaStatements(types, msCreate) + SharedHistoryIndexes(dialect);
    }
    }
    return {};
}

QStringList SharedHistoryIndexes(HistDialect dialect)
{
    // The values by period, by tag, and of one variable over a range of
    // periods with the columns a trend reads, so that a trend is read from
    // the index alone.
    const struct {
        const char* name;
        const char* columns;
    } indexes[] = {{"VORANHIST2_DTM", "(DTM,CD)"},
                   {"VORANHIST2_MTAG", "(MTAG,CD,DTM)"},
                   {"VORANHIST2_TREND", "(IDX,CD,DTM) INCLUDE (QUT,MTP,MVAL,RVAL)"}};
    QStringList statements;
    // PostgreSQL gets "CREATE INDEX IF NOT EXISTS VORANHIST2_DTM ON VORANHIST2 (DTM,CD)"; SQL
    // Server looks the name up in its catalogue instead. SQLite matches neither branch and the
    // list stays empty.
    for (const auto& index : indexes) {
        const QString name = QString::fromLatin1(index.name);
        const QString create = name + QStringLiteral(" ON VORANHIST2 ") + QString::fromLatin1(index.columns);
        if (dialect == HistDialect::PostgreSql)
            statements.append(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + create);
        else if (dialect == HistDialect::SqlServer)
            statements.append(QStringLiteral("IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name=N'") + name +
                              QStringLiteral("') CREATE INDEX ") + create);
    }
    return statements;
}

void AddMissingSharedHistoryIndexes(const Db& server)
{
    const HistDialect dialect = DialectOf(server);
    for (const QString& statement : SharedHistoryIndexes(dialect)) {
        if (dialect == HistDialect::PostgreSql) {
            // Creating an index that exists still waits for the writers of
            // the table: the catalogue is asked first.
            const QString name = statement.section(QLatin1Char(' '), 5, 5).toLower();
            bool found = false;
            // Only `found` matters; the value read is not used.
            RetrieveStrValue(server, SqlStatement(QStringLiteral("SELECT 1 FROM pg_indexes WHERE indexname=?"), {name}),
                             false, &found);
            if (found)
                continue;
        }
        // A login that may not create indexes keeps the history as it is.
        RunStatement(server, SqlStatement(statement));
    }
}

// Stops at the first failure. No transaction is opened here, so what was created before it may
// remain, and a later call passes over it. For a SQLite handle the schema is empty: the result is
// true and nothing is created.
bool CreateSharedHistoryTables(const Db& server, QString& why)
{
    why.clear();
    if (!server.isOpen()) {
        why = QStringLiteral("The server is not connected.");
        return false;
    }
    for (const QString& statement : SharedHistorySchema(DialectOf(server))) {
        const ExecResult r = RunStatement(server, SqlStatement(statement));
        if (r.error.failed()) {
            why = statement + QStringLiteral(": ") + r.error.description;
            return false;
        }
    }
    return true;
}

}  // namespace voran
