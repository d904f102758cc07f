// Tag lists, units and current values of database sources on a MariaDB
// server of the test's own: MySQL sources, and Oracle sources through a data
// source name of the same server in its Oracle mode.

#include "core/db/db_access.h"
#include "core/config/program_config.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/messages/status_line.h"
#include "core/platform/balance_intervals.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "exchange/source_connections.h"
#include "exchange/source_tag_lists.h"
#include "exchange/source_tag_units.h"
#include "register_fixture.h"
#include "sources/local_mariadb_server.h"
#include "sources/source_kinds.h"
#include "support/day_logs.h"

#include <QFile>

#include <cmath>

namespace voran {
namespace {

using namespace source_kind;
using test::LocalMariaDbServer;
using test::recorder;

// Both prepareServer, which writes the data source under this name, and oracleSource, which
// connects by it, use this constant, so the two cannot drift apart.
const QString kOracleDsn = QStringLiteral("VORAN_ORACLE_TAGS");

// The listing time's year of an Oracle source with one table per year.
int listingYear()
{
    // Midnight of today less 60 minutes, so the time is 23:00 of the day before. On 1 January 2025
    // that gives 2024, and the yearly table has to be HV_2024.
    return DatePartsOf(AddMinutes(std::floor(NowDateTime()), -60)).year;
}

// Returns false with the reason in why, though why may come back empty, which SetUp allows for. It
// can run only once per server, because the CREATE statements fail on tables that exist.
bool prepareServer(const LocalMariaDbServer& server, QString& iniPath, QString& why)
{
    Db admin = server.connect(QString());
    if (!admin.isOpen()) {
        why = QStringLiteral("no connection");
        return false;
    }
    // The rows are chosen so that the tests can tell their paths apart. FI1 and Y2 occur twice and
    // out of order, which shows DISTINCT and sorting. The UNIT texts differ from the names their
    // UKEY leads to ('t/h' against 'kg/s'), which shows whether the column or the join was read.
    // The All_tables view takes the place of Oracle's catalogue view, and its binary casts make
    // name comparisons case-sensitive. Every table is written with its database, so no current
    // database is needed.
    const QStringList statements = {
        QStringLiteral("CREATE TABLE plant.TLVAL (TAG VARCHAR(20), DAT DATETIME, VAL DOUBLE)"),
        QStringLiteral("CREATE INDEX TLVAL_TAG ON plant.TLVAL (TAG)"),
        QStringLiteral("INSERT INTO plant.TLVAL VALUES ('TI1','2024-03-01 00:00:00',20), ('FI1','2024-03-01 00:00:00',5), "
                       "('FI1','2024-03-02 00:00:00',7.5), ('PI1','2024-03-01 00:00:00',3)"),
        // The tags table names its tags in the values table's tag column.
        QStringLiteral("CREATE TABLE plant.TLTAGS (TAG VARCHAR(20), UNIT VARCHAR(10), UKEY INT)"),
        QStringLiteral("INSERT INTO plant.TLTAGS VALUES ('FI1','t/h',1), ('TI1','C',2), ('XI9',NULL,1)"),
        QStringLiteral("CREATE TABLE plant.TLUNITS (UKEY INT, UNITNAME VARCHAR(10))"),
        QStringLiteral("INSERT INTO plant.TLUNITS VALUES (1,'kg/s'), (2,'K')"),
        QStringLiteral("CREATE DATABASE ORATAGS"),
        QStringLiteral("CREATE VIEW ORATAGS.All_tables AS SELECT CAST(table_schema AS BINARY) AS Owner, "
                       "CAST(table_name AS BINARY) AS Table_name FROM information_schema.tables"),
        QStringLiteral("CREATE TABLE ORATAGS.OTAGS (NAME VARCHAR(20), UNIT VARCHAR(10), UKEY INT)"),
        QStringLiteral("INSERT INTO ORATAGS.OTAGS VALUES ('OB2','bar',1), ('OA1',NULL,2)"),
        QStringLiteral("CREATE TABLE ORATAGS.OUNITS (UKEY2 INT, UNITNAME VARCHAR(10))"),
        QStringLiteral("INSERT INTO ORATAGS.OUNITS VALUES (1,'kPa'), (2,'mbar')"),
        QStringLiteral("CREATE TABLE ORATAGS.HV_%1 (TAG VARCHAR(20), DAT DATETIME)").arg(listingYear()),
        QStringLiteral("INSERT INTO ORATAGS.HV_%1 VALUES ('Y2',NULL), ('Y1',NULL), ('Y2',NULL)").arg(listingYear()),
    };
    if (!LocalMariaDbServer::runAll(admin, statements, why))
        return false;
    iniPath = test::freshFolder(QStringLiteral("odbc_ini_tags")) + QStringLiteral("odbc.ini");
    return server.writeOracleModeDsn(iniPath, kOracleDsn, QStringLiteral("ORATAGS"), why);
}

// Panel 3 of a status line, every caption it was given in turn.
class RecordedPanels : public StatusPanels {
public:
    int panelCount() const override { return 3; }
    bool isPanelVisible(int) const override { return true; }
    void setPanelVisible(int, bool) override {}
    void setPanelCaption(int index, const QString& text) override
    {
        // Captions of the other panels are dropped, so a test can compare the whole list with the
        // exact sequence of texts shown.
        if (index == 3)
            captions.append(text);
    }
    void setPanelGeometry(int, int, int) override {}
    int innerWidthTwips() const override { return 9000; }
    void refresh() override {}

    QStringList captions;
};

// Each test adds its own sources to the global register, while the server and its tables are made
// once and shared. The tests therefore change source fields, not the tables.
class ServerTags : public test::Register {
protected:
    void SetUp() override
    {
        test::Register::SetUp();
        // gTask is global and outlives the test, so TearDown puts this value back.
        savedPeriod_ = gTask.BalancingPeriod;
        // The same 60 minutes that listingYear subtracts. A change here has to be made there too.
        gTask.BalancingPeriod = 60;
        // An own folder with debug logging on lets debugLines count entries without finding those
        // of another test.
        gFolders.Logbook = test::freshFolder(QStringLiteral("server_tags_log"));
        gCfg.Debug = 1;
        test::ServerAbsence why;
        server = LocalMariaDbServer::processServer(why);
        // Everything below dereferences server, so the test has to end here when there is none.
        if (!server)
            VORAN_END_WITHOUT_SERVER(why);
        static QString prepared;
        static QString ini;
        // These statics live as long as the process, like the server. Without the flag the second
        // test would run the CREATE statements again and fail.
        static bool tried = false;
        if (!tried) {
            tried = true;
            // An empty text in prepared means success, so a failure without a reason gets one.
            // Otherwise the assertion below would pass, in this test and in the later ones.
            if (!prepareServer(*server, ini, prepared) && prepared.isEmpty())
                prepared = QStringLiteral("failed");
        }
        ASSERT_TRUE(prepared.isEmpty()) << prepared.toStdString();
        // unixODBC finds the data source name through this variable, so it must be set before a
        // source connects. The path is kept in a static because later tests skip the preparation.
        qputenv("ODBCINI", QFile::encodeName(ini));
        // Cache entries are addressed by source index, and every test starts again at index 1.
        // Tags of an earlier test must not answer for the new source.
        ResetTagCache();
    }
    void TearDown() override
    {
        // The connections belong to the sources in the register, so they are closed before the
        // base class tears it down.
        CloseSourceConnections();
        ResetTagCache();
        gCfg.Debug = 0;
        gTask.BalancingPeriod = savedPeriod_;
        test::Register::TearDown();
    }

    // Returns the index of the new source, which is the count after adding, as indexes start at 1.
    // The ID is built before the add, hence Count + 1: the first source is MY1 at index 1.
    int mySqlSource()
    {
        SourceTableEntry& e =
            addSource(QStringLiteral("MY%1").arg(gSources.Count + 1), kMySql, LocalMariaDbServer::database());
        // The numeric address makes the client use TCP with this port. With "localhost" it could
        // take the default socket file and reach another server.
        e.SRV = QStringLiteral("127.0.0.1:%1").arg(server->port());
        e.USR = LocalMariaDbServer::user();
        e.PSW = LocalMariaDbServer::password();
        e.VTAB = QStringLiteral("TLVAL");
        e.TCOL = QStringLiteral("TAG");
        e.DCOL = QStringLiteral("DAT");
        e.VCOL = QStringLiteral("VAL");
        e.VTP = QStringLiteral("N");
        return gSources.Count;
    }
    int oracleSource()
    {
        SourceTableEntry& e = addSource(QStringLiteral("ORA%1").arg(gSources.Count + 1), kOracle, kOracleDsn);
        e.USR = LocalMariaDbServer::user();
        e.PSW = LocalMariaDbServer::password();
        // For this kind SRV holds the name of the database made in prepareServer, not a host and
        // port. The host is part of the data source name.
        e.SRV = QStringLiteral("ORATAGS");
        // Only the stem of the table name. With FMT and BASIS at 1 the year is appended, as in
        // HV_2024.
        e.VTAB = QStringLiteral("HV");
        e.TCOL = QStringLiteral("TAG");
        e.DCOL = QStringLiteral("DAT");
        e.FMT = 1;
        e.BASIS = 1;
        return gSources.Count;
    }
    static QStringList listed(int i)
    {
        // The load fills the cache entry and the list is then taken from it, so a failed load
        // shows up as an empty list.
        LoadSourceTagCache(i);
        return SourceTagCacheList(i);
    }
    static QString head(int i) { return GetText(1157) + QLatin1Char(' ') + gSources[i].ID + QStringLiteral("; "); }
    static QString unitOf(int i, const char* tag)
    {
        QString unit;
        // The dash marks a lookup that returned false, which keeps it apart from a unit that was
        // found but is empty.
        return GetSourceTagUnit(i, QString::fromLatin1(tag), unit) ? unit : QStringLiteral("-");
    }
    QStringList debugLines(const QString& containing) const
    {
        return test::dayLogText(gFolders.Logbook, QStringLiteral("_DEBUG.LOG"))
            .split(QLatin1Char('\n'))
            .filter(containing);
    }

    LocalMariaDbServer* server = nullptr;
    int savedPeriod_ = 0;
};

TEST_F(ServerTags, DatabaseSourcesListTheirValuesOrTagsTable)
{
    const int my = mySqlSource();
    EXPECT_EQ(listed(my), (QStringList {QStringLiteral("FI1"), QStringLiteral("PI1"), QStringLiteral("TI1")}));
    // With TCOLT set the tags table is read, by the values table's tag column.
    const int tags = mySqlSource();
    gSources[tags].TTAB = QStringLiteral("TLTAGS");
    // TLTAGS has no column NAME, so the list can only succeed when the tag column TCOL of the
    // values table is used.
    gSources[tags].TCOLT = QStringLiteral("NAME");
    EXPECT_EQ(listed(tags), (QStringList {QStringLiteral("FI1"), QStringLiteral("TI1"), QStringLiteral("XI9")}));

    // Oracle, one table per year: the table of the listing time's year.
    const int ora = oracleSource();
    EXPECT_EQ(listed(ora), (QStringList {QStringLiteral("Y1"), QStringLiteral("Y2")}));
    const int oraTags = oracleSource();
    gSources[oraTags].TTAB = QStringLiteral("OTAGS");
    // Here it is the other way round: OTAGS has NAME but no TAG, so the Oracle listing must go by
    // TCOLT.
    gSources[oraTags].TCOLT = QStringLiteral("NAME");
    EXPECT_EQ(listed(oraTags), (QStringList {QStringLiteral("OA1"), QStringLiteral("OB2")}));
    EXPECT_TRUE(recorder().shown.empty()) << shownTexts().join(QStringLiteral(" | ")).toStdString();

    // A second listing of a loaded entry runs no statement.
    const qsizetype first = server->loggedStatements().size();
    EXPECT_EQ(CachedSourceTags(gSources[my].ID).size(), 3);
    // The server's log has separate lines for preparing and executing a statement. Matching the
    // Execute line counts each run once.
    const QString listing = QStringLiteral("Execute\tSELECT DISTINCT TAG FROM TLVAL ORDER BY TAG");
    // One run is expected although listed() has already read this source. Only a repeated call by
    // ID is answered without a statement.
    EXPECT_EQ(server->loggedStatements().mid(first).filter(listing).size(), 1);
    const qsizetype before = server->loggedStatements().size();
    EXPECT_EQ(CachedSourceTags(gSources[my].ID).size(), 3);
    EXPECT_TRUE(server->loggedStatements().mid(before).filter(listing).isEmpty());
}

TEST_F(ServerTags, AMissingTableIsWarnedOnceAndListsNothing)
{
    const int my = mySqlSource();
    gSources[my].VTAB = QStringLiteral("NOPE");
    const int ora = oracleSource();
    gSources[ora].VTAB = QStringLiteral("NOPE");
    const int refused = mySqlSource();
    gSources[refused].PSW = QStringLiteral("wrong");
    // Both messages name the table that was looked for, so the Oracle one carries the year, as in
    // NOPE_2024. The refused login is checked apart, because the end of its text comes from the
    // connector.
    const struct {
        int i;
        QString message;
    } cases[] = {
        {my, head(my) + GetText(1428) + QStringLiteral("NOPE'")},
        {ora, head(ora) + GetText(960) + QStringLiteral("NOPE_%1'.").arg(listingYear())},
    };
    for (const auto& c : cases) {
        recorder().clear();
        EXPECT_TRUE(listed(c.i).isEmpty());
        // An assertion rather than an expectation, because the next line indexes the first entry.
        ASSERT_EQ(recorder().shown.size(), 1u);
        EXPECT_EQ(recorder().shown[0].text, c.message);
        EXPECT_TRUE(IsRowTableEmpty(gTagCache[c.i].Tags));
    }
    // A failed connection shows the connector's message, without the password.
    recorder().clear();
    EXPECT_TRUE(listed(refused).isEmpty());
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_TRUE(recorder().shown[0].text.startsWith(GetText(1525))) << recorder().shown[0].text.toStdString();
    EXPECT_FALSE(recorder().shown[0].text.contains(QStringLiteral("wrong")));
    EXPECT_FALSE(gSources[refused].Connection.isOpen());
}

TEST_F(ServerTags, UnitsComeFromTheTagsTableThenThroughTheUnitsTable)
{
    const int my = mySqlSource();
    SourceTableEntry& s = gSources[my];
    s.TTAB = QStringLiteral("TLTAGS");
    s.TCOLT = QStringLiteral("TAG");
    s.UKCOLT = QStringLiteral("UKEY");
    s.UTAB = QStringLiteral("TLUNITS");
    s.UKCOLU = QStringLiteral("UKEY");
    s.UCOLU = QStringLiteral("UNITNAME");
    // Without UCOLT: the join.
    EXPECT_EQ(unitOf(my, "FI1"), QStringLiteral("kg/s"));
    // TI1 has the key 2, which is 'K' in TLUNITS, while its own UNIT column says 'C'. The result
    // proves that the join was used.
    EXPECT_EQ(unitOf(my, "TI1"), QStringLiteral("K"));
    // With UCOLT: the tags table's own column, and nothing else.
    s.UCOLT = QStringLiteral("UNIT");
    EXPECT_EQ(unitOf(my, "FI1"), QStringLiteral("t/h"));
    // XI9 has a NULL unit but the key 1, which would give 'kg/s'. The dash shows that a NULL in
    // UCOLT does not fall back to the join.
    EXPECT_EQ(unitOf(my, "XI9"), QStringLiteral("-"));
    EXPECT_EQ(unitOf(my, "NOTAG"), QStringLiteral("-"));
    // Pasted into the statement, this text would match every row and give some unit. Treated as a
    // value it matches no tag.
    EXPECT_EQ(unitOf(my, "FI1' OR '1'='1"), QStringLiteral("-"));
    // Without the tags table no unit, not even through the units table.
    s.TTAB = QStringLiteral("NOPE");
    EXPECT_EQ(unitOf(my, "FI1"), QStringLiteral("-"));
    s.UCOLT.clear();
    EXPECT_EQ(unitOf(my, "FI1"), QStringLiteral("-"));

    // Oracle: the same two statements on the schema's tables.
    const int ora = oracleSource();
    SourceTableEntry& o = gSources[ora];
    o.TTAB = QStringLiteral("OTAGS");
    o.TCOLT = QStringLiteral("NAME");
    o.UCOLT = QStringLiteral("UNIT");
    EXPECT_EQ(unitOf(ora, "OB2"), QStringLiteral("bar"));
    EXPECT_EQ(unitOf(ora, "OA1"), QStringLiteral("-"));
    o.UCOLT.clear();
    o.UKCOLT = QStringLiteral("UKEY");
    o.UTAB = QStringLiteral("OUNITS");
    o.UKCOLU = QStringLiteral("UKEY2");
    o.UCOLU = QStringLiteral("UNITNAME");
    // OA1 has the key 2, which is 'mbar' in OUNITS. The key columns have different names here,
    // UKEY and UKEY2, so mixing up the two settings would fail.
    EXPECT_EQ(unitOf(ora, "OA1"), QStringLiteral("mbar"));
    // Unlike a listing, a unit lookup shows no message, even for the missing table above.
    EXPECT_TRUE(recorder().shown.empty());
}

TEST_F(ServerTags, TheStatusLineShowsTheValueAndTheUnit)
{
    const int my = mySqlSource();
    gSources[my].TTAB = QStringLiteral("TLTAGS");
    gSources[my].TCOLT = QStringLiteral("TAG");
    gSources[my].UCOLT = QStringLiteral("UNIT");
    RecordedPanels bar;
    TagToMessBar(&bar, QStringLiteral("FI1"), my);
    // The blank clears the panel, then the unit appears, then the value with it. The value is 7.5
    // of 2 March, the later of the two FI1 rows, not 5.
    EXPECT_EQ(bar.captions, (QStringList {QStringLiteral(" "), QStringLiteral(" [t/h]"), QStringLiteral("7.5 [t/h]")}));
    // A tag without a unit: the value and its blank.
    bar.captions.clear();
    TagToMessBar(&bar, QStringLiteral("PI1"), my);
    EXPECT_EQ(bar.captions.last(), QStringLiteral("3 "));
    // A blank tag leaves the blank.
    bar.captions.clear();
    TagToMessBar(&bar, QStringLiteral("  "), my);
    EXPECT_EQ(bar.captions, QStringList {QStringLiteral(" ")});

    // A failed check: the blank, and a debug-log entry naming the display.
    const int broken = mySqlSource();
    gSources[broken].VTAB = QStringLiteral("NOPE");
    bar.captions.clear();
    TagToMessBar(&bar, QStringLiteral("FI1"), broken);
    // The caption stops at the blank, so no value of the tag shown before remains in the panel.
    EXPECT_EQ(bar.captions, QStringList {QStringLiteral(" ")});
    const QStringList lines = debugLines(QStringLiteral("TagToMessBar: "));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(GetText(1428) + QStringLiteral("NOPE'"))) << lines[0].toStdString();
    EXPECT_TRUE(recorder().shown.empty());

    // The picker's readers by source ID.
    EXPECT_EQ(SourceTagUnitById(gSources[my].ID.toLower(), QStringLiteral("FI1")), QStringLiteral("t/h"));
    EXPECT_EQ(SourceTagValueById(gSources[my].ID, QStringLiteral("FI1")), std::optional<double>(7.5));
    // An unknown tag and an unknown source ID both give an empty optional, so a caller cannot tell
    // them apart.
    EXPECT_EQ(SourceTagValueById(gSources[my].ID, QStringLiteral("NOTAG")), std::nullopt);
    EXPECT_EQ(SourceTagValueById(QStringLiteral("UNKNOWN"), QStringLiteral("FI1")), std::nullopt);
}

}  // namespace
}  // namespace voran
