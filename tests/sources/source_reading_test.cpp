// Reading tag values from database sources on a MariaDB server of the test's
// own: MySQL sources in the common layout (every method, every STAMP), with
// the statements checked in the server's general query log; Oracle sources
// in the layout of one row per tag and day, through a data source name of the
// same server in its Oracle mode; and the closing of the connections.

#include "core/db/db_access.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "core/config/ini_file.h"
#include "core/config/program_config.h"
#include "core/messages/language_texts.h"
#include "exchange/source_check.h"
#include "exchange/source_connections.h"
#include "exchange/source_reading.h"
#include "register_fixture.h"
#include "sources/local_mariadb_server.h"
#include "sources/source_connectors.h"
#include "sources/source_kinds.h"
#include "sources/value_queries.h"
#include "support/loopback_port.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <unistd.h>

namespace voran {
namespace {

using namespace source_kind;
using test::LocalMariaDbServer;

const QString kOracleReadDsn = QStringLiteral("VORAN_ORACLE_READ");

// Quarter-hour values of FI101, 04:45 .. 07:00 on 1 March 2024, numbered 1 ..
// 10; FI102 holds 100 at every stamp.
bool prepareServer(const LocalMariaDbServer& server, QString& iniPath, QString& why)
{
    Db admin = server.connect(QString());
    if (!admin.isOpen()) {
        why = QStringLiteral("no connection");
        return false;
    }
    QStringList statements = {
        QStringLiteral("CREATE TABLE plant.MVAL (TAG VARCHAR(20), DAT DATETIME, VAL DOUBLE)"),
        QStringLiteral("CREATE DATABASE ORAREAD"),
        // The Oracle catalogue of tables, compared byte for byte as Oracle does.
        QStringLiteral("CREATE VIEW ORAREAD.All_tables AS SELECT CAST(table_schema AS BINARY) AS Owner, "
                       "CAST(table_name AS BINARY) AS Table_name FROM information_schema.tables"),
        // The Oracle catalogue of columns, with Oracle's type words.
        QStringLiteral("CREATE VIEW ORAREAD.all_tab_columns AS SELECT UPPER(table_name) AS TABLE_NAME, "
                       "UPPER(column_name) AS COLUMN_NAME, CASE data_type WHEN 'double' THEN 'NUMBER' "
                       "WHEN 'varchar' THEN 'VARCHAR2' ELSE data_type END AS DATA_TYPE FROM information_schema.columns "
                       "WHERE table_schema='ORAREAD'"),
        // Hourly values with a quality in words (QT) and in numbers (QN).
        QStringLiteral("CREATE TABLE ORAREAD.OVAL (TAG VARCHAR(20), DAT DATETIME, VAL DOUBLE, QT VARCHAR(10), QN DOUBLE)"),
        QStringLiteral("INSERT INTO ORAREAD.OVAL VALUES ('FI101', '2024-03-01 05:00:00', 2, 'GOOD', 192), "
                       "('FI101', '2024-03-01 05:15:00', 100, 'BAD', 0), ('FI101', '2024-03-01 05:30:00', 4, NULL, NULL), "
                       "('FI101', '2024-03-01 06:00:00', 1000, 'GOOD', 192)"),
        QStringLiteral("CREATE FUNCTION ORAREAD.To_date(t VARCHAR(40), f VARCHAR(40)) RETURNS DATETIME DETERMINISTIC "
                       "RETURN IF(LENGTH(f) > 10, STR_TO_DATE(t, '%d.%m.%Y %H:%i:%s'), STR_TO_DATE(t, '%d.%m.%Y'))"),
    };
    for (int k = 0; k < 10; ++k) {
        const int minutes = 4 * 60 + 45 + 15 * k;
        const QString stamp =
            QStringLiteral("2024-03-01 %1:%2:00").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
        statements << QStringLiteral("INSERT INTO plant.MVAL VALUES ('FI101', '%1', %2)").arg(stamp).arg(k + 1)
                   << QStringLiteral("INSERT INTO plant.MVAL VALUES ('FI102', '%1', 100)").arg(stamp);
    }
    // One row per tag and day with the hourly columns M_01_00 .. M_24_00:
    // hour h holds h, the last two hours are empty.
    // The next day holds 100 more.
    QString columns;
    QString values;
    QString nextValues;
    for (int h = 1; h <= 24; ++h) {
        columns += QStringLiteral(", M_%1_00 DOUBLE").arg(h, 2, 10, QLatin1Char('0'));
        values += h <= 22 ? QStringLiteral(", %1").arg(h) : QStringLiteral(", NULL");
        nextValues += h <= 22 ? QStringLiteral(", %1").arg(h + 100) : QStringLiteral(", NULL");
    }
    statements << QStringLiteral("CREATE TABLE ORAREAD.HVAL_2024 (TAG VARCHAR(20), DAT DATETIME") + columns +
                      QStringLiteral(")")
               << QStringLiteral("INSERT INTO ORAREAD.HVAL_2024 VALUES ('FI101', '2024-03-01 00:00:00'") + values +
                      QStringLiteral(")")
               << QStringLiteral("INSERT INTO ORAREAD.HVAL_2024 VALUES ('FI101', '2024-03-02 00:00:00'") + nextValues +
                      QStringLiteral(")");
    if (!LocalMariaDbServer::runAll(admin, statements, why))
        return false;
    iniPath = test::freshFolder(QStringLiteral("odbc_ini_read")) + QStringLiteral("odbc.ini");
    return server.writeOracleModeDsn(iniPath, kOracleReadDsn, QStringLiteral("ORAREAD"), why);
}

class DatabaseReads : public test::Register {
protected:
    void SetUp() override
    {
        test::Register::SetUp();
        savedPeriod_ = gTask.BalancingPeriod;
        gTask.BalancingPeriod = 60;
        test::ServerAbsence why;
        server = LocalMariaDbServer::processServer(why);
        if (!server)
            VORAN_END_WITHOUT_SERVER(why);
        static QString prepared;
        static QString ini;
        static bool tried = false;
        if (!tried) {
            tried = true;
            if (!prepareServer(*server, ini, prepared) && prepared.isEmpty())
                prepared = QStringLiteral("failed");
        }
        ASSERT_TRUE(prepared.isEmpty()) << prepared.toStdString();
        qputenv("ODBCINI", QFile::encodeName(ini));
        admin = server->connect();
        ASSERT_TRUE(admin.isOpen());
    }
    void TearDown() override
    {
        CloseSourceConnections();
        admin.close();
        gTask.BalancingPeriod = savedPeriod_;
        test::Register::TearDown();
    }

    int mySqlSource(int stamp, int format = 0)
    {
        SourceTableEntry& e = addSource(QStringLiteral("MY%1").arg(gSources.Count + 1), kMySql, LocalMariaDbServer::database());
        e.SRV = QStringLiteral("127.0.0.1:%1").arg(server->port());
        e.USR = LocalMariaDbServer::user();
        e.PSW = LocalMariaDbServer::password();
        e.VTAB = QStringLiteral("MVAL");
        e.TCOL = QStringLiteral("TAG");
        e.DCOL = QStringLiteral("DAT");
        e.VCOL = QStringLiteral("VAL");
        e.VTP = QStringLiteral("N");
        e.STAMP = stamp;
        e.FMT = format;
        return gSources.Count;
    }
    int oracleRowSource()
    {
        SourceTableEntry& e = addSource(QStringLiteral("ORAROWS"), kOracle, kOracleReadDsn);
        e.USR = LocalMariaDbServer::user();
        e.PSW = LocalMariaDbServer::password();
        e.SRV = QStringLiteral("ORAREAD");
        e.VTAB = QStringLiteral("HVAL");
        e.TCOL = QStringLiteral("TAG");
        e.DCOL = QStringLiteral("DAT");
        e.FMT = 1;
        e.BASIS = 1;
        return gSources.Count;
    }
    long long threadsConnected() const
    {
        const Recordset rs = OpenRecordset(admin, SqlStatement(QStringLiteral("SHOW GLOBAL STATUS LIKE 'Threads_connected'")));
        return rs.valid && rs.recordCount() == 1 ? rs.rows[0].at(1).toLongLong() : -1;
    }
    // The statements on MVAL that the server ran after line `from` of its
    // general log, without the log's columns in front. The server writes a
    // bound date-time as TIMESTAMP'...', the statement's literal is '...'.
    QStringList loggedReads(qsizetype from) const
    {
        QStringList reads;
        const QStringList lines = server->loggedStatements();
        for (qsizetype k = from; k < lines.size(); ++k) {
            const QString& line = lines.at(k);
            const qsizetype at = line.indexOf(QStringLiteral("Execute\tSELECT "));
            if (at >= 0 && line.contains(QStringLiteral(" MVAL ")))
                reads << line.mid(at + 8).replace(QStringLiteral("TIMESTAMP'"), QStringLiteral("'")).trimmed();
        }
        return reads;
    }
    static double At(int day, int hour) { return DateSerial(2024, 3, day) + TimeSerial(hour, 0, 0); }

    LocalMariaDbServer* server = nullptr;
    Db admin;
    int savedPeriod_ = 0;
};

TEST_F(DatabaseReads, MySqlReadsEveryMethodForEveryStampAndSendsTheBuiltStatements)
{
    const double t = At(1, 6);
    struct Case {
        int stamp;
        const char* method;
        bool last;
        const char* value;
    };
    const Case cases[] = {
        // STAMP 0: [05:00, 06:00) holds 2, 3, 4, 5.
        {0, "AVG", false, "3.5"}, {0, "MIN", false, "2"}, {0, "MAX", false, "5"}, {0, "SUM", false, "14"},
        {0, "AVG", true, "5"}, {0, "LAST", false, "5"},
        // STAMP 1: [05:30, 06:30) holds 4, 5, 6, 7.
        {1, "AVG", false, "5.5"}, {1, "MIN", false, "4"}, {1, "MAX", false, "7"}, {1, "SUM", false, "22"},
        {1, "AVG", true, "7"},
        // STAMP 2: the values stamped at the ends of the hour's quarters,
        // 05:15 .. 06:00, hold 3, 4, 5, 6.
        {2, "AVG", false, "4.5"}, {2, "MIN", false, "3"}, {2, "MAX", false, "6"}, {2, "sum", false, "18"},
        {2, "AVG", true, "6"},
    };
    const qsizetype logStart = server->loggedStatements().size();
    QStringList expected;
    for (const Case& c : cases) {
        const int i = mySqlSource(c.stamp);
        QString value;
        EXPECT_TRUE(ReadSourceValue(
            i, QStringLiteral("FI101"), t, gTask.BalancingPeriod, c.last, QString::fromLatin1(c.method), value))
            << c.stamp << " " << c.method;
        EXPECT_EQ(value, QString::fromLatin1(c.value)) << c.stamp << " " << c.method << " " << c.last;
        ValueRead r;
        r.tag = QStringLiteral("FI101");
        r.time = t;
        r.periodMinutes = 60;
        r.lastValue = c.last || QString::fromLatin1(c.method) == QLatin1String("LAST");
        r.function = r.lastValue ? QStringLiteral("AVG") : QString::fromLatin1(c.method);
        expected << SqlReadMySqlValue(gSources[i], r).logText().trimmed();
    }
    EXPECT_EQ(loggedReads(logStart), expected);

    // A tag without values in the period is not found.
    QString value = QStringLiteral("old");
    EXPECT_FALSE(ReadSourceValue(
        mySqlSource(0), QStringLiteral("FI999"), t, gTask.BalancingPeriod, false, QStringLiteral("AVG"), value));
    EXPECT_TRUE(value.isEmpty());
    EXPECT_FALSE(ReadSourceValue(
        mySqlSource(0), QStringLiteral("FI999"), t, gTask.BalancingPeriod, true, QStringLiteral("AVG"), value));
}

TEST_F(DatabaseReads, KaldorianMySqlBeepsOnceAndFindsNothing)
{
    const int i = mySqlSource(0, 1);
    const long long before = LocalMariaDbServer::connectionAttempts(admin);
    const int beeps = test::recorder().beeps;
    QString value;
    EXPECT_FALSE(ReadSourceValue(
        i, QStringLiteral("FI101"), At(1, 6), gTask.BalancingPeriod, false, QStringLiteral("AVG"), value));
    EXPECT_TRUE(value.isEmpty());
    EXPECT_EQ(test::recorder().beeps, beeps + 1);
    EXPECT_EQ(LocalMariaDbServer::connectionAttempts(admin), before);
}

TEST_F(DatabaseReads, ARowOfTheDayIsAggregatedByTheMethodOrItsLastValue)
{
    const int i = oracleRowSource();
    const double t = At(1, 6);
    QString value;
    QStringList row;
    // One column: the hour that ends at 06:00.
    ASSERT_TRUE(ReadSourceValue(
        i, QStringLiteral("FI101"), t, gTask.BalancingPeriod, false, false, QStringLiteral("AVG"), value, row));
    EXPECT_EQ(value, QStringLiteral("6"));
    EXPECT_TRUE(row.isEmpty());
    // The row: 1 .. 22 and two empty hours.
    ASSERT_TRUE(ReadSourceValue(
        i, QStringLiteral("FI101"), t, gTask.BalancingPeriod, false, true, QStringLiteral("AVG"), value, row));
    EXPECT_EQ(value, QStringLiteral("11.5"));
    ASSERT_EQ(row.size(), 24);
    EXPECT_EQ(row.first(), QStringLiteral("1"));
    EXPECT_TRUE(row.last().isEmpty());
    EXPECT_TRUE(ReadSourceValue(
        i, QStringLiteral("FI101"), t, gTask.BalancingPeriod, false, true, QStringLiteral("MAX"), value, row));
    EXPECT_EQ(value, QStringLiteral("22"));
    EXPECT_TRUE(ReadSourceValue(
        i, QStringLiteral("FI101"), t, gTask.BalancingPeriod, true, true, QStringLiteral("MIN"), value, row));
    EXPECT_EQ(value, QStringLiteral("22"));
    // The next day's row.
    EXPECT_TRUE(ReadSourceValue(
        i, QStringLiteral("FI101"), At(2, 6), gTask.BalancingPeriod, true, true, QStringLiteral("AVG"), value, row));
    EXPECT_EQ(value, QStringLiteral("122"));
    EXPECT_FALSE(ReadSourceValue(
        i, QStringLiteral("FI999"), t, gTask.BalancingPeriod, false, true, QStringLiteral("AVG"), value, row));
    EXPECT_TRUE(row.isEmpty());
}

// The quality column's type, asked of the catalogue, decides how the
// condition is read: a grade in words, or a number.
TEST_F(DatabaseReads, TheQualityConditionFollowsTheTypeOfTheQualityColumn)
{
    SourceTableEntry& e = addSource(QStringLiteral("ORAQ"), kOracle, kOracleReadDsn);
    e.USR = LocalMariaDbServer::user();
    e.PSW = LocalMariaDbServer::password();
    e.SRV = QStringLiteral("ORAREAD");
    e.VTAB = QStringLiteral("OVAL");
    e.TCOL = QStringLiteral("TAG");
    e.DCOL = QStringLiteral("DAT");
    e.VCOL = QStringLiteral("VAL");
    e.VTP = QStringLiteral("N");
    e.QCOL = QStringLiteral("QT");
    e.QVAL = QStringLiteral("GOOD");
    e.QTP = QStringLiteral("T");
    const int i = gSources.Count;
    ASSERT_TRUE(OpenOracleSource(i));
    EXPECT_FALSE(IsQualityColumnNumeric(i));
    QString value;
    // GOOD and the empty quality pass: 2 and 4.
    ASSERT_TRUE(ReadSourceValue(
        i, QStringLiteral("FI101"), At(1, 6), gTask.BalancingPeriod, false, QStringLiteral("AVG"), value));
    EXPECT_EQ(value, QStringLiteral("3"));
    gSources[i].QCOL = QStringLiteral("QN");
    gSources[i].QVAL = QStringLiteral(">=192");
    gSources[i].QTP = QStringLiteral("N");
    EXPECT_TRUE(IsQualityColumnNumeric(i));
    ASSERT_TRUE(ReadSourceValue(
        i, QStringLiteral("FI101"), At(1, 6), gTask.BalancingPeriod, false, QStringLiteral("AVG"), value));
    EXPECT_EQ(value, QStringLiteral("3"));
    // A grade in words for a numeric column cannot be applied: nothing is read.
    gSources[i].QVAL = QStringLiteral("GOOD");
    EXPECT_FALSE(ReadSourceValue(
        i, QStringLiteral("FI101"), At(1, 6), gTask.BalancingPeriod, false, QStringLiteral("AVG"), value));
    // A column the catalogue does not know counts as numeric.
    gSources[i].QCOL = QStringLiteral("NOSUCH");
    EXPECT_TRUE(IsQualityColumnNumeric(i));
}

TEST_F(DatabaseReads, ClosingTheConnectionsEndsEverySessionAtTheServer)
{
    CloseSourceConnections();
    const long long start = threadsConnected();
    ASSERT_GT(start, 0);
    const int a = mySqlSource(0);
    const int b = mySqlSource(1);
    const int c = oracleRowSource();
    QString value;
    ASSERT_TRUE(ReadSourceValue(
        a, QStringLiteral("FI101"), At(1, 6), gTask.BalancingPeriod, false, QStringLiteral("AVG"), value));
    ASSERT_TRUE(ReadSourceValue(
        b, QStringLiteral("FI101"), At(1, 6), gTask.BalancingPeriod, false, QStringLiteral("AVG"), value));
    ASSERT_TRUE(ReadSourceValue(
        c, QStringLiteral("FI101"), At(1, 6), gTask.BalancingPeriod, false, QStringLiteral("AVG"), value));
    // A second read reuses the open connection.
    ASSERT_TRUE(ReadSourceValue(
        a, QStringLiteral("FI102"), At(1, 6), gTask.BalancingPeriod, false, QStringLiteral("AVG"), value));
    EXPECT_EQ(value, QStringLiteral("100"));
    EXPECT_EQ(threadsConnected(), start + 3);
    CloseSourceConnections();
    EXPECT_EQ(gSources.Count, 0);
    // The server ends a session's thread as soon as it reads the client's
    // farewell; wait for it, but not for ever.
    QDeadlineTimer deadline(10000);
    while (threadsConnected() != start && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(threadsConnected(), start);
}

TEST_F(DatabaseReads, TheCheckConnectsAndLooksForTheTableOfThePeriod)
{
    const auto head = [](const QString& id) { return GetText(1157) + QLatin1Char(' ') + id + QStringLiteral("; "); };
    const double t = At(1, 6);
    QString message;
    QString second;

    // MySQL: the table must be there; a connected source passes at once.
    const int my = mySqlSource(0);
    EXPECT_TRUE(CheckSource(my, t, gTask.BalancingPeriod, message, second)) << message.toStdString();
    EXPECT_TRUE(message.isEmpty());
    gSources[my].VTAB = QStringLiteral("NOPE");
    EXPECT_TRUE(CheckSource(my, t, gTask.BalancingPeriod, message, second));
    gSources[my].Connection.reset();
    EXPECT_FALSE(CheckSource(my, t, gTask.BalancingPeriod, message, second));
    EXPECT_EQ(message, head(gSources[my].ID) + GetText(1428) + QStringLiteral("NOPE'"));
    EXPECT_TRUE(second.isEmpty());
    gSources[my].Connection.reset();
    gSources[my].PSW = QStringLiteral("wrong");
    EXPECT_FALSE(CheckSource(my, t, gTask.BalancingPeriod, message, second));
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot connect to the MySQL data source ") + gSources[my].ID + QStringLiteral(" ... ")))
        << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("wrong")));

    // Oracle, one table per year: HVAL_2024 is there, NOPE_2024 is not.
    const int ora = oracleRowSource();
    EXPECT_TRUE(CheckSource(ora, t, gTask.BalancingPeriod, message, second)) << message.toStdString();
    // Connected, it passes without the table test.
    gSources[ora].VTAB = QStringLiteral("NOPE");
    EXPECT_TRUE(CheckSource(ora, t, gTask.BalancingPeriod, message, second));
    gSources[ora].Connection.reset();
    EXPECT_FALSE(CheckSource(ora, t, gTask.BalancingPeriod, message, second));
    EXPECT_EQ(message, head(QStringLiteral("ORAROWS")) + GetText(960) + QStringLiteral("NOPE_2024'."));
    EXPECT_EQ(second, message);
    // The basis of the hour does not fit a day: the check fails with its own
    // message while the table is there.
    gSources[ora].VTAB = QStringLiteral("HVAL");
    gTask.BalancingPeriod = 1440;
    EXPECT_FALSE(CheckSource(ora, At(2, 0), gTask.BalancingPeriod, message, second));
    EXPECT_EQ(message, head(QStringLiteral("ORAROWS")) + GetText(1794) + QLatin1Char('.'));
}

TEST_F(DatabaseReads, ASqlServerSourceWithoutAServerFailsWithTheConnectorsMessage)
{
    if (!QString::fromUtf8(test::readFile(QStringLiteral("/etc/odbcinst.ini"))).contains(QStringLiteral("[FreeTDS]")))
        GTEST_SKIP() << "the ODBC driver FreeTDS is not installed (package tdsodbc)";
    ASSERT_TRUE(WriteIniValue(ProgramConfigPath(), QStringLiteral("SOURCES"), QStringLiteral("LOGINTIMEOUT"),
                              QStringLiteral("5")));
    SourceTableEntry& e = addSource(QStringLiteral("SQL1"), kSqlServer, QStringLiteral("plant"));
    // A port bound here and listened on by nobody: no server can take it meanwhile.
    int port = 0;
    const int bound = test::LoopbackSocket(false, port);
    ASSERT_GT(port, 0);
    e.SRV = QStringLiteral("127.0.0.1:%1").arg(port);
    e.USR = QStringLiteral("sa");
    e.PSW = QStringLiteral("pw");
    e.VTAB = QStringLiteral("DATA");
    QString message;
    QString second;
    EXPECT_FALSE(CheckSource(gSources.Count, At(1, 6), gTask.BalancingPeriod, message, second));
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot connect to the data source SQL1 ... ")))
        << message.toStdString();
    EXPECT_TRUE(second.isEmpty());
    QString value;
    EXPECT_FALSE(ReadSourceValue(
        gSources.Count, QStringLiteral("FI101"), At(1, 6), gTask.BalancingPeriod, false, QStringLiteral("AVG"), value));
    ::close(bound);
}

}  // namespace
}  // namespace voran
