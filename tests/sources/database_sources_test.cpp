// The database sources on real servers: MySQL sources on a MariaDB server of
// the test's own, Oracle sources through a data source name (the same server
// in its Oracle mode, with a view All_tables standing in for the catalogue),
// and SQL Server sources through FreeTDS against loopback ports where no
// server answers.

#include "core/config/ini_file.h"
#include "core/config/program_config.h"
#include "core/db/db_access.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "exchange/source_connections.h"
#include "history/local_pg_server.h"
#include "register_fixture.h"
#include "sources/database_connection.h"
#include "sources/local_mariadb_server.h"
#include "sources/query_execution.h"
#include "sources/source_connectors.h"
#include "sources/source_kinds.h"
#include "sources/table_tests.h"
#include "support/loopback_port.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QFile>
#include <QSqlDatabase>

#include <unistd.h>

namespace voran {
namespace {

using namespace source_kind;
using test::LocalMariaDbServer;

// This name is the section of the odbc.ini file and also the database field of the Oracle sources,
// so both must use the same constant. It shows again as "Data Source" in the long error message.
const QString kOracleDsn = QStringLiteral("VORAN_ORACLE_MODE");

// The user data source names of the MariaDB tests.
QString& odbcIni()
{
    // Filled by prepareServer once its work is done and read by each SetUp afterwards; it stays
    // empty if the preparation fails.
    static QString path;
    return path;
}

// The tables of the tests, made once per test program.
bool prepareServer(const LocalMariaDbServer& server, QString& why)
{
    // The session starts without a database of its own, so the statements below name the database
    // of each table.
    Db admin = server.connect(QString());
    if (!admin.isOpen()) {
        why = QStringLiteral("no connection");
        return false;
    }
    // The order matters: a database comes before its tables and the account before its grants. V
    // stays empty and VX gets two rows, so that tests can tell an empty table from a missing one
    // and from a filled one. The account may use both plant and other, so its rights alone would
    // not keep it out of the second.
    const char* statements[] = {
        "CREATE TABLE plant.V (TAG VARCHAR(20), VAL DOUBLE)",
        "CREATE TABLE plant.VX (X INT)",
        "INSERT INTO plant.VX VALUES (1), (2)",
        "CREATE TABLE plant.PADDED (ID INT, T VARCHAR(20), N VARCHAR(20))",
        "INSERT INTO plant.PADDED VALUES (1, '  ab  ', NULL)",
        "CREATE TABLE plant.OUTT (TAG VARCHAR(6), V DOUBLE)",
        "INSERT INTO plant.OUTT VALUES ('A', 1)",
        "CREATE DATABASE other",
        "CREATE TABLE other.SECRETS (X INT)",
        // An account whose password holds what would be further keys of a
        // connection text.
        "CREATE USER 'odd'@'%' IDENTIFIED BY 'a}b;DATABASE=other'",
        "GRANT ALL ON plant.* TO 'odd'@'%'",
        "GRANT ALL ON other.* TO 'odd'@'%'",
        // The Oracle catalogue of tables, compared byte for byte as Oracle does.
        "CREATE DATABASE ORA",
        "CREATE TABLE ORA.DATA (X INT)",
        "CREATE TABLE ORA.`lower` (X INT)",
        "CREATE VIEW ORA.All_tables AS SELECT CAST(table_schema AS BINARY) AS Owner, CAST(table_name AS BINARY) AS "
        "Table_name FROM information_schema.tables",
    };
    QStringList list;
    for (const char* s : statements)
        list << QString::fromLatin1(s);
    if (!LocalMariaDbServer::runAll(admin, list, why))
        return false;
    // The Oracle sources' data source name: the same server in its Oracle mode.
    const QString ini = test::freshFolder(QStringLiteral("odbc_ini")) + QStringLiteral("odbc.ini");
    if (!server.writeOracleModeDsn(ini, kOracleDsn, QStringLiteral("ORA"), why))
        return false;
    // Set last, so that a path here means both the tables and the data source name were made.
    odbcIni() = ini;
    return true;
}

QStringList debugLog()
{
    return test::TodaysDebugLog().split(QLatin1Char('\n'));
}

// Register fixture plus the debug log, a short login time and the server.
class DatabaseSources : public test::Register {
protected:
    // The log folder and the debug switch are set before a source connects, because tests read the
    // connection's log lines. A missing server ends the test here, before its body.
    void SetUp() override
    {
        test::Register::SetUp();
        gFolders.Logbook = test::freshFolder(QStringLiteral("database_sources_log"));
        gCfg.Debug = 1;
        ASSERT_TRUE(WriteIniValue(ProgramConfigPath(), QStringLiteral("SOURCES"), QStringLiteral("LOGINTIMEOUT"),
                                  QStringLiteral("5")));
        test::ServerAbsence why;
        server = LocalMariaDbServer::processServer(why);
        if (!server)
            VORAN_END_WITHOUT_SERVER(why);
        // The CREATE statements would fail on a second run, so they run once per test program. The
        // outcome is kept as a text, empty for success, so after a failure each later test stops
        // with the same reason and does not run on half-made tables. The word "failed" stands in
        // when no reason was given, since an empty text would count as success.
        static QString prepared;
        static bool tried = false;
        if (!tried) {
            tried = true;
            if (!prepareServer(*server, prepared) && prepared.isEmpty())
                prepared = QStringLiteral("failed");
        }
        ASSERT_TRUE(prepared.isEmpty()) << prepared.toStdString();
        // Set again for each test, because the PostgreSQL test in this program points the same
        // variable at its own file.
        qputenv("ODBCINI", QFile::encodeName(odbcIni()));
        // A session apart from the sources under test; the tests use it to count connections and
        // to change tables behind a source's back.
        admin = server->connect();
        ASSERT_TRUE(admin.isOpen());
    }
    void TearDown() override
    {
        // This also runs after a SetUp that ended early, when admin was not opened.
        admin.close();
        gCfg.Debug = 0;
        test::Register::TearDown();
    }

    // A MySQL source on the server (SRV "127.0.0.1:port"); its index.
    int mySqlSource(const QString& id, const QString& user, const QString& password,
                    const QString& db = LocalMariaDbServer::database())
    {
        // addSource appends to a list that starts at 1, so the count afterwards is the index of
        // the new entry.
        SourceTableEntry& e = addSource(id, kMySql, db);
        e.SRV = QStringLiteral("127.0.0.1:%1").arg(server->port());
        e.USR = user;
        e.PSW = password;
        return gSources.Count;
    }
    // For an Oracle source the database field holds the data source name and SRV the owner of the
    // tables, not a server address.
    int oracleSource(const QString& id, const QString& password, const QString& owner)
    {
        SourceTableEntry& e = addSource(id, kOracle, kOracleDsn);
        e.USR = LocalMariaDbServer::user();
        e.PSW = password;
        e.SRV = owner;
        return gSources.Count;
    }
    // Asked over the admin session, which is already open, so reading the counter does not raise
    // it. The tests can therefore compare exact numbers of attempts.
    long long attempts() const { return LocalMariaDbServer::connectionAttempts(admin); }
    // The opening of a failure message. When a server was contacted, the driver's text follows;
    // when the source lacks a user or database, this is the whole message.
    static QString shortMessage(int kindText, const QString& id)
    {
        return GetText(kindText) + QLatin1Char(' ') + id + QStringLiteral(" ... ");
    }

    LocalMariaDbServer* server = nullptr;
    Db admin;
};

TEST_F(DatabaseSources, MySqlSourceConnectsAndTestsItsTables)
{
    const int i = mySqlSource(QStringLiteral("MY"), LocalMariaDbServer::user(), LocalMariaDbServer::password());
    QString message;
    ASSERT_TRUE(ConnectMySqlSource(nullptr, i, message)) << message.toStdString();
    EXPECT_TRUE(message.isEmpty());
    SourceConnection* object = gSources[i].Connection.get();
    // The later calls take the plain connection object, so this makes sure first that it is a
    // database connection.
    ASSERT_NE(AsDatabase(object), nullptr);

    QString found;
    EXPECT_TRUE(MySqlTableExists(object, QStringLiteral("V"), found));
    EXPECT_EQ(found, QStringLiteral("V"));
    // "V_" as a LIKE pattern would match "VX"; the name is compared whole.
    EXPECT_FALSE(MySqlTableExists(object, QStringLiteral("V_"), found));
    EXPECT_TRUE(found.isEmpty());
    EXPECT_FALSE(MySqlTableExists(object, QStringLiteral("V%"), found));

    struct Case {
        const char* table;
        bool exists;
        int count;
    };
    // A missing table gives false and -1, an empty one true and 0. The last name holds a backtick
    // and a second statement; it must be taken as one odd table name, which does not exist.
    for (const Case& c : {Case{"MISSING", false, -1}, Case{"V", true, 0}, Case{"VX", true, 2},
                          Case{"V`; DROP TABLE VX; --", false, -1}}) {
        // Starts at a number that no case expects, so a count left unset would show.
        int count = 99;
        EXPECT_EQ(TableExists(object, QString::fromLatin1(c.table), count), c.exists) << c.table;
        EXPECT_EQ(count, c.count) << c.table;
        count = 99;
        EXPECT_EQ(CountTableRows(object, QString::fromLatin1(c.table), count), c.exists) << c.table;
        EXPECT_EQ(count, c.count) << c.table;
    }
    // Not a database connection: a beep and false.
    int count = 99;
    // The recorder adds up beeps over the test, so only the difference of one counts.
    const int beeps = test::recorder().beeps;
    EXPECT_FALSE(TableExists(nullptr, QStringLiteral("V"), count));
    EXPECT_EQ(count, -1);
    EXPECT_EQ(test::recorder().beeps, beeps + 1);
    EXPECT_FALSE(CountTableRows(nullptr, QStringLiteral("V"), count));
}

TEST_F(DatabaseSources, AWrongPasswordFailsWithTheDriversTextAndShowsItMasked)
{
    const QString password = QStringLiteral("wrong-pw");
    const int i = mySqlSource(QStringLiteral("MYBAD"), LocalMariaDbServer::user(), password);
    // Attempts are compared with a starting number, since SetUp and the tests before have
    // connected to the same server.
    const long long before = attempts();
    QString message;
    QString longMessage;
    EXPECT_FALSE(ConnectMySqlSource(nullptr, i, message, &longMessage));
    EXPECT_TRUE(message.startsWith(shortMessage(1525, QStringLiteral("MYBAD")))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Access denied"))) << message.toStdString();
    EXPECT_FALSE(gSources[i].Connection.isOpen());
    // One attempt and no more: a refused login is not repeated within the call.
    EXPECT_EQ(attempts(), before + 1);

    // One star stands for each character: "wrong-pw" has eight. The six of "not-it" and the three
    // of "p;w" are masked the same way in the tests further down.
    const QString stars = QStringLiteral("Password=********;");
    EXPECT_TRUE(longMessage.contains(stars)) << longMessage.toStdString();
    EXPECT_TRUE(longMessage.contains(GetText(999))) << longMessage.toStdString();
    EXPECT_FALSE(longMessage.contains(password));
    const QString log = debugLog().join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("ConnectMySqlAdo:")));
    EXPECT_TRUE(log.contains(stars)) << log.toStdString();
    EXPECT_FALSE(log.contains(password));
    // The entry keeps its password, and the next call tries again.
    EXPECT_EQ(gSources[i].PSW, password);
    EXPECT_FALSE(OpenMySqlSource(i));
    EXPECT_EQ(attempts(), before + 2);
}

TEST_F(DatabaseSources, APasswordHoldingFurtherKeysReachesNothingElse)
{
    // In an ODBC connection text a value in braces ends at a single "}". If that character were
    // not doubled, the password would end after "a" and DATABASE=other would be read as a key. The
    // account may use both databases, so only the name the session reports can tell.
    const int i = mySqlSource(QStringLiteral("ODD"), QStringLiteral("odd"), QStringLiteral("a}b;DATABASE=other"));
    QString message;
    ASSERT_TRUE(ConnectMySqlSource(nullptr, i, message)) << message.toStdString();
    QString db;
    ReadScalar(gSources[i].Connection.get(), SqlStatement(QStringLiteral("SELECT DATABASE()")), db);
    EXPECT_EQ(db, QStringLiteral("plant"));

    // Keys inside a password are part of the password.
    const int j = mySqlSource(QStringLiteral("ODD2"), QStringLiteral("odd"),
                              QStringLiteral("x;UID=voran;PWD=secret;DATABASE=other"));
    EXPECT_FALSE(ConnectMySqlSource(nullptr, j, message));
    // The server's refusal names the account it was asked for. It is still "odd", so the UID
    // inside the password was not taken as the user.
    EXPECT_TRUE(message.contains(QStringLiteral("'odd'"))) << message.toStdString();
}

TEST_F(DatabaseSources, AnEmptyUserOrDataSourceContactsNoServer)
{
    struct Case {
        const char* user;
        const char* db;
    };
    // A field of blanks counts as empty, for the user and for the database alike.
    for (const Case& c : {Case{"", "plant"}, Case{"  ", "plant"}, Case{"voran", ""}, Case{"voran", " "}}) {
        // The sources of the earlier cases stay in the list, so each id is built from the next
        // index to be unique.
        const QString id = QStringLiteral("E%1").arg(gSources.Count + 1);
        const int i = mySqlSource(id, QString::fromLatin1(c.user), LocalMariaDbServer::password(),
                                  QString::fromLatin1(c.db));
        const long long before = attempts();
        QString message;
        EXPECT_FALSE(ConnectMySqlSource(nullptr, i, message));
        EXPECT_EQ(message, shortMessage(1525, id));
        EXPECT_FALSE(OpenMySqlSource(i));
        // Neither the connector nor the open call above reached the server.
        EXPECT_EQ(attempts(), before) << c.user << "/" << c.db;
        EXPECT_FALSE(gSources[i].Connection.isOpen());
    }
}

TEST_F(DatabaseSources, AnOpenSourceIsReusedAndClosedWithTheTable)
{
    const int i = mySqlSource(QStringLiteral("MY"), LocalMariaDbServer::user(), LocalMariaDbServer::password());
    const long long before = attempts();
    ASSERT_TRUE(OpenMySqlSource(i));
    EXPECT_EQ(attempts(), before + 1);
    SourceConnection* first = gSources[i].Connection.get();
    // The second open finds the connection in place: the same object, and no further attempt at
    // the server.
    EXPECT_TRUE(OpenMySqlSource(i));
    EXPECT_EQ(gSources[i].Connection.get(), first);
    EXPECT_EQ(attempts(), before + 1);

    // The connector does not test the slot: it connects anew.
    QString message;
    // The entry now holds a new session; its number is read below so that the server can be asked
    // about that very one.
    EXPECT_TRUE(ConnectMySqlSource(nullptr, i, message));
    EXPECT_EQ(attempts(), before + 2);

    const QString id = QStringLiteral("CONNECTION_ID()");
    QString session;
    ReadScalar(gSources[i].Connection.get(), SqlStatement(QStringLiteral("SELECT ") + id), session);
    ASSERT_FALSE(session.isEmpty());
    CloseSourceConnections();
    EXPECT_EQ(gSources.Count, 0);
    QString still;
    // Without a connection the text stays empty.
    ReadScalar(nullptr, SqlStatement(QStringLiteral("SELECT 1")), still);
    EXPECT_TRUE(still.isEmpty());
    // The session ends at the server: the server drops a closed session's
    // thread on its own time, so a loaded machine may list it a moment longer.
    const auto sessionsLeft = [&] {
        const Recordset rs = OpenRecordset(
            admin, SqlStatement(QStringLiteral("SELECT Count(*) FROM information_schema.processlist WHERE ID=?"),
                                {session.toLongLong()}));
        // A failed query gives -1, which ends the waiting loop at once and fails the check after
        // it, so it is not mistaken for a closed session.
        return rs.valid ? rs.rows.value(0).value(0).toInt() : -1;
    };
    // Asks again every 20 ms for at most 10 s and stops as soon as the session is gone.
    QDeadlineTimer deadline(10000);
    int left = sessionsLeft();
    while (left > 0 && !deadline.hasExpired()) {
        usleep(20000);
        left = sessionsLeft();
    }
    EXPECT_EQ(left, 0);
}

// A statement with values is prepared once per connection and run again with
// the next values: each run answers for its own values, inside and across
// transactions, a failing run is prepared anew once the table is back, and
// the kept statements go when the source closes.
TEST_F(DatabaseSources, AStatementRunAgainWithOtherValuesIsPreparedOnceAndAnswersForThem)
{
    const int i = mySqlSource(QStringLiteral("MY"), LocalMariaDbServer::user(), LocalMariaDbServer::password());
    ASSERT_TRUE(OpenMySqlSource(i));
    DatabaseConnection* c = AsDatabase(gSources[i].Connection.get());
    ASSERT_NE(c, nullptr);
    ASSERT_FALSE(RunStatement(admin, SqlStatement(QStringLiteral("CREATE OR REPLACE TABLE KEPT (TAG VARCHAR(20), VAL DOUBLE)")))
                     .error.failed());
    // The statements the server prepared, this asking included.
    const auto prepares = [&] {
        // This query is prepared itself and so raises the counter. If one call reads 10 and two
        // new texts follow, the next call reads 13, and 13 - 10 - 1 leaves the two.
        const Recordset rs = OpenRecordset(admin, SqlStatement(QStringLiteral("SHOW GLOBAL STATUS LIKE 'Com_stmt_prepare'")));
        return rs.valid && !rs.rows.isEmpty() ? rs.rows[0].value(1).toLongLong() : -1;
    };
    const QString insert = QStringLiteral("INSERT INTO KEPT (TAG, VAL) VALUES (?, ?)");
    const QString select = QStringLiteral("SELECT VAL FROM KEPT WHERE TAG=?");
    const long long before = prepares();
    // A handle to the source's own connection, so the transactions below enclose the statements
    // that c runs.
    QSqlDatabase db = c->db().connection();
    ASSERT_TRUE(db.transaction());
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(c->run(SqlStatement(insert, {QStringLiteral("T%1").arg(k), 1.5 * k})).rowsAffected, 1) << k;
    ASSERT_TRUE(db.commit());
    // Read back in the opposite order, T3 with 4.5 first, so that values left over from the run
    // before would give a wrong answer. Multiples of 1.5 are exact in binary, so they can be
    // compared without a tolerance.
    for (int k = 3; k >= 1; --k) {
        const Recordset rs = c->open(SqlStatement(select, {QStringLiteral("T%1").arg(k)}));
        ASSERT_TRUE(rs.valid) << rs.error.description.toStdString();
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.rows[0].at(0).toDouble(), 1.5 * k);
    }
    ASSERT_TRUE(db.transaction());
    EXPECT_EQ(c->run(SqlStatement(insert, {QStringLiteral("T4"), 6.0})).rowsAffected, 1);
    // The rollback must take back T4 and nothing else; T1 was committed earlier and is found with
    // the same kept statement.
    ASSERT_TRUE(db.rollback());
    EXPECT_EQ(c->open(SqlStatement(select, {QStringLiteral("T4")})).recordCount(), 0);
    EXPECT_EQ(c->open(SqlStatement(select, {QStringLiteral("T1")})).recordCount(), 1);
    // Four inserts and five selects have run by now, but they share two texts. The 1 taken off is
    // the preparation of the counting query.
    EXPECT_EQ(prepares() - before - 1, 2) << "one preparation per text";

    // The table goes: the run fails; it comes back: the statement is prepared anew.
    ASSERT_FALSE(RunStatement(admin, SqlStatement(QStringLiteral("DROP TABLE KEPT"))).error.failed());
    EXPECT_FALSE(c->open(SqlStatement(select, {QStringLiteral("T1")})).valid);
    ASSERT_FALSE(RunStatement(admin, SqlStatement(QStringLiteral("CREATE TABLE KEPT (TAG VARCHAR(20), VAL DOUBLE)")))
                     .error.failed());
    EXPECT_EQ(c->run(SqlStatement(insert, {QStringLiteral("T5"), 7.5})).rowsAffected, 1);
    // The same text that failed while the table was gone, now with another value; keeping the
    // failed statement would spoil this run.
    const Recordset again = c->open(SqlStatement(select, {QStringLiteral("T5")}));
    ASSERT_TRUE(again.valid) << again.error.description.toStdString();
    ASSERT_EQ(again.recordCount(), 1);
    EXPECT_EQ(again.rows[0].at(0).toDouble(), 7.5);
    // Copies of a QSqlDatabase share one connection, and Qt reports a connection as still in use
    // if it is removed while a copy exists. The local handle is therefore given up before the
    // source closes.
    db = QSqlDatabase();
    // The kept statements are freed before the connection closes.
    CloseSourceConnections();
}

TEST_F(DatabaseSources, StatementsGiveTrimmedValuesAndReportOnlyWhenAsked)
{
    const int i = mySqlSource(QStringLiteral("MY"), LocalMariaDbServer::user(), LocalMariaDbServer::password());
    ASSERT_TRUE(OpenMySqlSource(i));
    SourceConnection* c = gSources[i].Connection.get();
    // The padded text is field 0, the field that is read when no other is named. The statements
    // after it cover no row, a NULL and a failing query.
    const SqlStatement row(QStringLiteral("SELECT T, N, ID FROM PADDED WHERE ID=?"), {1});
    const SqlStatement none(QStringLiteral("SELECT T FROM PADDED WHERE ID=?"), {7});
    const SqlStatement null(QStringLiteral("SELECT N FROM PADDED WHERE ID=?"), {1});
    const SqlStatement broken(QStringLiteral("SELECT T FROM NO_SUCH_TABLE"));

    struct Case {
        const SqlStatement* statement;
        int field;
        const char* text;
        bool found;
    };
    for (const Case& k : {Case{&row, 0, "ab", true}, Case{&row, 1, "", false}, Case{&row, 2, "1", true},
                          Case{&none, 0, "", false}, Case{&null, 0, "", false}, Case{&broken, 0, "", false}}) {
        // The old text must be replaced even when nothing is found.
        QString text = QStringLiteral("old");
        ReadScalar(c, *k.statement, text, k.field);
        EXPECT_EQ(text, QString::fromLatin1(k.text)) << k.statement->text.toStdString() << " " << k.field;
        // RetrieveStrValue_ORA takes no field number, so only the cases of field 0 can be compared
        // with it.
        if (k.field == 0) {
            // Starts as the opposite of the expected answer, so the call has to set it.
            bool found = !k.found;
            EXPECT_EQ(RetrieveStrValue_ORA(c, *k.statement, false, found), QString::fromLatin1(k.text));
            EXPECT_EQ(found, k.found) << k.statement->text.toStdString();
        }
    }
    bool ok = false;
    // A NULL inside a row becomes an empty text and keeps its place, so the positions still match
    // the columns. Without a row the list is empty and ok is false.
    EXPECT_EQ(RetrieveRowValues_ORA(c, row, false, ok), QStringList({QStringLiteral("ab"), QString(), QStringLiteral("1")}));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(RetrieveRowValues_ORA(c, none, false, ok).isEmpty());
    EXPECT_FALSE(ok);
    // The failures so far were asked for without a report, so no message may have been shown.
    EXPECT_TRUE(test::recorder().shown.empty());
    // The failures went to the debug log with the statement.
    const QString log = debugLog().join(QLatin1Char('\n'));
    EXPECT_TRUE(log.contains(QStringLiteral("ReadScalar: ")));
    EXPECT_TRUE(log.contains(QStringLiteral("RetrieveStrValue_ORA:")));
    EXPECT_TRUE(log.contains(QStringLiteral("SQL \"SELECT T FROM NO_SUCH_TABLE\"")));

    RowTable names;
    GetRecordsetFieldNames(OpenRecordset(AsDatabase(c)->db(), SqlStatement(QStringLiteral("SELECT ID, T AS lowname FROM PADDED"))),
                           names);
    // The names come one to a row and in capitals, so "lowname" turns into "LOWNAME". A recordset
    // that is not valid still gives one row with an empty text.
    EXPECT_EQ(names, RowTable({{QStringLiteral("ID")}, {QStringLiteral("LOWNAME")}}));
    GetRecordsetFieldNames(Recordset{}, names);
    EXPECT_EQ(names, RowTable({{QString()}}));

    EXPECT_TRUE(Execute_Ora(c, SqlStatement(QStringLiteral("INSERT INTO V (TAG, VAL) VALUES (?, ?)"), {QStringLiteral("T1"), 1.5}), true));
    // Leaves V empty again: the tables are made once per program, and another test expects to
    // count 0 rows in it.
    EXPECT_TRUE(Execute_Ora(c, SqlStatement(QStringLiteral("DELETE FROM V")), true));
    EXPECT_FALSE(Execute_Ora(c, SqlStatement(QStringLiteral("DELETE FROM NO_SUCH_TABLE")), false));
    EXPECT_TRUE(test::recorder().shown.empty());
    // The same failing statement as above, now with the report switched on; this adds the first
    // message.
    EXPECT_FALSE(Execute_Ora(c, SqlStatement(QStringLiteral("DELETE FROM NO_SUCH_TABLE")), true));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    const QString report = test::recorder().shown[0].text;
    // The server's own number (1146: no such table) and text, the procedure and the statement.
    EXPECT_TRUE(report.contains(QStringLiteral("1146"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Execute_Ora")));
    EXPECT_TRUE(report.contains(QStringLiteral("DELETE FROM NO_SUCH_TABLE")));
    // An empty statement gives an empty text and reports text 364.
    EXPECT_FALSE(RetrieveStrValue_ORA(c, SqlStatement(), true, ok).size());
    ASSERT_EQ(test::recorder().shown.size(), 2u);
    EXPECT_TRUE(test::recorder().shown[1].text.contains(GetText(364)));

    // The InSQL statements report as ordinary errors, also only when asked.
    EXPECT_TRUE(Execute_INServer(c, SqlStatement(QStringLiteral("DELETE FROM V WHERE TAG=?"), {QStringLiteral("x")}), true));
    EXPECT_FALSE(Execute_INServer(c, SqlStatement(), false));
    // Still two messages: the successful statement and the unreported failure added none.
    EXPECT_EQ(test::recorder().shown.size(), 2u);
    EXPECT_FALSE(Execute_INServer(c, SqlStatement(), true));
    ASSERT_EQ(test::recorder().shown.size(), 3u);
    EXPECT_TRUE(test::recorder().shown[2].text.contains(GetText(364)));
    EXPECT_TRUE(test::recorder().shown[2].text.contains(QStringLiteral("Execute_INServer")));
    EXPECT_FALSE(Execute_Ora(nullptr, SqlStatement(QStringLiteral("DELETE FROM V")), false));
}

TEST_F(DatabaseSources, OracleSourceThroughADataSourceName)
{
    // The owner is given in small letters although the schema is ORA. The view compares byte for
    // byte, so the lookup succeeds only because owner and table name are put into capitals first;
    // for the same reason the table stored as "lower" cannot be found.
    const int i = oracleSource(QStringLiteral("ORA1"), LocalMariaDbServer::password(), QStringLiteral("ora"));
    QString message;
    QString longMessage;
    ASSERT_TRUE(ConnectOracleSource(nullptr, i, message, longMessage)) << message.toStdString();
    SourceConnection* c = gSources[i].Connection.get();
    int count = 99;
    EXPECT_TRUE(OracleTableExists(c, QStringLiteral("ora"), QStringLiteral("data"), count));
    // This counts entries in the catalogue, not rows. DATA has no rows, which is why TableExists
    // gives 0 for the same table further down.
    EXPECT_EQ(count, 1);
    // A table whose name is stored in small letters is not found.
    EXPECT_FALSE(OracleTableExists(c, QStringLiteral("ora"), QStringLiteral("lower"), count));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(OracleTableExists(nullptr, QStringLiteral("ora"), QStringLiteral("data"), count));
    // -1 means that the catalogue could not be asked, 0 that it was asked and has no such table.
    EXPECT_EQ(count, -1);
    EXPECT_TRUE(TableExists(c, QStringLiteral("DATA"), count));
    EXPECT_EQ(count, 0);

    const QString password = QStringLiteral("not-it");
    const int j = oracleSource(QStringLiteral("ORA2"), password, QStringLiteral("ora"));
    EXPECT_FALSE(ConnectOracleSource(nullptr, j, message, longMessage));
    EXPECT_TRUE(message.startsWith(shortMessage(859, QStringLiteral("ORA2")))) << message.toStdString();
    const QStringList lines = longMessage.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 6) << longMessage.toStdString();
    // The long message has a fixed layout of six lines, with the source's name in the third and
    // the masked connection text in the last.
    EXPECT_EQ(lines[0], GetText(859) + QLatin1Char(' '));
    EXPECT_EQ(lines[2], GetText(719) + QStringLiteral(" ORA2"));
    EXPECT_EQ(lines[5], GetText(999) + QStringLiteral(" Provider=OraOLEDB.Oracle;Password=******;User ID=voran;Data "
                                                      "Source=VORAN_ORACLE_MODE"));
    EXPECT_FALSE(OpenOracleSource(j));
    // The failed login of the other source leaves this one usable.
    EXPECT_TRUE(OpenOracleSource(i));
}

TEST_F(DatabaseSources, ExportValuesAreFittedToTextColumnsOnly)
{
    // The target table belongs to the schema "plant".
    const int i = oracleSource(QStringLiteral("OUT"), LocalMariaDbServer::password(), QStringLiteral("plant"));
    ASSERT_TRUE(OpenOracleSource(i));
    // Two targets on one source, because each target remembers the size of one column: the first
    // is used for the text column, the second for the number column.
    ASSERT_TRUE(AddTargetFromSource(i));
    ASSERT_TRUE(AddTargetFromSource(i));
    const int text = 1;
    const int number = 2;

    // The column takes six characters, so 123.456789 is rounded to "123.46", which fills it
    // exactly.
    EXPECT_EQ(FitToTargetColumn(i, text, QStringLiteral("OUTT"), QStringLiteral("TAG"), 123.456789),
              QStringLiteral("123.46"));
    EXPECT_EQ(gTargets[text].ColumnSize, 6);
    // Counts the size queries in the server's own log, which shows whether a call asked the
    // database or used the remembered size.
    const auto probes = [this] {
        return server->loggedStatements().filter(QStringLiteral("WHERE ROWNUM<=1")).size();
    };
    const qsizetype run = probes();
    bool fits = false;
    EXPECT_EQ(FitToTargetColumn(i, text, QStringLiteral("OUTT"), QStringLiteral("TAG"), 2.5, &fits), QStringLiteral("2.5"));
    EXPECT_TRUE(fits);
    // A value that no number of digits brings into six characters fails.
    EXPECT_EQ(FitToTargetColumn(i, text, QStringLiteral("OUTT"), QStringLiteral("TAG"), -123456789.5, &fits), QString());
    // The caller can tell the failure from the flag as well as from the empty text.
    EXPECT_FALSE(fits);
    // Neither of the two later values led to another query: the size 6 was taken from the target.
    EXPECT_EQ(probes(), run);

    EXPECT_EQ(FitToTargetColumn(i, number, QStringLiteral("OUTT"), QStringLiteral("V"), 123.456789),
              QStringLiteral("123.456789"));
    // A column that is not text is remembered by a mark of its own, so it is not asked about
    // again, unlike a size of 0, which stands for not known.
    EXPECT_EQ(gTargets[number].ColumnSize, kNotTextColumn);
    const qsizetype after = probes();
    EXPECT_GT(after, run);
    EXPECT_EQ(FitToTargetColumn(i, number, QStringLiteral("OUTT"), QStringLiteral("V"), 1.25), QStringLiteral("1.25"));
    EXPECT_EQ(probes(), after);

    // A column that is not there: the full text, and the size is asked again.
    gTargets[number].ColumnSize = 0;
    EXPECT_EQ(FitToTargetColumn(i, number, QStringLiteral("OUTT"), QStringLiteral("NONE"), 123.456789),
              QStringLiteral("123.456789"));
    // Nothing is remembered after a failed query, so the next export can ask again.
    EXPECT_EQ(gTargets[number].ColumnSize, 0);
    EXPECT_EQ(QueryTargetColumnSize(i, text, QStringLiteral("OUTT"), QStringLiteral("TAG")), 6);
}

// An Oracle source through a data source name of the PostgreSQL ODBC driver,
// on a PostgreSQL server of the test's own: the same connector, table tests
// and statements over a second driver.
using PostgreSqlDataSource = test::Register;

TEST_F(PostgreSqlDataSource, OracleSourceThroughItsDriver)
{
    // Two things can be missing here, the server and the ODBC driver; each ends the test before
    // anything is set up.
    test::ServerAbsence why;
    test::LocalPgServer* server = test::LocalPgServer::processServer(why);
    if (!server)
        VORAN_END_WITHOUT_SERVER(why);
    if (!QString::fromUtf8(test::readFile(QStringLiteral("/etc/odbcinst.ini"))).contains(QStringLiteral("[PostgreSQL Unicode]")))
        GTEST_SKIP() << "the ODBC driver \"PostgreSQL Unicode\" is not installed (package odbc-postgresql)";
    Db setup = Db::openServer(server->login());
    ASSERT_TRUE(setup.isOpen());
    // What an earlier run may have left is dropped first. The view puts owner and table name into
    // capitals, because PostgreSQL stores unquoted names in small letters while the lookup asks in
    // capitals.
    for (const char* statement :
         {"DROP VIEW IF EXISTS All_tables", "DROP TABLE IF EXISTS plantdata",
          "CREATE TABLE plantdata (tag varchar(20), val double precision)",
          "INSERT INTO plantdata VALUES ('  FI101  ', 12.5)",
          // The Oracle catalogue of tables: owner and name in capitals.
          "CREATE VIEW All_tables AS SELECT upper(table_schema) AS owner, upper(table_name) AS table_name FROM "
          "information_schema.tables"}) {
        const ExecResult r = RunStatement(setup, SqlStatement(QString::fromLatin1(statement)));
        ASSERT_FALSE(r.error.failed()) << statement << ": " << r.error.description.toStdString();
    }
    const QString ini = test::freshFolder(QStringLiteral("odbc_ini_pg")) + QStringLiteral("odbc.ini");
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[VORAN_PG]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%1\nDatabase=postgres\n")
                   .arg(server->port())
                   .toUtf8());
    file.close();
    // The variable holds for the whole program; the MariaDB fixture sets its own file again before
    // each of its tests.
    qputenv("ODBCINI", QFile::encodeName(ini));

    // The blanks around the name must not matter: the section in the file is VORAN_PG without
    // them.
    SourceTableEntry& e = addSource(QStringLiteral("ORAPG"), kOracle, QStringLiteral(" VORAN_PG "));
    e.USR = test::LocalPgServer::user();
    // The semicolon and the DSN key belong to the password and must not be read as a further part
    // of the connection text.
    e.PSW = QStringLiteral("x;DSN=other");
    e.SRV = QStringLiteral("public");
    QString message;
    QString longMessage;
    ASSERT_TRUE(ConnectOracleSource(nullptr, gSources.Count, message, longMessage)) << message.toStdString();
    SourceConnection* c = gSources[gSources.Count].Connection.get();
    int count = 99;
    // Found in mixed letter case, since both sides of the comparison end up as PLANTDATA. The
    // count of 1 is the catalogue entry; the 1 that TableExists gives below is the table's single
    // row.
    EXPECT_TRUE(OracleTableExists(c, QStringLiteral("public"), QStringLiteral("PlantData"), count));
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(OracleTableExists(c, QStringLiteral("public"), QStringLiteral("nothere"), count));
    EXPECT_TRUE(TableExists(c, QStringLiteral("plantdata"), count));
    EXPECT_EQ(count, 1);
    bool found = false;
    // The stored tag has two blanks on each side, which are cut off on reading. The next query
    // must use trim itself, because the database still compares the padded text.
    EXPECT_EQ(RetrieveStrValue_ORA(c, SqlStatement(QStringLiteral("SELECT tag FROM plantdata WHERE val=?"), {12.5}), true, found),
              QStringLiteral("FI101"));
    EXPECT_TRUE(found);
    EXPECT_EQ(RetrieveStrValue_ORA(c, SqlStatement(QStringLiteral("SELECT val FROM plantdata WHERE trim(tag)=?"), {QStringLiteral("FI101")}),
                                   true, found),
              QStringLiteral("12.5"));
    EXPECT_TRUE(found);
    // Deleting no rows is a success, so nothing is reported.
    EXPECT_TRUE(Execute_Ora(c, SqlStatement(QStringLiteral("DELETE FROM plantdata WHERE tag=?"), {QStringLiteral("none")}), true));
    EXPECT_TRUE(test::recorder().shown.empty());
    CloseSourceConnections();
    // The results are not checked; whatever remains is dropped at the start of the next run.
    RunStatement(setup, SqlStatement(QStringLiteral("DROP VIEW All_tables")));
    RunStatement(setup, SqlStatement(QStringLiteral("DROP TABLE plantdata")));
}

using ExportColumnSizes = test::Register;

TEST_F(ExportColumnSizes, TargetKindsWithoutASizeStatementAreNeverShortened)
{
    struct Case {
        int kind;
        bool beeps;
    };
    // The size is 0 for each of these kinds. They differ only in whether the size query beeps.
    for (const Case& c : {Case{kExcel, true}, Case{kText, true}, Case{kPi, true}, Case{kOvation, true},
                          Case{kMySql, false}, Case{kHistoryServerKind, false}}) {
        // Each case adds a source and a target at the end of their lists, so the two counts are
        // the indexes of the pair under test.
        addSource(QStringLiteral("K%1").arg(c.kind), c.kind);
        ASSERT_TRUE(AddTargetFromSource(gSources.Count));
        const int beeps = test::recorder().beeps;
        EXPECT_EQ(QueryTargetColumnSize(gSources.Count, gTargets.Count, QStringLiteral("T"), QStringLiteral("C")), 0);
        EXPECT_EQ(test::recorder().beeps, beeps + (c.beeps ? 1 : 0)) << c.kind;
        // With a size of 0 the number is written in full, and the 0 stays in the target.
        EXPECT_EQ(FitToTargetColumn(gSources.Count, gTargets.Count, QStringLiteral("T"), QStringLiteral("C"), 123.456789),
                  QStringLiteral("123.456789"));
        EXPECT_EQ(gTargets[gTargets.Count].ColumnSize, 0);
    }
    // An Oracle target whose source is not connected: no size.
    addSource(QStringLiteral("ORA"), kOracle);
    ASSERT_TRUE(AddTargetFromSource(gSources.Count));
    EXPECT_EQ(QueryTargetColumnSize(gSources.Count, gTargets.Count, QStringLiteral("T"), QStringLiteral("C")), 0);
    // An index beyond the list of targets gives 0 as well.
    EXPECT_EQ(QueryTargetColumnSize(gSources.Count, 99, QStringLiteral("T"), QStringLiteral("C")), 0);
}

// SQL Server sources through FreeTDS where no server answers: a closed port
// and a listener that never speaks. Both fail within the login time.
class SqlServerDeadEnds : public test::Register {
protected:
    // A login time of 2 seconds keeps the waiting short. Without the FreeTDS driver the tests are
    // skipped, because the failure would then come from the missing driver and not from the port.
    void SetUp() override
    {
        test::Register::SetUp();
        ASSERT_TRUE(WriteIniValue(ProgramConfigPath(), QStringLiteral("SOURCES"), QStringLiteral("LOGINTIMEOUT"),
                                  QStringLiteral("2")));
        if (!QFile(QStringLiteral("/etc/odbcinst.ini")).open(QIODevice::ReadOnly) ||
            !QString::fromUtf8(test::readFile(QStringLiteral("/etc/odbcinst.ini"))).contains(QStringLiteral("[FreeTDS]")))
            GTEST_SKIP() << "the ODBC driver FreeTDS is not installed (package tdsodbc)";
    }

    // Tries to connect to the port and checks the failure as a user would see it. It is shared by
    // both tests, because a refused and a silent port must look alike from outside.
    void expectFailure(int port)
    {
        SourceTableEntry& e = addSource(QStringLiteral("SQLDEAD"), kSqlServer, QStringLiteral("plant"));
        e.SRV = QStringLiteral("127.0.0.1:%1").arg(port);
        e.USR = QStringLiteral("sa");
        e.PSW = QStringLiteral("p;w");
        QString message;
        QString longMessage;
        // Far longer than the login time, so a slow machine passes while a connection that hangs
        // does not.
        QDeadlineTimer guard(60000);
        EXPECT_FALSE(ConnectSqlServerSource(nullptr, gSources.Count, message, longMessage));
        EXPECT_FALSE(guard.hasExpired()) << "the login time was not kept";
        EXPECT_TRUE(message.startsWith(GetText(881) +
                                       QStringLiteral(" SQLDEAD ... ") + GetText(807) + QLatin1Char(' ')))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("\r\n") + GetText(806) + QLatin1Char(' '))) << message.toStdString();
        // unixODBC gives this text when it cannot load a driver; its absence shows that the
        // failure came from the connection itself.
        EXPECT_FALSE(message.contains(QStringLiteral("Can't open lib"))) << message.toStdString();
        const QStringList lines = longMessage.split(QStringLiteral("\r\n"));
        // The driver's text may add lines in the middle, so only a least number is asked for and
        // the closing lines are counted from the end.
        ASSERT_GE(lines.size(), 8);
        EXPECT_EQ(lines.back(), GetText(999) + QStringLiteral(" Provider=SQLOLEDB;Server=127.0.0.1:%1;Database=plant;"
                                                              "User ID=sa;Password=***;")
                                                   .arg(port));
        EXPECT_TRUE(lines[lines.size() - 2].isEmpty());
        EXPECT_FALSE(gSources[gSources.Count].Connection.isOpen());
        // Masking touches the message only; the entry keeps the password for the next try.
        EXPECT_EQ(gSources[gSources.Count].PSW, QStringLiteral("p;w"));
    }
};

TEST_F(SqlServerDeadEnds, AClosedPortFails)
{
    int port = 0;
    // A socket is opened just to be given a port number, then closed so that nobody answers there.
    const int s = test::LoopbackSocket(false, port);
    ASSERT_GT(port, 0);
    ::close(s);  // nothing listens there now
    expectFailure(port);
}

TEST_F(SqlServerDeadEnds, AListenerThatNeverAnswersFailsWithinTheLoginTime)
{
    int port = 0;
    // This socket listens, so the system itself completes the TCP connection, and the login then
    // waits for a reply that does not come. It must stay open until the check is done; closed
    // earlier, it would only repeat the test above.
    const int s = test::LoopbackSocket(true, port);
    ASSERT_GT(port, 0);
    expectFailure(port);
    ::close(s);
}

}  // namespace
}  // namespace voran
