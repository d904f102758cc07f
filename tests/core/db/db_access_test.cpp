#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_report.h"
#include "core/db/db_schema.h"
#include "core/db/prepared_statement.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>

#include <algorithm>
#include <iterator>

namespace voran {
namespace {

class DbAccess : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::recorder().clear();
        folder = test::freshFolder("dbaccess");
        DbError error;
        db = Db::openFile(folder + "T.DB", true, &error);
        ASSERT_TRUE(db.isOpen()) << error.description.toStdString();
        ASSERT_TRUE(ExecuteSql(db, "CREATE TABLE T (A TEXT(8) COLLATE NOCASE, B DOUBLE)"));
        reports.clear();
        dbReport().hooks.reportError = [this](const QString& p, const QString& e) { reports.append(p + "|" + e); };
        dbReport().hooks.debugLog = [this](const QString& t) { debug.append(t); };
    }
    void TearDown() override
    {
        dbReport().hooks = {};
        gAppState = AppState{};
        db.close();
    }
    // The rows of table V that match `where`, in the order of N: each of the
    // comma-separated columns quoted as SQLite holds it, type and all.
    QStringList quotedRows(const QString& columns, const char* where) const
    {
        const Recordset rs = OpenRecordset(
            db, SqlStatement(QStringLiteral("SELECT quote(") + columns.split(',').join(QStringLiteral("),quote(")) +
                             QStringLiteral(") FROM V WHERE ") + QString::fromLatin1(where) +
                             QStringLiteral(" ORDER BY N")));
        QStringList lines;
        for (const QVariantList& row : rs.rows) {
            QStringList fields;
            for (const QVariant& v : row)
                fields.append(v.toString());
            lines.append(fields.join('|'));
        }
        return lines;
    }
    QString folder;
    Db db;
    QStringList reports;
    QStringList debug;
};

TEST_F(DbAccess, ExecuteDmlTellsWhetherRowsChanged)
{
    EXPECT_TRUE(ExecuteDML(db, SqlStatement("INSERT INTO T (A,B) VALUES(?,?)", {"x", 1.5}), true));
    EXPECT_FALSE(ExecuteDML(db, SqlStatement("UPDATE T SET B=2 WHERE A=?", {"nobody"}), true));
    EXPECT_TRUE(reports.isEmpty());
    // The connection route reports success whenever the statement ran.
    Db conn = Db::openConnectionFile(folder + "T.DB");
    EXPECT_TRUE(ExecuteDML(conn, SqlStatement("UPDATE T SET B=2 WHERE A=?", {"nobody"}), true));
}

TEST_F(DbAccess, FailuresReportOnlyWhenAskedAndNeverHoldValues)
{
    EXPECT_FALSE(ExecuteDML(db, SqlStatement("INSERT INTO NOPE (A) VALUES(?)", {"secret"}), false));
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_FALSE(ExecuteDML(db, SqlStatement("INSERT INTO NOPE (A) VALUES(?)", {"secret"}), true));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith("ExecuteDML|"));
    EXPECT_TRUE(reports[0].contains("INSERT INTO NOPE"));
    EXPECT_FALSE(reports[0].contains("secret"));
}

TEST_F(DbAccess, AutomaticModeLogsInsteadOfShowingExceptDuplicates)
{
    ASSERT_TRUE(ExecuteSql(db, "CREATE UNIQUE INDEX LINE_ID_T ON T (A)"));
    ASSERT_TRUE(ExecuteDML(db, SqlStatement("INSERT INTO T (A) VALUES(?)", {"k"}), true));
    gAppState.AutomaticMode = true;
    EXPECT_FALSE(ExecuteDML(db, SqlStatement("INSERT INTO T (A) VALUES(?)", {"K"}), true));  // duplicate, any case
    EXPECT_TRUE(debug.isEmpty());
    EXPECT_FALSE(ExecuteDML(db, "DELETE FROM NOPE", true));
    EXPECT_TRUE(reports.isEmpty());
    ASSERT_EQ(debug.size(), 1);
    EXPECT_EQ(debug[0], "ExecuteDML failed: DELETE FROM NOPE");
}

TEST_F(DbAccess, RetrieveStrValueTellsNullFromBlank)
{
    ASSERT_TRUE(ExecuteDML(db, SqlStatement("INSERT INTO T (A,B) VALUES(?,?)", {QVariant(), 1.0}), true));
    ASSERT_TRUE(ExecuteDML(db, SqlStatement("INSERT INTO T (A,B) VALUES(?,?)", {"   ", 2.0}), true));
    bool found = true;
    EXPECT_EQ(RetrieveStrValue(db, "SELECT A FROM T WHERE B=1", true, &found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(RetrieveStrValue(db, "SELECT A FROM T WHERE B=2", true, &found), "");
    EXPECT_TRUE(found);
    EXPECT_EQ(RetrieveStrValue(db, "SELECT B FROM T WHERE B=2", true, &found), "2");
    EXPECT_EQ(RetrieveStrValue(db, "SELECT A FROM T WHERE B=3", true, &found), "");
    EXPECT_FALSE(found);
    // A failing read is traced in the debug log whatever the report flag.
    EXPECT_EQ(RetrieveStrValue(db, "SELECT Z FROM T", false, &found), "");
    EXPECT_TRUE(reports.isEmpty());
    ASSERT_EQ(debug.size(), 1);
    EXPECT_TRUE(debug[0].startsWith("RetrieveStrValue:\r\nSQL \"SELECT Z FROM T\"\r\nError \""));
}

TEST_F(DbAccess, Retrieve3StrValuesNeedsThreeFields)
{
    ASSERT_TRUE(ExecuteDML(db, SqlStatement("INSERT INTO T (A,B) VALUES(?,?)", {" a ", 7.0}), true));
    QString a, b, c;
    bool found = true;
    Retrieve3StrValues(db, "SELECT A,B FROM T", true, a, b, c, found);
    EXPECT_EQ(a, "a");
    EXPECT_EQ(b, "7");
    EXPECT_EQ(c, "");
    EXPECT_FALSE(found);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith("Retrieve3StrValues|"));
    Retrieve3StrValues(db, "SELECT A,B,A FROM T", true, a, b, c, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(c, "a");
}

TEST_F(DbAccess, RowAndColumnReads)
{
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(ExecuteDML(db, SqlStatement("INSERT INTO T (A,B) VALUES(?,?)", {QString("r%1").arg(i), i}), true));
    bool found = false;
    EXPECT_EQ(RetrieveRowValues_JET(db, "SELECT A,B FROM T ORDER BY B", true, &found), QStringList({"r1", "1"}));
    EXPECT_TRUE(found);
    const ColumnTable cols = RetrieveColValues_JET(db, "SELECT A,B FROM T ORDER BY B", true, &found);
    ASSERT_EQ(cols.size(), 2);
    EXPECT_EQ(cols[0], QStringList({"r1", "r2", "r3"}));
    EXPECT_TRUE(RetrieveColValues_JET(db, "SELECT A FROM T WHERE B>9", true, &found).isEmpty());
    EXPECT_FALSE(found);
    const Recordset rs = OpenRecordset(db, "SELECT A,B FROM T ORDER BY B");
    EXPECT_EQ(ReadRecordsetRow(rs, 7), QStringList({"", ""}));  // past the end: right length, empty
    const RowTable rows = RecordsetToArray(rs);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2], QStringList({"r3", "3"}));
    EXPECT_TRUE(IsRowTableEmpty(RecordsetToArray(OpenRecordset(db, "SELECT A,B FROM T WHERE B>9"))));
}

// A statement read again and again runs on the query that the connection
// keeps for its text: the same rows and values as a query of its own, with
// other values bound each time, and a statement that failed is prepared
// anew once what it needs is there.
TEST_F(DbAccess, AKeptQueryReadsWhatAQueryOfItsOwnReads)
{
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(ExecuteDML(db, SqlStatement("INSERT INTO T (A,B) VALUES(?,?)", {QString("r%1").arg(i), i}), true));
    const QString select = QStringLiteral("SELECT A,B,B*2 FROM T WHERE B>=? ORDER BY B");
    for (int from : {3, 1, 5, 2}) {
        const long long before = StatementsRun();
        const Recordset kept = OpenRecordset(db, SqlStatement(select, {from}));
        EXPECT_EQ(StatementsRun(), before + 1);
        // The query of its own: the same statement while the kept one is lent.
        const KeptQuery lent = db.keptQuery(select);
        ASSERT_TRUE(lent);
        EXPECT_TRUE(lent.prepared());
        const Recordset own = OpenRecordset(db, SqlStatement(select, {from}));
        ASSERT_TRUE(kept.valid && own.valid);
        EXPECT_EQ(kept.fields, own.fields);
        EXPECT_EQ(kept.rows, own.rows);
        EXPECT_EQ(kept.rows.size(), std::max(0, 5 - from));
    }
    const QString missing = QStringLiteral("SELECT X FROM LATER WHERE X>?");
    EXPECT_FALSE(OpenRecordset(db, SqlStatement(missing, {0})).valid);
    ASSERT_TRUE(ExecuteSql(db, "CREATE TABLE LATER (X INTEGER)"));
    ASSERT_TRUE(ExecuteSql(db, "INSERT INTO LATER VALUES (7)"));
    const Recordset later = OpenRecordset(db, SqlStatement(missing, {0}));
    ASSERT_TRUE(later.valid);
    EXPECT_EQ(later.rows, QList<QVariantList>({{qlonglong(7)}}));
}

// A kept query follows the table it reads: columns that were added or a
// table made anew with others are read as they now are.
TEST_F(DbAccess, AKeptQueryReadsTheTableAsItIsNow)
{
    ASSERT_TRUE(ExecuteSql(db, "INSERT INTO T (A,B) VALUES ('x',1)"));
    const SqlStatement all(QStringLiteral("SELECT * FROM T"));
    EXPECT_EQ(OpenRecordset(db, all).fields, QStringList({"A", "B"}));
    ASSERT_TRUE(ExecuteSql(db, "ALTER TABLE T ADD COLUMN C INTEGER DEFAULT 5"));
    const Recordset added = OpenRecordset(db, all);
    EXPECT_EQ(added.fields, QStringList({"A", "B", "C"}));
    ASSERT_EQ(added.rows.size(), 1);
    EXPECT_EQ(added.rows[0].value(2).toInt(), 5);
    ASSERT_TRUE(ExecuteSql(db, "DROP TABLE T"));
    EXPECT_FALSE(OpenRecordset(db, all).valid);
    ASSERT_TRUE(ExecuteSql(db, "CREATE TABLE T (Z TEXT)"));
    ASSERT_TRUE(ExecuteSql(db, "INSERT INTO T VALUES ('z')"));
    const Recordset anew = OpenRecordset(db, all);
    EXPECT_EQ(anew.fields, QStringList({"Z"}));
    EXPECT_EQ(anew.rows, QList<QVariantList>({{QStringLiteral("z")}}));
}

// A kept query holds no lock once it is given back, even when the read
// stopped before the last row: another connection writes the file at once
// (it would wait out its busy time and fail otherwise). Closing the
// connection lets its queries go without a word from Qt SQL.
TEST_F(DbAccess, AKeptQueryHoldsNoLockAndGoesWithItsConnection)
{
    for (int i = 1; i <= 50; ++i)
        ASSERT_TRUE(ExecuteDML(db, SqlStatement("INSERT INTO T (A,B) VALUES(?,?)", {QString("r%1").arg(i), i}), true));
    const SqlStatement first(QStringLiteral("SELECT A FROM T ORDER BY B"));
    ASSERT_EQ(OpenRecordset(db, first, 1).rows.size(), 1);
    DbError error;
    Db other = Db::openFile(folder + "T.DB", false, &error);
    ASSERT_TRUE(other.isOpen()) << error.description.toStdString();
    ExecuteSql(other, "PRAGMA busy_timeout=200");
    EXPECT_TRUE(ExecuteSql(other, "INSERT INTO T (A,B) VALUES ('w',99)"));
    EXPECT_EQ(OpenRecordset(db, first).rows.size(), 51);
    other.close();

    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings.append(text); });
    db.close();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    db = Db::openFile(folder + "T.DB", false, &error);
    ASSERT_TRUE(db.isOpen());
    EXPECT_EQ(OpenRecordset(db, first).rows.size(), 51);
}

TEST_F(DbAccess, RefusedNamesNeverRun)
{
    const SqlStatement s = SqlBuilder().sql("DROP TABLE ").name("T; DROP TABLE T").build();
    EXPECT_TRUE(s.isRefused());
    EXPECT_FALSE(ExecuteDML(db, s, false));
    EXPECT_TRUE(TableExists(db, "T"));
}

TEST_F(DbAccess, ColumnTypesFromDeclarations)
{
    ASSERT_TRUE(CreateTable(db, "HIST2"));
    const struct {
        const char* column;
        int size;
        const char* word;
    } cases[] = {{"IDX", 2, "NUMBER"}, {"DTM", 8, "DATE"}, {"QUT", 16, "TEXT"}, {"MVAL", 8, "NUMBER"},
                 {"MISSING", 0, "UNKNOWN"}};
    for (const auto& c : cases) {
        QString word;
        EXPECT_EQ(GetColumnType(db, "HIST2", c.column, word), c.size) << c.column;
        EXPECT_EQ(word, c.word) << c.column;
    }
}

TEST(DbHandle, RefusesAnAccessFileAndLeavesItAsItWas)
{
    const QString folder = test::freshFolder("jet");
    const QByteArray jet = QByteArray("\x00\x01\x00\x00Standard Jet DB\x00 rest of file", 36);
    QFile f(folder + "OLD.DB");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(jet);
    f.close();
    DbError error;
    EXPECT_FALSE(Db::openFile(folder + "OLD.DB", true, &error).isOpen());
    EXPECT_EQ(error.number, dberr::kUnrecognizedFormat);
    Db handle;
    test::recorder().clear();
    EXPECT_FALSE(OpenOrCreateDatabase(folder + "OLD.MDB", "USERS", handle, false));
    EXPECT_FALSE(handle.isOpen());
    EXPECT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::readFile(folder + "OLD.DB"), jet);
}

TEST(ErrorFilter, PassesExistingObjectsAndReportsTheRest)
{
    test::recorder().clear();
    QStringList reports;
    dbReport().hooks.reportError = [&](const QString& p, const QString&) { reports.append(p); };
    for (int n : {53, 91, 3010, 3061, 3112, 3204, 3211, 3262, 3375, 3380})
        EXPECT_TRUE(IsResumableDbError(n, "", "X")) << n;
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_FALSE(IsResumableDbError(3022, "dup", ""));
    EXPECT_EQ(reports, QStringList({"Resume_AfterError"}));
    EXPECT_FALSE(IsResumableDbError(3055, "", "Proc"));
    EXPECT_EQ(test::recorder().beeps, 1);
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, "Invalid file name!");
    EXPECT_EQ(test::recorder().shown[0].title, "Proc");
    dbReport().hooks = {};
}

}  // namespace
}  // namespace voran

namespace voran {
namespace {

TEST_F(DbAccess, APreparedStatementStoresWhatAStatementOfItsOwnStores)
{
    // Each value as SQLite holds it, type and all: null of any kind, a null
    // and an empty text, whole numbers, numbers, texts beyond ASCII, a date
    // (through Qt SQL).
    ASSERT_TRUE(ExecuteSql(db, "CREATE TABLE V (N INTEGER, A, B SMALLINT, C DATETIME, D TEXT(16))"));
    const QList<QVariantList> rows = {
        {1, QVariant(), QVariant(QMetaType(QMetaType::Double)), QString(), QStringLiteral("")},
        {2, qlonglong(1) << 40, 7, QStringLiteral("2026-12-16 00:00:00"), QStringLiteral("Tč101")},
        {3, 1.25, true, QStringLiteral("12"), QDate(2026, 12, 16)},
        {4, QVariant(QMetaType(QMetaType::QString)), -3, 2.5e-300, QStringLiteral("m3/h")},
    };
    const QString insert = QStringLiteral("INSERT INTO V (N,A,B,C,D) VALUES (?,?,?,?,?)");
    PreparedStatement prepared(db, insert);
    for (const QVariantList& row : rows) {
        ASSERT_FALSE(RunStatement(db, SqlStatement(insert, row)).error.failed());
        QVariantList again = row;
        again[0] = row[0].toInt() + 10;
        const ExecResult r = prepared.run(again);
        ASSERT_FALSE(r.error.failed()) << r.error.description.toStdString();
        EXPECT_EQ(r.rowsAffected, 1);
    }
    const auto stored = [this](const char* where) { return quotedRows("A,B,C,D", where); };
    EXPECT_EQ(stored("N>10"), stored("N<10"));
    EXPECT_EQ(stored("N<10").size(), 4);

    // A failure is the engine's, in its words.
    PreparedStatement wrong(db, QStringLiteral("INSERT INTO NOPE (A) VALUES (?)"));
    EXPECT_TRUE(wrong.run({1}).error.description.contains(QStringLiteral("NOPE")));
}

TEST_F(DbAccess, ARowStatementStoresWhatAPreparedStatementStores)
{
    // Values bound one by one store as a prepared statement stores them; a
    // text bound as a text is never Null; a value bound stays for the rows
    // after it.
    ASSERT_TRUE(ExecuteSql(db, "CREATE TABLE V (N INTEGER, A, C DATETIME, D TEXT(4) CHECK(length(D)<=4))"));
    const QString insert = QStringLiteral("INSERT INTO V (N,A,C,D) VALUES (?,?,?,?)");
    const QString when = QStringLiteral("2026-12-16 00:00:00");
    const struct {
        QVariant a;
        QString d;
    } rows[] = {
        {QVariant(), QString()},
        {QVariant(QMetaType(QMetaType::Double)), QStringLiteral("")},
        {qlonglong(1) << 40, QStringLiteral("Tč10")},
        {7, QStringLiteral("m3/h")},
        {true, QStringLiteral("kg")},
        {2.5e-300, QStringLiteral("%")},
        {QVariant(QMetaType(QMetaType::QString)), QStringLiteral("x")},
    };
    PreparedStatement prepared(db, insert);
    SqliteRowStatement row(db, insert);
    ASSERT_TRUE(row.ready()) << row.error().description.toStdString();
    row.bindValue(3, when);
    for (int n = 0; n < int(std::size(rows)); ++n) {
        const QString d = rows[n].d.isNull() ? QStringLiteral("") : rows[n].d;
        ASSERT_FALSE(prepared.run({n, rows[n].a, when, d}).error.failed());
        row.bindInteger(1, n + 100);
        row.bindValue(2, rows[n].a);
        row.bindText(4, rows[n].d);
        const ExecResult r = row.run();
        ASSERT_FALSE(r.error.failed()) << r.error.description.toStdString();
        EXPECT_EQ(r.rowsAffected, 1);
    }
    const auto stored = [this](const char* where) { return quotedRows("A,C,D", where); };
    EXPECT_EQ(stored("N>=100"), stored("N<100"));
    EXPECT_EQ(stored("N<100").size(), int(std::size(rows)));

    // A row the engine refuses fails in its words and the next row is
    // stored; a value SQLite cannot hold fails the row before it runs.
    row.bindText(4, u"longer");
    EXPECT_TRUE(row.run().error.description.contains(QStringLiteral("CHECK"), Qt::CaseInsensitive));
    row.bindValue(2, QDate(2026, 12, 16));
    row.bindText(4, u"ok");
    EXPECT_TRUE(row.run().error.failed());
    row.bindValue(2, 1);
    EXPECT_EQ(row.run().rowsAffected, 1);
    EXPECT_EQ(stored("D='ok'").size(), 1);

    // Only on an SQLite file, and only a statement the engine takes.
    EXPECT_FALSE(SqliteRowStatement(Db(), insert).ready());
    SqliteRowStatement wrong(db, QStringLiteral("INSERT INTO NOPE (A) VALUES (?)"));
    EXPECT_FALSE(wrong.ready());
    EXPECT_TRUE(wrong.error().description.contains(QStringLiteral("NOPE")));
}

}  // namespace
}  // namespace voran
