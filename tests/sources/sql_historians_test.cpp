// The historians that answer SQL (Ovation, IP.21, InSQL) and the laboratory
// kind, against the stand-in historian of the tests: the statements that
// reach it (values bound), the values read, the writes and the beeps.

#include "core/config/ini_file.h"
#include "core/config/program_config.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/missing_value.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "exchange/historian_tag_services.h"
#include "exchange/historian_values.h"
#include "exchange/result_export.h"
#include "exchange/source_check.h"
#include "exchange/source_connections.h"
#include "exchange/source_reading.h"
#include "register_fixture.h"
#include "solver/equation_system.h"
#include "solver/results/result_status.h"
#include "sources/historian_connectors.h"
#include "sources/historian_standin.h"
#include "sources/source_kinds.h"
#include "support/loopback_port.h"

#include <QDate>
#include <QFile>
#include <QDeadlineTimer>
#include <QJsonArray>

#include <unistd.h>

namespace voran {
namespace {

using namespace source_kind;
using test::kStandInToken;
using test::StandInEvent;
using test::StandInHistorian;


// A good value whose InSQL quality detail is another than 192 (64: uncertain).
QJsonArray detailedEvent(const QString& time, double value, int detail)
{
    // The third field is the quality, 0 as for a good value, so only the fourth field, the detail,
    // can mark the event as uncertain.
    return QJsonArray {QStringLiteral("01.03.2024 ") + time, value, 0, detail};
}

// Only point number 1 gets a unit; the others carry an empty text. The unit test relies on FI101
// being number 1.
QJsonObject point(const QString& tag, int number, std::initializer_list<QJsonArray> list)
{
    QJsonArray events;
    for (const QJsonArray& e : list)
        events.append(e);
    return {{QStringLiteral("tag"), tag},
            {QStringLiteral("point"), number},
            {QStringLiteral("unit"), number == 1 ? QStringLiteral("t/h") : QString()},
            {QStringLiteral("events"), events}};
}

// Every server holds FI101 (10, 20, 30, 40 from 05:00 every half hour),
// FLAT (50 from 05:00 to 07:00), FQ1 (10, 99, 30 from 05:00 every half hour,
// 99 of the quality detail 64) and the empty FW1 and Q"T for the writes.
QJsonArray points()
{
    // FI101 rises evenly, so averages over different periods differ and can be worked out by hand.
    // FLAT gives 50 for every aggregate and any stretch between its events. The quote in Q"T is
    // there for the quoting of tag names in the IP.21 writer.
    return {point(QStringLiteral("FI101"), 1,
                  {StandInEvent(QStringLiteral("05:00:00"), 10), StandInEvent(QStringLiteral("05:30:00"), 20),
                   StandInEvent(QStringLiteral("06:00:00"), 30), StandInEvent(QStringLiteral("06:30:00"), 40)}),
            point(QStringLiteral("FLAT"), 2, {StandInEvent(QStringLiteral("05:00:00"), 50), StandInEvent(QStringLiteral("07:00:00"), 50)}),
            point(QStringLiteral("FW1"), 3, {}), point(QStringLiteral("Q\"T"), 4, {}),
            point(QStringLiteral("FQ1"), 5,
                  {StandInEvent(QStringLiteral("05:00:00"), 10), detailedEvent(QStringLiteral("05:30:00"), 99, 64),
                   StandInEvent(QStringLiteral("06:00:00"), 30)})};
}

QJsonObject server(const QString& name, const QString& user = QString(), const QString& password = QString())
{
    QJsonObject s {{QStringLiteral("name"), name}, {QStringLiteral("points"), points()}};
    // Without a user the server entry has no "users" key at all, as for IP21HOST, whose source is
    // set up without a login.
    if (!user.isEmpty())
        s.insert(QStringLiteral("users"), QJsonObject {{user, password}});
    return s;
}

QJsonObject fixture()
{
    return {{QStringLiteral("token"), kStandInToken},
            {QStringLiteral("servers"),
             QJsonArray {server(QStringLiteral("OPHSRV"), QStringLiteral("ovuser"), QStringLiteral("ovpass")),
                         server(QStringLiteral("IP21HOST")),
                         server(QStringLiteral("INSQLSRV"), QStringLiteral("wwuser"), QStringLiteral("wwpass"))}}};
}

double at(int hour, int minute, int second = 0)
{
    // A date is a count of days with the time as its fraction, so the two parts add up: 06:00 is
    // the day plus 0.25.
    return DateSerial(2024, 3, 1) + TimeSerial(hour, minute, second);
}

QString utcText(int hour, int minute, int second = 0)
{
    // The clock time is taken as local time of the machine and then converted, so the expected
    // text follows the time zone the tests run in. At one hour east of UTC, 06:00 becomes 05:00.
    return QDateTime(QDate(2024, 3, 1), QTime(hour, minute, second))
        .toUTC()
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QStringList texts(const QList<QJsonObject>& requests)
{
    QStringList list;
    for (const QJsonObject& r : requests)
        list << r.value(QStringLiteral("text")).toString();
    return list;
}

class SqlHistorians : public test::WithStandIn<test::Register> {
protected:
    static void SetUpTestSuite() { startStandIn(fixture()); }

    void SetUp() override
    {
        test::Register::SetUp();
        ASSERT_TRUE(standIn()) << startFailure().toStdString();
        gFolders.Logbook = test::freshFolder(QStringLiteral("sql_historians_log"));
        gCfg.Debug = 1;
        gTask.BalancingPeriod = 60;
        ASSERT_TRUE(WriteIniValues(ProgramConfigPath(), QStringLiteral("GATEWAY"),
                                   {{QStringLiteral("HOST"), QStringLiteral("127.0.0.1")},
                                    {QStringLiteral("PORT"), QString::number(standIn()->port())},
                                    {QStringLiteral("TOKEN"), kStandInToken},
                                    {QStringLiteral("TIMEOUT"), QStringLiteral("5000")}}));
        // The order of these four calls fixes the indexes kOph, kIp, kIns and kLab below. A source
        // added in between would shift them.
        SourceTableEntry& oph = addSource(QStringLiteral("OPH1"), kOvation, QStringLiteral("ovdb"));
        oph.SRV = QStringLiteral("OPHSRV");
        oph.USR = QStringLiteral("ovuser");
        oph.PSW = QStringLiteral("ovpass");
        addSource(QStringLiteral("IP1"), kIp21, QString()).SRV = QStringLiteral("IP21HOST");
        SourceTableEntry& ins = addSource(QStringLiteral("INS1"), kInSql, QStringLiteral("Runtime"));
        ins.SRV = QStringLiteral("INSQLSRV");
        ins.USR = QStringLiteral("wwuser");
        ins.PSW = QStringLiteral("wwpass");
        test::UseInSqlHistoryLayout(ins);
        addSource(QStringLiteral("LAB1"), kLims, QString()).SRV = QStringLiteral("LABSRV");
        ASSERT_TRUE(standIn()->clear());
    }
    void TearDown() override
    {
        // Sessions are closed while their sources are still registered, so the next test opens its
        // own and can count it.
        CloseSourceConnections();
        gCfg.Debug = 0;
        // The flag is global and the InSQL write test changes it. Left at -1, it would alter the
        // quality code in later tests.
        gSolver.SolvedFlag = 0;
        test::Register::TearDown();
    }

    // The defaults read the average of the hour that ends at 06:00. A failed read gives a marker
    // text instead of an empty string, so it cannot pass for a value that was read as empty.
    static QString read(int i, const QString& tag, bool last = false, const QString& method = QStringLiteral("AVG"),
                        double time = at(6, 0))
    {
        QString value;
        return ReadSourceValue(i, tag, time, gTask.BalancingPeriod, last, method, value)
            ? value
            : QStringLiteral("<not found>");
    }
    // A running total, so each test notes it first and compares the difference.
    static int beeps() { return test::recorder().beeps; }
    static QStringList sqlOperations()
    {
        QStringList ops;
        // Operations with another prefix are left out, so an empty list means that no historian
        // session was opened and no statement was sent.
        for (const QString& op : standIn()->operations())
            if (op.startsWith(QLatin1String("sql.")))
                ops << op;
        return ops;
    }
};

// Indexes start at 1 and follow the order in which SetUp adds the sources.
constexpr int kOph = 1;
constexpr int kIp = 2;
constexpr int kIns = 3;
constexpr int kLab = 4;

// ---- the laboratory kind ------------------------------------------------------

TEST_F(SqlHistorians, TheLaboratoryKindFindsNothingAndItsWriterBeepsAndFails)
{
    int before = beeps();
    EXPECT_EQ(read(kLab, QStringLiteral("FI101")), QStringLiteral("<not found>"));
    EXPECT_EQ(beeps(), before);
    // The layout decides about the sound: with FMT at 0 the read fails silently, with 1 it fails
    // with three beeps.
    gSources[kLab].FMT = 1;
    EXPECT_EQ(read(kLab, QStringLiteral("FI101")), QStringLiteral("<not found>"));
    EXPECT_EQ(beeps(), before + 3);

    before = beeps();
    EXPECT_FALSE(WriteLimsValue(kLab, 1, QStringLiteral("FI101"), at(7, 0), 1.5));
    EXPECT_EQ(beeps(), before + 1);

    // Never connected: a named server beeps, none fails silently.
    QString message;
    before = beeps();
    EXPECT_FALSE(ConnectLimsSource(nullptr, kLab, message));
    EXPECT_EQ(beeps(), before + 1);
    EXPECT_EQ(message, GetText(2258) + QStringLiteral(" LAB1 ... "));
    // A name of blanks counts as no server, so the connection still fails but without the beep.
    gSources[kLab].SRV = QStringLiteral("  ");
    before = beeps();
    EXPECT_FALSE(ConnectLimsSource(nullptr, kLab, message));
    EXPECT_EQ(beeps(), before);
    EXPECT_TRUE(standIn()->operations().isEmpty());
}

// ---- Ovation --------------------------------------------------------------------

TEST_F(SqlHistorians, OvationReadsProcessedDataInUtcWithTheMethodsAggregate)
{
    struct Case {
        QString method;
        bool last;
        QString tag;
        QString value;
        QString aggregate;
    };
    // The period is 05:00 to 06:00, both ends included. FI101 runs 10, 20, 30 with straight lines
    // between, so the halves average 15 and 25 and the whole 20; the minimum is 10 and the maximum
    // 30. The last value can be asked for by the method or by the flag, and both use the time
    // average over one second. FLAT makes that exactly 50.
    const Case cases[] = {
        {QStringLiteral("AVG"), false, QStringLiteral("FI101"), QStringLiteral("20"), QStringLiteral("OPH_TIMEAVERAGE")},
        {QStringLiteral("MIN"), false, QStringLiteral("FI101"), QStringLiteral("10"), QStringLiteral("OPH_MINIMUM")},
        {QStringLiteral("MAX"), false, QStringLiteral("FI101"), QStringLiteral("30"), QStringLiteral("OPH_MAXIMUM")},
        {QStringLiteral("LAST"), false, QStringLiteral("FLAT"), QStringLiteral("50"), QStringLiteral("OPH_TIMEAVERAGE")},
        {QStringLiteral("AVG"), true, QStringLiteral("FLAT"), QStringLiteral("50"), QStringLiteral("OPH_TIMEAVERAGE")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(kOph, c.tag, c.last, c.method), c.value) << c.method.toStdString() << c.last;
    const QList<QJsonObject> queries = standIn()->requestsOf(QStringLiteral("sql.query"));
    // Exactly one query per read, in the order of the cases. The loop below pairs query k with
    // case k and needs this count.
    ASSERT_EQ(queries.size(), 5);
    for (int k = 0; k < 5; ++k) {
        const QJsonObject& q = queries.at(k);
        // Only the aggregate name is put into the text, as it is a keyword of the statement. The
        // two times and the tag are bound as values.
        EXPECT_EQ(q.value(QStringLiteral("text")).toString(),
                  QStringLiteral("select F_VALUE from ProcessedData (?, ?, IntervalCount, 1, PointNamesOnly, ") +
                      cases[k].aggregate + QStringLiteral(", ?)"));
        const QJsonArray values = q.value(QStringLiteral("values")).toArray();
        ASSERT_EQ(values.size(), 3);
        // A period's aggregate runs over the period, the last value over its last second; in UTC.
        EXPECT_EQ(values.at(0).toString(), k < 3 ? utcText(5, 0) : utcText(5, 59, 59));
        EXPECT_EQ(values.at(1).toString(), utcText(6, 0));
        EXPECT_EQ(values.at(2).toString(), cases[k].tag);
    }
    // One session, opened with the source's fields; the password never in a log of ours.
    const QList<QJsonObject> opens = standIn()->requestsOf(QStringLiteral("sql.open"));
    // Five reads share one session, so the connection is kept between them.
    ASSERT_EQ(opens.size(), 1);
    EXPECT_EQ(opens.first().value(QStringLiteral("historian")).toString(), QStringLiteral("ovation"));
    EXPECT_EQ(opens.first().value(QStringLiteral("server")).toString(), QStringLiteral("OPHSRV"));
    EXPECT_EQ(opens.first().value(QStringLiteral("database")).toString(), QStringLiteral("ovdb"));
    EXPECT_EQ(opens.first().value(QStringLiteral("user")).toString(), QStringLiteral("ovuser"));
    EXPECT_FALSE(test::TodaysDebugLog().contains(QStringLiteral("ovpass")));
}

TEST_F(SqlHistorians, OvationBeepsOnceInTheKaldorianLayoutAndItsWritesBeepAndFail)
{
    gSources[kOph].FMT = 1;
    int before = beeps();
    EXPECT_EQ(read(kOph, QStringLiteral("FI101")), QStringLiteral("<not found>"));
    // One beep here, where IP.21, InSQL and the laboratory kind give three in the same layout.
    EXPECT_EQ(beeps(), before + 1);
    // The layout is refused before a session is opened, so even a source that cannot be reached
    // behaves the same.
    EXPECT_TRUE(sqlOperations().isEmpty());

    gSources[kOph].FMT = 0;
    // A write needs the source to be registered as an export target as well. It becomes target 1,
    // the second argument of the write below.
    ASSERT_TRUE(AddTargetFromSource(kOph));
    before = beeps();
    EXPECT_FALSE(WriteExportValue(kOph, 1, QStringLiteral("FW1"), at(7, 0), gTask.BalancingPeriod, 3, false));
    EXPECT_EQ(beeps(), before + 1);
    EXPECT_TRUE(standIn()->requestsOf(QStringLiteral("sql.execute")).isEmpty());
}

TEST_F(SqlHistorians, AnOvationLoginThatFailsGivesTheKindsMessage)
{
    // Changed before the first connection, because a session that is already open would not log in
    // again.
    gSources[kOph].PSW = QStringLiteral("wrong");
    QString message;
    EXPECT_FALSE(ConnectOvationSource(nullptr, kOph, message));
    EXPECT_TRUE(message.startsWith(GetText(2312) + QStringLiteral(" OPH1 ... ")))
        << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("wrong")));
    EXPECT_FALSE(gSources[kOph].Connection.isOpen());
    // A later read tries the same login and reports "not found" instead of raising an error.
    EXPECT_EQ(read(kOph, QStringLiteral("FI101")), QStringLiteral("<not found>"));
}

TEST_F(SqlHistorians, OvationListsItsPointsSortedAndGivesAPointsUnit)
{
    QString message;
    // The listing works on an open session and does not open one itself in this test, so the
    // connection comes first.
    ASSERT_TRUE(ConnectHistorianForListing(kOph, message)) << message.toStdString();
    QStringList tags;
    // The function returns 0 on success, not true. The fixture holds FQ1 last, so its place before
    // FW1 shows that the list is sorted.
    EXPECT_EQ(ListOPHServerTags(kOph, tags), 0);
    EXPECT_EQ(tags, QStringList({QStringLiteral("FI101"), QStringLiteral("FLAT"), QStringLiteral("FQ1"),
                                 QStringLiteral("FW1"), QStringLiteral("Q\"T")}));
    QString unit;
    EXPECT_TRUE(GetOvationTagUnit(kOph, QStringLiteral("FI101"), unit));
    EXPECT_EQ(unit, QStringLiteral("t/h"));
    EXPECT_FALSE(GetOvationTagUnit(kOph, QStringLiteral("NOPE"), unit));
}

// ---- IP.21 ----------------------------------------------------------------------

TEST_F(SqlHistorians, Ip21ReadsTheThirdFieldOfTheAggregatesOfThePeriod)
{
    // An empty value marks the case whose result has endless decimals and is compared by its
    // beginning only.
    struct Case {
        int period;
        bool last;
        QString periodText;
        QString from;
        QString value;
    };
    // From 05:45 to 06:00 FI101 goes from 25 to 30, which averages 27.5. A whole day is written
    // 24:00 and starts on 29 February, as 2024 is a leap year; data exist only from 05:00, so the
    // result is 20 again. The last value is the average of the final minute, from about 29.67 to
    // 30, which is 29.83.
    const Case cases[] = {
        {60, false, QStringLiteral("01:00:00.0"), QStringLiteral("01-MAR-24 05:00:00.0"), QStringLiteral("20")},
        {15, false, QStringLiteral("00:15:00.0"), QStringLiteral("01-MAR-24 05:45:00.0"), QStringLiteral("27.5")},
        {1440, false, QStringLiteral("24:00"), QStringLiteral("29-FEB-24 06:00:00.0"), QStringLiteral("20")},
        {60, true, QStringLiteral("00:01:00.0"), QStringLiteral("01-MAR-24 05:59:00.0"), QString()},
    };
    for (const Case& c : cases) {
        // The period is global and read() passes it on. The last case leaves it at 60, which the
        // read after the loop uses.
        gTask.BalancingPeriod = c.period;
        const QString value = read(kIp, QStringLiteral("FI101"), c.last);
        if (!c.value.isEmpty())
            EXPECT_EQ(value, c.value) << c.period;
        else
            EXPECT_TRUE(value.startsWith(QStringLiteral("29.8"))) << value.toStdString();
    }
    const QList<QJsonObject> queries = standIn()->requestsOf(QStringLiteral("sql.query"));
    ASSERT_EQ(queries.size(), 4);
    for (int k = 0; k < 4; ++k) {
        // The period stands in the text itself, without quotes, while the tag and the two times
        // are bound. The comparison covers the closing semicolon and blank too.
        EXPECT_EQ(queries.at(k).value(QStringLiteral("text")).toString(),
                  QStringLiteral("SELECT name,ts,avg FROM Aggregates WHERE name=? AND ts BETWEEN ? AND ? AND period=") +
                      cases[k].periodText + QStringLiteral("; "));
        EXPECT_EQ(queries.at(k).value(QStringLiteral("values")).toArray(),
                  QJsonArray({QStringLiteral("FI101"), cases[k].from, QStringLiteral("01-MAR-24 06:00:00.0")}));
    }
    EXPECT_EQ(standIn()->requestsOf(QStringLiteral("sql.open")).first().value(QStringLiteral("historian")).toString(),
              QStringLiteral("ip21"));
    // A tag the historian does not know gives no row, so the read fails and leaves an entry in the
    // debug log.
    EXPECT_EQ(read(kIp, QStringLiteral("NOPE")), QStringLiteral("<not found>"));
    EXPECT_TRUE(test::TodaysDebugLog().contains(QStringLiteral(": ReadIP21ServerVal")));
}

TEST_F(SqlHistorians, Ip21WithoutAHostOrInTheKaldorianLayoutFindsNothing)
{
    gSources[kIp].FMT = 1;
    const int before = beeps();
    EXPECT_EQ(read(kIp, QStringLiteral("FI101")), QStringLiteral("<not found>"));
    // Three beeps without a query. Whether a session was opened is not checked here, which is why
    // the connection is reset and the record cleared before the next part.
    EXPECT_EQ(beeps(), before + 3);
    EXPECT_TRUE(standIn()->requestsOf(QStringLiteral("sql.query")).isEmpty());
    // An open connection could be reused, and the connect below would then not look at the blank
    // host.
    gSources[kIp].Connection.reset();
    standIn()->clear();
    gSources[kIp].SRV = QStringLiteral(" ");
    gSources[kIp].FMT = 0;
    QString message;
    EXPECT_FALSE(ConnectIP21Source(nullptr, kIp, message));
    EXPECT_EQ(message, GetText(2257) + QStringLiteral(" IP1 ... "));
    // A blank host is found before anything is sent, so not even a login is attempted.
    EXPECT_TRUE(sqlOperations().isEmpty());
}

TEST_F(SqlHistorians, Ip21WriterSelectsThenInsertsIntoTheQuotedTagOrUpdates)
{
    ASSERT_TRUE(AddTargetFromSource(kIp));
    QString message;
    // Values can be written once the target is prepared, as this opens its session. Its message is
    // shown if the test stops here.
    ASSERT_TRUE(PrepareExportTarget(kIp, 1, at(7, 0), gTask.BalancingPeriod, message)) << message.toStdString();
    // The time given is the end of the period, 07:00, while the value is stored at its start,
    // 06:00. The first write finds no row there and inserts; the second, for the same tag and
    // time, finds it and updates. The third has a tag of its own and inserts again.
    EXPECT_TRUE(WriteExportValue(kIp, 1, QStringLiteral("FW1"), at(7, 0), gTask.BalancingPeriod, 12.5, false));
    EXPECT_TRUE(WriteExportValue(kIp, 1, QStringLiteral("FW1"), at(7, 0), gTask.BalancingPeriod, -3, false));
    EXPECT_TRUE(WriteExportValue(kIp, 1, QStringLiteral("Q\"T"), at(7, 0), gTask.BalancingPeriod, 1, false));
    const QString select = QStringLiteral("SELECT IP_TREND_VALUE FROM IP_AnalogDef WHERE NAME = ? AND IP_TREND_TIME = ?;");
    // Each write first asks for an existing value, and the answer decides between INSERT and
    // UPDATE.
    EXPECT_EQ(texts(standIn()->requestsOf(QStringLiteral("sql.query"))), QStringList({select, select, select}));
    const QString insert = QStringLiteral(" (IP_TREND_VALUE,IP_TREND_TIME,IP_TREND_QSTATUS) VALUES (?,?,'Good');");
    const QList<QJsonObject> dml = standIn()->requestsOf(QStringLiteral("sql.execute"));
    // In the INSERT the tag is the table name, which cannot be bound. It is put in double quotes
    // with every quote inside doubled, so Q"T becomes "Q""T". The UPDATE goes to the common table
    // and binds the tag as a value.
    EXPECT_EQ(texts(dml),
              QStringList({QStringLiteral("INSERT INTO \"FW1\"") + insert,
                           QStringLiteral("UPDATE IP_AnalogDef SET IP_TREND_VALUE= ?, QSTATUS(IP_TREND_VALUE)= 'Good' "
                                          "WHERE NAME= ? AND QTIMESTAMP(\"IP_TREND_VALUE\") BETWEEN CAST(? as "
                                          "timestamp)-1 AND CAST(? as timestamp)+1;"),
                           QStringLiteral("INSERT INTO \"Q\"\"T\"") + insert}));
    const QString d = QStringLiteral("01-MAR-24 06:00:00.0");
    EXPECT_EQ(dml.at(0).value(QStringLiteral("values")).toArray(), QJsonArray({12.5, d}));
    // The time is bound twice, for the lower and the upper end of the BETWEEN window around the
    // stored time.
    EXPECT_EQ(dml.at(1).value(QStringLiteral("values")).toArray(), QJsonArray({-3, QStringLiteral("FW1"), d, d}));
    const QString log = test::TodaysDebugLog();
    // The log shows the statements with their values filled in, although they were sent with
    // question marks. The blank before 12.5 comes from Ip21ValueText.
    for (const QString& line : {QStringLiteral("SaveIP21ServerVal: SQL = SELECT IP_TREND_VALUE FROM IP_AnalogDef "
                                               "WHERE NAME = 'FW1' AND IP_TREND_TIME = '01-MAR-24 06:00:00.0';"),
                                QStringLiteral("SaveIP21ServerVal: Reading value"),
                                QStringLiteral("SaveIP21ServerVal: Value = 12.5"),
                                QStringLiteral("SaveIP21ServerVal: DML = INSERT INTO \"FW1\" (IP_TREND_VALUE,"
                                               "IP_TREND_TIME,IP_TREND_QSTATUS) VALUES ( 12.5,'01-MAR-24 06:00:00.0',"
                                               "'Good');"),
                                QStringLiteral("SaveIP21ServerVal: Value inserted"),
                                QStringLiteral("SaveIP21ServerVal: Value updated")})
        EXPECT_TRUE(log.contains(line)) << line.toStdString();
    // The stored value is the one read back.
    gTask.BalancingPeriod = 60;
    // The hour from 05:30 to 06:30 holds only the value stored at 06:00. Reading -3 shows that the
    // update replaced 12.5 and added no second value.
    EXPECT_EQ(read(kIp, QStringLiteral("FW1"), false, QStringLiteral("AVG"), at(6, 30)), QStringLiteral("-3"));
}

TEST_F(SqlHistorians, Ip21RefusesATagWithAControlCharacterAndBeepsThreeTimesInTheKaldorianLayout)
{
    ASSERT_TRUE(AddTargetFromSource(kIp));
    // The tag would become part of the INSERT text, so a line break in it is refused before any
    // statement goes out, even the SELECT.
    EXPECT_FALSE(WriteExportValue(kIp, 1, QStringLiteral("FW\n1"), at(7, 0), gTask.BalancingPeriod, 1, false));
    EXPECT_TRUE(standIn()->requestsOf(QStringLiteral("sql.execute")).isEmpty());
    EXPECT_TRUE(standIn()->requestsOf(QStringLiteral("sql.query")).isEmpty());
    // The control character is logged as a question mark, so the entry stays on one line.
    EXPECT_TRUE(test::TodaysDebugLog().contains(QStringLiteral("SaveIP21ServerVal: the tag \"FW?1\" is refused")));
    gSources[kIp].FMT = 1;
    const int before = beeps();
    EXPECT_FALSE(WriteExportValue(kIp, 1, QStringLiteral("FW1"), at(7, 0), gTask.BalancingPeriod, 1, false));
    EXPECT_EQ(beeps(), before + 3);
    EXPECT_TRUE(standIn()->requestsOf(QStringLiteral("sql.execute")).isEmpty());
}

TEST(Ip21ValueText, HasALeadingBlankWhenNotNegativeAndNullForTheMissingValue)
{
    // The blank takes the place of the sign, and a zero before the decimal point is dropped, as in
    // -.25. Both forms reach the statement texts in the log, so they are compared to the
    // character.
    EXPECT_EQ(Ip21ValueText(12.5), QStringLiteral(" 12.5"));
    EXPECT_EQ(Ip21ValueText(-0.25), QStringLiteral("-.25"));
    EXPECT_EQ(Ip21ValueText(kMissingValue), QStringLiteral("NULL"));
}

// ---- InSQL ----------------------------------------------------------------------

TEST_F(SqlHistorians, InSqlReadsTheQualityFormFirstWithCyclicRetrieval)
{
    // The average is 20 as for the other kinds. The last value below is also 20, not 30, because
    // the end is excluded (DateTime<06:00) and the newest event before it is that of 05:30.
    EXPECT_EQ(read(kIns, QStringLiteral("FI101")), QStringLiteral("20"));
    EXPECT_EQ(read(kIns, QStringLiteral("FI101"), true), QStringLiteral("20"));
    const QList<QJsonObject> queries = standIn()->requestsOf(QStringLiteral("sql.query"));
    ASSERT_EQ(queries.size(), 2);
    EXPECT_EQ(queries.at(0).value(QStringLiteral("text")).toString(),
              QStringLiteral("SELECT AVG(Value) FROM History WHERE QualityDetail>=? AND DateTime>=? AND DateTime<? AND "
                             "TagName=? AND wwRetrievalMode='CYCLIC' "));
    // The values follow the order of the question marks, with the quality limit first. It is bound
    // as a number, not as text.
    EXPECT_EQ(queries.at(0).value(QStringLiteral("values")).toArray(),
              QJsonArray({192, QStringLiteral("2024-03-01 05:00:00"), QStringLiteral("2024-03-01 06:00:00"),
                          QStringLiteral("FI101")}));
    // The last value has no lower time limit: the newest good value counts, however old it is.
    EXPECT_EQ(queries.at(1).value(QStringLiteral("text")).toString(),
              QStringLiteral("SELECT TOP 1 Value FROM History WHERE QualityDetail>=? AND DateTime<? AND TagName=? AND "
                             "wwRetrievalMode='CYCLIC'  ORDER BY DateTime DESC "));
    const QJsonObject open = standIn()->requestsOf(QStringLiteral("sql.open")).first();
    EXPECT_EQ(open.value(QStringLiteral("historian")).toString(), QStringLiteral("insql"));
    EXPECT_EQ(open.value(QStringLiteral("database")).toString(), QStringLiteral("Runtime"));
    EXPECT_EQ(open.value(QStringLiteral("password")).toString(), QStringLiteral("***"));

    gSources[kIns].FMT = 1;
    const int before = beeps();
    EXPECT_EQ(read(kIns, QStringLiteral("FI101")), QStringLiteral("<not found>"));
    EXPECT_EQ(beeps(), before + 3);
    // Still the two queries from above, so the refused layout sent none.
    EXPECT_EQ(standIn()->requestsOf(QStringLiteral("sql.query")).size(), 2);
}

// A value whose quality detail is below 192 is skipped: the average holds 10
// until it and has no good time after it, the last value is the 10 before it.
// Compared by Quality (0 for every good value) it would pass.
TEST_F(SqlHistorians, InSqlSkipsAValueOfALowerQualityDetail)
{
    EXPECT_EQ(read(kIns, QStringLiteral("FQ1")), QStringLiteral("10"));
    EXPECT_EQ(read(kIns, QStringLiteral("FQ1"), true), QStringLiteral("10"));
    gSources[kIns].QCOL = QStringLiteral("Quality");
    gSources[kIns].QVAL = QStringLiteral("0");
    // Now the 99 counts. The halves average 54.5 (10 to 99) and 64.5 (99 to 30), which makes 59.5
    // for the hour.
    EXPECT_EQ(read(kIns, QStringLiteral("FQ1")), QStringLiteral("59.5"));
    EXPECT_EQ(read(kIns, QStringLiteral("FQ1"), true), QStringLiteral("99"));
}

TEST_F(SqlHistorians, InSqlWritesTheOpenQueryShapeAndRefusesATagWithAQuote)
{
    // A converged run: its values are written with the quality code 192.
    gSolver.SolvedFlag = -1;
    ASSERT_TRUE(AddTargetFromSource(kIns));
    QString message;
    ASSERT_TRUE(PrepareExportTarget(kIns, 1, at(7, 0), gTask.BalancingPeriod, message)) << message.toStdString();
    EXPECT_TRUE(WriteExportValue(kIns, 1, QStringLiteral("FW1"), at(7, 0), gTask.BalancingPeriod, 12.5, false));
    EXPECT_TRUE(
        WriteExportValue(kIns, 1, QStringLiteral("FW1"), at(8, 0), gTask.BalancingPeriod, kMissingValue, false));
    // The code is asked from the program so that the expected texts follow it. A separate line
    // below pins it to 192.
    int quality = 0;
    int reserved = 0;
    GetResultStatus(quality, reserved);
    const QString q = QString::number(quality);
    // The UPDATE travels as a quoted text inside OpenQuery, so nothing can be bound, and the tag
    // stands in double quotes within single ones. Each write covers its whole period: for 07:00
    // from 06:00 up to, but not including, 07:00. The missing value becomes NULL.
    EXPECT_EQ(texts(standIn()->requestsOf(QStringLiteral("sql.execute"))),
              QStringList({QStringLiteral("SELECT * FROM OpenQuery(INSQL,'UPDATE History SET Value= 12.5, "
                                          "QUALITYDETAIL=") +
                               q +
                               QStringLiteral(" WHERE TAGNAME=\"FW1\" AND DATETIME>=\"3/1/2024 06:00:00\" AND "
                                              "DATETIME<\"3/1/2024 07:00:00\" ')"),
                           QStringLiteral("SELECT * FROM OpenQuery(INSQL,'UPDATE History SET Value=NULL, "
                                          "QUALITYDETAIL=") +
                               q +
                               QStringLiteral(" WHERE TAGNAME=\"FW1\" AND DATETIME>=\"3/1/2024 07:00:00\" AND "
                                              "DATETIME<\"3/1/2024 08:00:00\" ')")}));
    EXPECT_EQ(q, QStringLiteral("192"));
    // Only good values from 05:30 to 06:30 count, and FW1 has nothing before 06:00, so the average
    // is the 12.5 itself.
    EXPECT_EQ(read(kIns, QStringLiteral("FW1"), false, QStringLiteral("AVG"), at(6, 30)), QStringLiteral("12.5"));
    // A run that did not converge writes a lower code: its value is not read back as good.
    gSolver.SolvedFlag = 0;
    EXPECT_TRUE(WriteExportValue(kIns, 1, QStringLiteral("FW1"), at(10, 0), gTask.BalancingPeriod, 7, false));
    EXPECT_TRUE(standIn()->requestsOf(QStringLiteral("sql.execute")).last().value(QStringLiteral("text")).toString()
                    .contains(QStringLiteral("QUALITYDETAIL=88 ")));
    // The newest value, 7 at 09:00, has the code 88 and falls below the limit of 192. The one at
    // 07:00 is NULL, so the last good value is the 12.5 of 06:00.
    EXPECT_EQ(read(kIns, QStringLiteral("FW1"), true, QStringLiteral("AVG"), at(10, 0)), QStringLiteral("12.5"));

    // Either kind of quote would end one of the two nested texts early, so both are refused and
    // the log names the tag.
    for (const QString& tag : {QStringLiteral("F'W1"), QStringLiteral("F\"W1")}) {
        EXPECT_FALSE(WriteExportValue(kIns, 1, tag, at(7, 0), gTask.BalancingPeriod, 1, false));
        EXPECT_TRUE(test::TodaysDebugLog().contains(QStringLiteral("WriteInSqlValue: data source INS1: the tag \"") + tag +
                                        QStringLiteral("\" is refused")));
    }
    // Three writes were sent: 12.5, the missing value and 7. The two refused tags added none.
    EXPECT_EQ(standIn()->requestsOf(QStringLiteral("sql.execute")).size(), 3);
}

TEST_F(SqlHistorians, AnInSqlTargetWithoutItsTableFailsItsPreparationWithText1428)
{
    // The session itself can be opened; it is the test for the table during the preparation that
    // fails.
    gSources[kIns].VTAB = QStringLiteral("Nope");
    ASSERT_TRUE(AddTargetFromSource(kIns));
    QString message;
    EXPECT_FALSE(PrepareExportTarget(kIns, 1, at(7, 0), gTask.BalancingPeriod, message));
    EXPECT_TRUE(message.contains(GetText(1428) + QStringLiteral("Nope'"))) << message.toStdString();
    // A failed preparation leaves no open connection behind, so the next attempt starts from the
    // beginning.
    EXPECT_FALSE(gSources[kIns].Connection.isOpen());
}

TEST_F(SqlHistorians, InSqlWithoutAGatewayGoesThroughFreeTdsAndFailsWithinTheLoginTime)
{
    if (!QString::fromUtf8(test::readFile(QStringLiteral("/etc/odbcinst.ini"))).contains(QStringLiteral("[FreeTDS]")))
        GTEST_SKIP() << "the ODBC driver FreeTDS is not installed (package tdsodbc)";
    // An empty port switches the gateway off, and the source then connects through the ODBC
    // driver.
    ASSERT_TRUE(WriteIniValue(ProgramConfigPath(), QStringLiteral("GATEWAY"), QStringLiteral("PORT"), QString()));
    ASSERT_TRUE(WriteIniValue(ProgramConfigPath(), QStringLiteral("SOURCES"), QStringLiteral("LOGINTIMEOUT"),
                              QStringLiteral("2")));
    // A listener on loopback that never speaks.
    int port = 0;
    // The listener accepts the TCP connection but never answers the login. Nothing but the login
    // time can end the attempt, which is what this test measures.
    const int silent = test::LoopbackSocket(true, port);
    ASSERT_GT(port, 0);
    gSources[kIns].SRV = QStringLiteral("127.0.0.1:%1").arg(port);
    gSources[kIns].PSW = QStringLiteral("s3cret");
    QString message;
    // Far above the two seconds set, so a slow machine does not fail the test. The guard does not
    // interrupt anything; it is only looked at after the call has returned.
    QDeadlineTimer guard(60000);
    EXPECT_FALSE(ConnectInSqlSource(nullptr, kIns, message));
    EXPECT_FALSE(guard.hasExpired()) << "the login time was not kept";
    EXPECT_TRUE(message.startsWith(GetText(881) + QStringLiteral(" INS1 ... ") +
                                   GetText(807)))
        << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("s3cret")));
    // The connection text is logged with the password masked, so both the mask and the absence of
    // the real text are checked.
    EXPECT_TRUE(test::TodaysDebugLog().contains(QStringLiteral("Password=******")));
    EXPECT_FALSE(test::TodaysDebugLog().contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(gSources[kIns].Connection.isOpen());
    EXPECT_TRUE(standIn()->operations().isEmpty());
    ::close(silent);
}

TEST_F(SqlHistorians, TheInSqlTextStoreAppendsItsLineInTheLegacyCodePageAndNeverTheMissingValue)
{
    const QString folder = test::freshFolder(QStringLiteral("sql_historians_task"));
    const QString workFile = folder + QStringLiteral("PLANT_INSQL.TXT");
    ASSERT_TRUE(AddTargetFromSource(kIns));
    gTargets[1].CSV = folder;
    // Outside a cycle run, and before the run's work file exists, the values go to InSQL.
    EXPECT_FALSE(UseInSqlTextStore(1));
    // The name alone is not enough: the file does not exist yet, so the store stays off.
    SetTextStoreWorkFile(workFile);
    EXPECT_FALSE(UseInSqlTextStore(1));
    {
        // The store only appends to a file that exists. An empty one will do, and the end of this
        // block closes it before the store uses it.
        QFile header(workFile);
        ASSERT_TRUE(header.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(UseInSqlTextStore(1));
    // The target's folder must exist too. This one was never created, so the store is off until
    // the folder is put back.
    gTargets[1].CSV = folder + QStringLiteral("missing/");
    EXPECT_FALSE(UseInSqlTextStore(1));
    gTargets[1].CSV = folder;
    int quality = 0;
    int reserved = 0;
    GetResultStatus(quality, reserved);
    // The last argument sends the value to the text file instead of InSQL. The letter a-umlaut in
    // the tag shows the encoding.
    EXPECT_TRUE(WriteExportValue(kIns, 1, QStringLiteral("FW\u00e41"), at(7, 0), gTask.BalancingPeriod, 0.5, true));
    EXPECT_FALSE(
        WriteExportValue(kIns, 1, QStringLiteral("FW1"), at(8, 0), gTask.BalancingPeriod, kMissingValue, true));
    SetTextStoreWorkFile(QString());
    EXPECT_FALSE(UseInSqlTextStore(1));
    // The line holds both ends of the period, from 06:00 to 07:00, and 0.5 without its leading
    // zero. In the code page the umlaut is the single byte E4, where UTF-8 would need two. The
    // literal is split after \xe4 because the compiler would otherwise read the following 1 as
    // part of the hex number. The missing value has left no line.
    EXPECT_EQ(test::readFile(workFile),
              QByteArray("FW\xe4" "1|2|2024/03/01|06:00:00|2024/03/01|07:00:00|0|.5|") + QByteArray::number(quality) +
                  QByteArray("\r\n"));
    // Nothing went to InSQL and the task's comment file was not touched.
    EXPECT_TRUE(standIn()->operations().isEmpty());
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("PLANT.TXT")));
}

// ---- the source check ------------------------------------------------------------

TEST_F(SqlHistorians, TheSourceCheckConnectsEachKindAndTestsTheInSqlTable)
{
    // Both texts are reused by all the checks, so each expectation on message has to follow its
    // own call directly.
    QString message;
    QString second;
    EXPECT_TRUE(CheckSource(kOph, at(6, 0), gTask.BalancingPeriod, message, second)) << message.toStdString();
    EXPECT_TRUE(CheckSource(kIp, at(6, 0), gTask.BalancingPeriod, message, second)) << message.toStdString();
    EXPECT_TRUE(CheckSource(kIns, at(6, 0), gTask.BalancingPeriod, message, second)) << message.toStdString();
    // The laboratory kind can never connect, so its check always fails, with the message of its
    // connector.
    EXPECT_FALSE(CheckSource(kLab, at(6, 0), gTask.BalancingPeriod, message, second));
    EXPECT_TRUE(message.startsWith(GetText(2258))) << message.toStdString();

    // Dropping the session makes the check connect again, as it would for a source whose settings
    // were just changed.
    gSources[kIns].Connection.reset();
    gSources[kIns].VTAB = QStringLiteral("Missing");
    EXPECT_FALSE(CheckSource(kIns, at(6, 0), gTask.BalancingPeriod, message, second));
    EXPECT_TRUE(message.endsWith(GetText(1428) + QStringLiteral("Missing'"))) << message.toStdString();
    // The table name is bound as a value, so the table is looked up by name and not by selecting
    // from it.
    EXPECT_EQ(standIn()->requestsOf(QStringLiteral("sql.query")).last().value(QStringLiteral("values")).toArray(),
              QJsonArray({QStringLiteral("Missing")}));
}

}  // namespace
}  // namespace voran
