// PHD and OPC HDA sources and targets through the historian gateway, against
// the stand-in historian: the PHD data object's property sequence, logins and
// writes; the OPC HDA server's connect, aggregate reads, qualities, errors,
// writes and browsing; the checks and the closing of the connections.

#include "core/config/ini_file.h"
#include "core/config/program_config.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/missing_value.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "exchange/historian_tag_services.h"
#include "exchange/result_export.h"
#include "exchange/source_check.h"
#include "exchange/source_connections.h"
#include "exchange/source_reading.h"
#include "exchange/source_tag_lists.h"
#include "exchange/source_tag_units.h"
#include "register_fixture.h"
#include "sources/historian_standin.h"
#include "sources/opc_hda.h"
#include "sources/phd_source.h"
#include "sources/source_kinds.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>

namespace voran {
namespace {

using namespace source_kind;
using test::kStandInToken;
using test::StandInEvent;
using test::StandInHistorian;


QJsonObject point(const QString& tag, std::initializer_list<QJsonArray> list, const QString& unit = QString())
{
    QJsonArray events;
    // Each event is itself an array and goes in as one nested element, so `events` becomes a list
    // of lists and not one flat row of times and values.
    for (const QJsonArray& e : list)
        events.append(e);
    return {{QStringLiteral("tag"), tag}, {QStringLiteral("unit"), unit}, {QStringLiteral("events"), events}};
}

// A rising curve 10, 20, 30, 40 from 05:00 every half hour: its average
// from 05:00 to 06:00 is 20, its minimum 10, its maximum 30.
QJsonObject rising(const QString& tag)
{
    // Worked average along the straight lines: 05:00 to 05:30 has the mean 15 and 05:30 to 06:00
    // the mean 25, together 20 over the hour. The event at 06:30 lies outside that hour; a read
    // that ran too far would show it as a maximum of 40 instead of 30.
    return point(tag,
                 {StandInEvent(QStringLiteral("05:00:00"), 10), StandInEvent(QStringLiteral("05:30:00"), 20),
                  StandInEvent(QStringLiteral("06:00:00"), 30), StandInEvent(QStringLiteral("06:30:00"), 40)},
                 QStringLiteral("t/h"));
}

// PHDHOST (user phduser): FI101 rising, FW1 empty. OPCSRV, a nested tree:
// Area1/FI101 rising, Area1/Unit2/TI5, Area2/PI7, and at the root LATE
// (good from 05:30 only), BAD1 (bad only) and FW1 (empty). OPCONE: one leaf
// at the root and one in a branch.
QJsonObject fixture()
{
    // `users` maps a user name to its password. It stays empty for the two OPC servers, whose
    // tests never log in.
    auto server = [](const QString& name, const QJsonArray& points, const QJsonObject& users = {}) {
        return QJsonObject {{QStringLiteral("name"), name}, {QStringLiteral("users"), users},
                            {QStringLiteral("points"), points}};
    };
    const QJsonArray phd {rising(QStringLiteral("FI101")), point(QStringLiteral("FW1"), {})};
    // The slashes in a tag form the branches of the browsed tree. LATE starts in the middle of the
    // hour the tests read, so only half of the hour is covered, and BAD1 has its one event before
    // that hour begins.
    const QJsonArray opc {rising(QStringLiteral("Area1/FI101")),
                          point(QStringLiteral("Area1/Unit2/TI5"), {StandInEvent(QStringLiteral("05:00:00"), 80)}),
                          point(QStringLiteral("Area2/PI7"), {StandInEvent(QStringLiteral("05:00:00"), 3)}),
                          point(QStringLiteral("LATE"), {StandInEvent(QStringLiteral("05:30:00"), 7)}),
                          point(QStringLiteral("BAD1"), {StandInEvent(QStringLiteral("04:00:00"), 5, 1)}),
                          point(QStringLiteral("FW1"), {})};
    // SOLO has to stay the only leaf at the root of this server: the browsing test expects just
    // that leaf to be left out, while OPCSRV with its three root leaves lists them all.
    const QJsonArray one {point(QStringLiteral("SOLO"), {}), point(QStringLiteral("B/X1"), {})};
    return {{QStringLiteral("token"), kStandInToken},
            {QStringLiteral("servers"),
             QJsonArray {server(QStringLiteral("PHDHOST"), phd,
                                {{QStringLiteral("phduser"), QStringLiteral("phdpass")}}),
                         server(QStringLiteral("OPCSRV"), opc), server(QStringLiteral("OPCONE"), one)}}};
}

// A time on the one day of all these tests, in the program's own date form. With the period of 60
// minutes a data time of at(6, 0) covers 05:00 to 06:00, and a write at at(7, 0) lands on 06:00.
double at(int hour, int minute, int second = 0)
{
    return DateSerial(2024, 3, 1) + TimeSerial(hour, minute, second);
}

// The same moment in the form the gateway requests carry, whole seconds since the epoch. QDateTime
// takes the date and time as local time, so the expected numbers move with the time zone of the
// machine and match only a program that converts in local time too.
qint64 epochAt(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2024, 3, 1), QTime(hour, minute, second)).toSecsSinceEpoch();
}

class OpcPhdSources : public test::WithStandIn<test::Register> {
protected:
    static void SetUpTestSuite() { startStandIn(fixture()); }

    void SetUp() override
    {
        // The base fixture comes first, since the lines after it change the settings, the task and
        // the ini file that the test then works with.
        test::Register::SetUp();
        ASSERT_TRUE(standIn()) << startFailure().toStdString();
        gFolders.Logbook = test::freshFolder(QStringLiteral("opc_phd_sources_log"));
        // Several tests look for lines in the debug log, so debugging is on during each test and
        // is set back to 0 in TearDown.
        gCfg.Debug = 1;
        gTask.BalancingPeriod = 60;
        setGateway(standIn()->port(), 5000);
        addSources();
        ASSERT_TRUE(standIn()->clear());
    }
    void TearDown() override
    {
        CloseSourceConnections();
        gCfg.Debug = 0;
        test::Register::TearDown();
    }

    // 1 PHD1 (no user), 2 PHD2 (phduser), 3 OPC1 (OPCSRV, no node), 4 OPC2
    // (OPCONE on node NODE7).
    static void addSources()
    {
        // The order of the calls fixes the indexes 1 to 4 that the tests use as plain numbers. A
        // new source belongs at the end, or those numbers would point at other sources.
        addSource(QStringLiteral("PHD1"), kPhd).SRV = QStringLiteral("PHDHOST");
        SourceTableEntry& phd2 = addSource(QStringLiteral("PHD2"), kPhd);
        phd2.SRV = QStringLiteral("PHDHOST");
        phd2.USR = QStringLiteral("phduser");
        phd2.PSW = QStringLiteral("phdpass");
        // The third argument is the node. It is given as empty here and as NODE7 for OPC2, so that
        // one test can compare a connect without a node with one that has it.
        SourceTableEntry& opc1 = addSource(QStringLiteral("OPC1"), kOpcHda, QString());
        opc1.SRV = QStringLiteral("OPCSRV");
        SourceTableEntry& opc2 = addSource(QStringLiteral("OPC2"), kOpcHda, QStringLiteral("NODE7"));
        opc2.SRV = QStringLiteral("OPCONE");
    }

    // Closes everything and loads the same sources again.
    void reload()
    {
        // Closing sends requests of its own (logout, disconnect), so the record is cleared last;
        // otherwise they would count in the next expectations. Changes a test made to an entry,
        // such as STAMP or SRV, must be made again after this call.
        CloseSourceConnections();
        addSources();
        ASSERT_TRUE(standIn()->clear());
    }

    static void setGateway(int port, int timeoutMs)
    {
        // A failed ASSERT leaves only this function and not the test that called it; the test then
        // goes on with the failure recorded. The new values count for connections made afterwards,
        // so a test that changes the port closes its connections first.
        ASSERT_TRUE(WriteIniValues(ProgramConfigPath(), QStringLiteral("GATEWAY"),
                                   {{QStringLiteral("HOST"), QStringLiteral("127.0.0.1")},
                                    {QStringLiteral("PORT"), QString::number(port)},
                                    {QStringLiteral("TOKEN"), kStandInToken},
                                    {QStringLiteral("TIMEOUT"), QString::number(timeoutMs)}}));
    }

    static QString read(int i, const QString& tag, bool last = false, const QString& method = QStringLiteral("AVG"))
    {
        // Folds the success flag and the value into one string, so that a test compares a single
        // thing. The marker differs from an empty value, which would otherwise look the same as a
        // failed read.
        QString value;
        return ReadSourceValue(i, tag, at(6, 0), gTask.BalancingPeriod, last, method, value)
            ? value
            : QStringLiteral("<not found>");
    }

    static QStringList setProperties()
    {
        // The names stand in the order of the requests and repeats are kept. The number of
        // HostName entries therefore tells how many times a PHD object was set up since the last
        // clear().
        QStringList names;
        for (const QJsonObject& a : standIn()->requestsOf(QStringLiteral("phd.set")))
            names << a.value(QStringLiteral("property")).toString();
        return names;
    }

    static QJsonValue lastSet(const QString& property)
    {
        // The loop does not stop at the first match, so the latest request wins. If the property
        // was never set the result is a null value, whose toInt() is 0; the check on
        // setProperties() is what shows that a property with the expected value 0 was really sent.
        QJsonValue value;
        for (const QJsonObject& a : standIn()->requestsOf(QStringLiteral("phd.set")))
            if (a.value(QStringLiteral("property")).toString() == property)
                value = a.value(QStringLiteral("value"));
        return value;
    }

    static QString tagProperty(const QString& property)
    {
        // Gives an empty string both for a property set to empty and for one never set. NullValue
        // is expected to be empty, so the two phd.settag requests in the list of operations are
        // what prove that it was sent.
        QString value;
        for (const QJsonObject& a : standIn()->requestsOf(QStringLiteral("phd.settag")))
            if (a.value(QStringLiteral("property")).toString() == property)
                value = a.value(QStringLiteral("value")).toString();
        return value;
    }

    int countOf(const QString& op) const { return int(standIn()->requestsOf(op).size()); }
};

// ---- PHD ------------------------------------------------------------------------

TEST_F(OpcPhdSources, PhdFetchSetsItsPropertiesInOrderForEachStampAndForLast)
{
    struct Case {
        int stamp;
        bool last;
        const char* offset;
        qint64 startTime;
        int frequency;
    };
    // All three stamps describe the same hour, 05:00 to 06:00: one hour after its start, around
    // its middle 05:30, or before its end 06:00. The last case is the LAST read, which shrinks the
    // span to the one second from 05:59:59 to 06:00:00.
    const Case cases[] = {
        {0, false, "AFTER", epochAt(5, 0), 3600},
        {1, false, "AROUND", epochAt(5, 30), 3600},
        {2, false, "BEFORE", epochAt(6, 0), 3600},
        {0, true, "AFTER", epochAt(5, 59, 59), 1},
    };
    for (const Case& c : cases) {
        // Each case needs a new connection, because the first properties of the list are sent only
        // when the PHD object is set up. STAMP is set after the reload, which loads the entries
        // anew.
        reload();
        gSources[1].STAMP = c.stamp;
        // For LAST only the success is checked. At 05:59:59 the curve has risen to about 29.994, a
        // number whose exact text is not the subject here.
        const QString value = read(1, QStringLiteral("FI101"), c.last);
        if (c.last)
            EXPECT_NE(value, QStringLiteral("<not found>"));
        else
            EXPECT_EQ(value, QStringLiteral("20")) << c.stamp;
        // The whole list is compared, so a property that is added, dropped or moved fails the
        // test. The connection's properties come first and the times last.
        EXPECT_EQ(setProperties(),
                  QStringList({QStringLiteral("UseRemoteAPI"), QStringLiteral("HostName"),
                               QStringLiteral("MinimumConfidence"), QStringLiteral("SampleMethod"),
                               QStringLiteral("UseSampleFrequency"), QStringLiteral("ReductionFrequency"),
                               QStringLiteral("ReductionOffset"), QStringLiteral("StartTime"),
                               QStringLiteral("EndTime")}))
            << c.stamp;
        EXPECT_EQ(lastSet(QStringLiteral("HostName")).toString(), QStringLiteral("PHDHOST"));
        EXPECT_EQ(lastSet(QStringLiteral("UseRemoteAPI")).toBool(), true);
        EXPECT_EQ(lastSet(QStringLiteral("MinimumConfidence")).toInt(), 0);
        EXPECT_EQ(lastSet(QStringLiteral("SampleMethod")).toString(), QStringLiteral("InterpolateRaw"));
        EXPECT_EQ(lastSet(QStringLiteral("UseSampleFrequency")).toBool(), false);
        EXPECT_EQ(lastSet(QStringLiteral("ReductionFrequency")).toInt(), c.frequency) << c.stamp;
        EXPECT_EQ(lastSet(QStringLiteral("ReductionOffset")).toString(), QLatin1String(c.offset));
        EXPECT_EQ(lastSet(QStringLiteral("StartTime")).toInteger(), c.startTime) << c.stamp << c.last;
        // Start and end are the same moment: one reduced value is asked for, and the width of its
        // span comes from ReductionFrequency and its side from ReductionOffset.
        EXPECT_EQ(lastSet(QStringLiteral("EndTime")).toInteger(), c.startTime);
        EXPECT_EQ(tagProperty(QStringLiteral("NullValue")), QString());
        EXPECT_EQ(tagProperty(QStringLiteral("ReductionType")), QStringLiteral("Average"));
        const QStringList ops = standIn()->operations();
        // Only the last five operations are compared, since those before them set properties. The
        // tag list is emptied before the tag is added, so the fetch is for this one tag only.
        EXPECT_EQ(ops.mid(ops.size() - 5),
                  QStringList({QStringLiteral("phd.removeall"), QStringLiteral("phd.add"), QStringLiteral("phd.settag"),
                               QStringLiteral("phd.settag"), QStringLiteral("phd.fetch")}));
        EXPECT_EQ(countOf(QStringLiteral("phd.login")), 0);
    }
}

TEST_F(OpcPhdSources, PhdReductionTypeFollowsTheMethod)
{
    EXPECT_EQ(read(1, QStringLiteral("FI101"), false, QStringLiteral("MIN")), QStringLiteral("10"));
    EXPECT_EQ(tagProperty(QStringLiteral("ReductionType")), QStringLiteral("Minimum"));
    EXPECT_EQ(read(1, QStringLiteral("FI101"), false, QStringLiteral("MAX")), QStringLiteral("30"));
    EXPECT_EQ(tagProperty(QStringLiteral("ReductionType")), QStringLiteral("Maximum"));
    // The total's value is left open; only its success and the reduction type sent for it count.
    EXPECT_NE(read(1, QStringLiteral("FI101"), false, QStringLiteral("SUM")), QStringLiteral("<not found>"));
    EXPECT_EQ(tagProperty(QStringLiteral("ReductionType")), QStringLiteral("Total"));
    // An unknown tag and an empty archive find nothing.
    EXPECT_EQ(read(1, QStringLiteral("NOPE")), QStringLiteral("<not found>"));
    EXPECT_EQ(read(1, QStringLiteral("FW1")), QStringLiteral("<not found>"));
    // One data object serves every read of the source.
    EXPECT_EQ(lastSet(QStringLiteral("HostName")).toString(), QStringLiteral("PHDHOST"));
    // Five reads, two of them without a result, set the host name once: a tag that is not found
    // does not cost the source its connection.
    EXPECT_EQ(setProperties().count(QStringLiteral("HostName")), 1);
}

TEST_F(OpcPhdSources, PhdLogsInOnlyWithAUserAndTheRetryBecomesTheConnection)
{
    EXPECT_EQ(read(1, QStringLiteral("FI101")), QStringLiteral("20"));
    EXPECT_EQ(countOf(QStringLiteral("phd.login")), 0);
    // The first login fails; the second attempt's object serves the read.
    ASSERT_TRUE(standIn()->fault({{QStringLiteral("op"), QStringLiteral("phd.login")},
                                  {QStringLiteral("status"), -2},
                                  {QStringLiteral("count"), 1}}));
    // The fault covers one login only, so the read needs exactly two: the refused one and the
    // retry.
    EXPECT_EQ(read(2, QStringLiteral("FI101")), QStringLiteral("20"));
    const QList<QJsonObject> logins = standIn()->requestsOf(QStringLiteral("phd.login"));
    ASSERT_EQ(logins.size(), 2);
    EXPECT_EQ(logins.first().value(QStringLiteral("user")).toString(), QStringLiteral("phduser"));
    // The spare object that made the second attempt was handed over to the source, so none is left
    // behind, and the source's own connection is open.
    EXPECT_FALSE(gPhdSpare);
    EXPECT_TRUE(gSources[2].Connection.isOpen());
    // A wrong password fails both attempts: nothing is found, nothing kept.
    gSources[2].Connection.reset();
    gSources[2].PSW = QStringLiteral("wrong");
    EXPECT_EQ(read(2, QStringLiteral("FI101")), QStringLiteral("<not found>"));
    EXPECT_FALSE(gSources[2].Connection.isOpen());
    // The password used for the successful read must not turn up in the log, even with debugging
    // on.
    EXPECT_FALSE(test::TodaysDebugLog().contains(QStringLiteral("phdpass")));
}

TEST_F(OpcPhdSources, PhdConnectorAlwaysMakesANewObjectTheOpenerReusesIt)
{
    QString message;
    ASSERT_TRUE(ConnectPhdSource(1, message)) << message.toStdString();
    // The second call must not settle for the open connection. It makes a new object, which is why
    // the host name is counted twice below although there are three calls: the opener after it
    // adds none.
    ASSERT_TRUE(ConnectPhdSource(1, message)) << message.toStdString();
    // The object it replaced was logged out.
    EXPECT_EQ(countOf(QStringLiteral("phd.logout")), 1);
    EXPECT_TRUE(OpenPhdSource(1));
    EXPECT_EQ(setProperties().count(QStringLiteral("HostName")), 2);
    // An empty host name never reaches the gateway.
    ASSERT_TRUE(standIn()->clear());
    // A single blank counts as no host at all. The message then ends after its dots, with no
    // reason from the gateway, since the gateway was not asked.
    gSources[2].SRV = QStringLiteral(" ");
    EXPECT_FALSE(ConnectPhdSource(2, message));
    EXPECT_EQ(message, QStringLiteral("Cannot connect to the PHD data source PHD2 ... "));
    EXPECT_FALSE(OpenPhdSource(2));
    EXPECT_TRUE(standIn()->operations().isEmpty());
}

TEST_F(OpcPhdSources, PhdWritesWithModifyAtThePeriodStartAndRemovesAMissingValue)
{
    ASSERT_TRUE(AddTargetFromSource(1));
    QString message;
    ASSERT_TRUE(PrepareExportTarget(1, 1, at(7, 0), gTask.BalancingPeriod, message)) << message.toStdString();
    // Preparing the target opens the connection with requests of its own. They are cleared here so
    // that the list below holds the write alone.
    ASSERT_TRUE(standIn()->clear());
    // The blanks around the tag are trimmed before it is sent. The data time 07:00 less the period
    // of 60 minutes gives the 06:00 expected below.
    EXPECT_TRUE(WriteExportValue(1, 1, QStringLiteral(" FW1 "), at(7, 0), gTask.BalancingPeriod, 12.5, false));
    EXPECT_EQ(standIn()->operations(), QStringList({QStringLiteral("phd.removeall"), QStringLiteral("phd.add"),
                                                    QStringLiteral("phd.modify"), QStringLiteral("phd.clear")}));
    const QJsonObject modify = standIn()->requestsOf(QStringLiteral("phd.modify")).first();
    EXPECT_EQ(modify.value(QStringLiteral("tag")).toString(), QStringLiteral("FW1"));
    EXPECT_EQ(modify.value(QStringLiteral("value")).toDouble(), 12.5);
    EXPECT_EQ(modify.value(QStringLiteral("time")).toInteger(), epochAt(6, 0));
    EXPECT_EQ(modify.value(QStringLiteral("confidence")).toInt(), 100);
    EXPECT_TRUE(WriteExportValue(1, 1, QStringLiteral("FW1"), at(7, 0), gTask.BalancingPeriod, kMissingValue, false));
    const QJsonObject removal = standIn()->requestsOf(QStringLiteral("phd.remove")).first();
    // The removal must hit the same moment a value would be written to, or an older value would
    // stay in place.
    EXPECT_EQ(removal.value(QStringLiteral("time")).toInteger(), epochAt(6, 0));
    // A tag the host lacks fails.
    EXPECT_FALSE(WriteExportValue(1, 1, QStringLiteral("NOPE"), at(7, 0), gTask.BalancingPeriod, 1, false));
}

// ---- OPC HDA -------------------------------------------------------------------------

TEST_F(OpcPhdSources, OpcConnectsWithANodeOnlyWhenOneIsGivenAndNeverWithoutAServer)
{
    EXPECT_EQ(read(3, QStringLiteral("Area1/FI101")), QStringLiteral("20"));
    QString message;
    ASSERT_TRUE(ConnectOpcSource(4, message)) << message.toStdString();
    // There is one OPC HDA connection object for all sources, and ServerHandle holds the index of
    // the source it is connected for. Connecting source 4 here takes it over from source 3.
    EXPECT_EQ(gOpcHda.ServerHandle, 4);
    const QList<QJsonObject> connects = standIn()->requestsOf(QStringLiteral("opc.connect"));
    ASSERT_EQ(connects.size(), 2);
    // Without a node the key is missing from the request altogether; it is not sent as an empty
    // string.
    EXPECT_FALSE(connects.at(0).contains(QStringLiteral("node")));
    EXPECT_EQ(connects.at(1).value(QStringLiteral("node")).toString(), QStringLiteral("NODE7"));
    // An empty server name never reaches the gateway.
    reload();
    gSources[3].SRV = QStringLiteral("  ");
    EXPECT_EQ(read(3, QStringLiteral("Area1/FI101")), QStringLiteral("<not found>"));
    QString check, second;
    EXPECT_FALSE(CheckSource(3, at(6, 0), gTask.BalancingPeriod, check, second));
    EXPECT_EQ(check, QStringLiteral("Cannot connect to the OPC HDA data source OPC1 ... "));
    EXPECT_TRUE(standIn()->operations().isEmpty());
}

TEST_F(OpcPhdSources, OpcReadsTheTimeAverageOverTheWholeSpanWithOneItem)
{
    EXPECT_EQ(read(3, QStringLiteral("Area1/FI101")), QStringLiteral("20"));
    EXPECT_EQ(read(3, QStringLiteral("Area1/FI101")), QStringLiteral("20"));
    // The second read keeps the connection but replaces the item: what the first read added is
    // removed before the tag is added again. That keeps one item in the group, as the single
    // handle below shows. There is no removal before the first read, when nothing had been added.
    EXPECT_EQ(standIn()->operations(),
              QStringList({QStringLiteral("opc.connect"), QStringLiteral("opc.additem"),
                           QStringLiteral("opc.readprocessed"), QStringLiteral("opc.removeall"),
                           QStringLiteral("opc.additem"), QStringLiteral("opc.readprocessed")}));
    const QJsonObject add = standIn()->requestsOf(QStringLiteral("opc.additem")).first();
    EXPECT_EQ(add.value(QStringLiteral("client")).toInt(), 1);
    const QJsonObject r = standIn()->requestsOf(QStringLiteral("opc.readprocessed")).first();
    EXPECT_EQ(r.value(QStringLiteral("start")).toInteger(), epochAt(5, 0));
    EXPECT_EQ(r.value(QStringLiteral("end")).toInteger(), epochAt(6, 0));
    // The resample interval is as long as the span itself, 3600 seconds from 05:00 to 06:00, so
    // the server has one value to give for the hour.
    EXPECT_EQ(r.value(QStringLiteral("resample")).toInteger(), 3600);
    EXPECT_EQ(r.value(QStringLiteral("aggregates")).toArray(), QJsonArray({4}));
    EXPECT_EQ(r.value(QStringLiteral("handles")).toArray().size(), 1);
    // LAST: the second before the data time.
    EXPECT_NE(read(3, QStringLiteral("Area1/FI101"), true), QStringLiteral("<not found>"));
    const QJsonObject last = standIn()->requestsOf(QStringLiteral("opc.readprocessed")).last();
    EXPECT_EQ(last.value(QStringLiteral("start")).toInteger(), epochAt(5, 59, 59));
    EXPECT_EQ(last.value(QStringLiteral("resample")).toInteger(), 1);
}

TEST_F(OpcPhdSources, OpcAnUnknownItemFindsNothingWithItsErrorWord)
{
    // Adding an item the server does not know still succeeds. The error belongs to the item and
    // comes out only when it is read.
    ASSERT_TRUE(PrepareOpcItem(3, QStringLiteral("NOPE")));
    QString quality, error;
    EXPECT_EQ(ReadOpcHdaAggregateValue(gOpcHda, 3, QStringLiteral("NOPE"), at(5, 0), at(6, 0), quality, error),
              QString());
    EXPECT_EQ(error, QStringLiteral("OPC_E_UNKNOWNITEMID"));
    EXPECT_EQ(quality, QStringLiteral("Bad"));
    EXPECT_EQ(read(3, QStringLiteral("NOPE")), QStringLiteral("<not found>"));
    EXPECT_TRUE(test::TodaysDebugLog().contains(QStringLiteral("FetchOpcValue, tag NOPE - no value (OPC_E_UNKNOWNITEMID)")))
        << test::TodaysDebugLog().toStdString();
}

TEST_F(OpcPhdSources, OpcTakesGoodValuesAndUncertainOnesOnlyWhenSet)
{
    // LATE has data for half of the hour: Uncertain.
    ASSERT_TRUE(PrepareOpcItem(3, QStringLiteral("LATE")));
    QString quality, error;
    // The reading function returns the value together with its quality and refuses nothing. The
    // refusal happens a level higher, in the path that read() takes, which is why the same tag
    // gives 7 here and nothing below.
    EXPECT_EQ(ReadOpcHdaAggregateValue(gOpcHda, 3, QStringLiteral("LATE"), at(5, 0), at(6, 0), quality, error),
              QStringLiteral("7"));
    EXPECT_EQ(quality, QStringLiteral("Uncertain"));
    EXPECT_EQ(read(3, QStringLiteral("LATE")), QStringLiteral("<not found>"));
    EXPECT_TRUE(test::TodaysDebugLog().contains(QStringLiteral("FetchOpcValue, tag LATE - value refused, quality Uncertain")))
        << test::TodaysDebugLog().toStdString();
    ASSERT_TRUE(WriteIniValues(ProgramConfigPath(), QStringLiteral("SOURCES"), {{QStringLiteral("OPCUNCERTAIN"),
                                                                                  QStringLiteral("1")}}));
    // The setting works from the next read on, without loading the sources or connecting again.
    EXPECT_EQ(read(3, QStringLiteral("LATE")), QStringLiteral("7"));
    // Bad never.
    EXPECT_EQ(read(3, QStringLiteral("BAD1")), QStringLiteral("<not found>"));
}

TEST(OpcWords, QualityWordsAndTheirAcceptanceByDefault)
{
    struct Case {
        int quality;
        const char* word;
        bool accepted;
    };
    // The last two rows hold qualities with extra low bits: 216 is 192 + 24 and 65 is 64 + 1. The
    // word and the acceptance follow the upper two bits of the byte, so they come out as for 192
    // and 64.
    const Case cases[] = {{192, "Good", true}, {64, "Uncertain", false}, {128, "Unknown", false},
                          {0, "Bad", false},   {216, "Good", true},      {65, "Uncertain", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(OpcQualityText(c.quality), QLatin1String(c.word)) << c.quality;
        EXPECT_EQ(IsOpcQualityAccepted(c.quality), c.accepted) << c.quality;
    }
}

TEST(OpcWords, ErrorWordsByTheLowTwelveBits)
{
    // 0xC0040007 and 0xFFF give 7, and 0xC0040203 gives 0x203. The bare 4 finds its word without
    // any upper bits, and 0xC0040002 is as unknown as the bare 2. The casts turn the unsigned
    // constants into the signed type of the codes.
    const std::pair<qint32, const char*> cases[] = {
        {qint32(0xC0040001U), "OPC_E_INVALIDHANDLE"}, {qint32(0xC0040007U), "OPC_E_UNKNOWNITEMID"},
        {qint32(0xC0040008U), "OPC_E_INVALIDITEMID"}, {qint32(0x0004000DU), "OPC_S_UNSUPPORTEDRATE"},
        {qint32(0xC0040011U), "OPC_E_NOTFOUND"},      {qint32(0xC0040203U), "OPC_E_INVALID_PID"},
        {4, "OPC_E_BADTYPE"},                         {2, "UNKNOWN"},
        {0, "UNKNOWN"},                               {qint32(0xC0040002U), "UNKNOWN"}};
    for (const auto& [code, word] : cases)
        EXPECT_EQ(GetOpcErrorText(code), QLatin1String(word)) << code;
}

TEST(OpcWords, WriteQualityFollowsTheRun)
{
    // Two conditions count: the flag, and a number below a limit somewhere between 0.5 and 1.5.
    // Both give 192, either one alone 64 and neither 0, which OpcQualityText words as Good,
    // Uncertain and Bad.
    EXPECT_EQ(OpcWriteQuality(true, 0.5), 192);
    EXPECT_EQ(OpcWriteQuality(true, 1.5), 64);
    EXPECT_EQ(OpcWriteQuality(false, 0.5), 64);
    EXPECT_EQ(OpcWriteQuality(false, 1.5), 0);
}

TEST_F(OpcPhdSources, OpcWritesAtThePeriodStartDeletesAMissingValueAndSkipsTimeZero)
{
    ASSERT_TRUE(AddTargetFromSource(3));
    QString message;
    ASSERT_TRUE(PrepareExportTarget(3, 1, at(7, 0), gTask.BalancingPeriod, message)) << message.toStdString();
    // The quality handed in must arrive unchanged, whatever it is; writing is not held to the rule
    // that reading applies to uncertain and bad values.
    for (int quality : {192, 64, 0}) {
        ASSERT_TRUE(standIn()->clear());
        EXPECT_TRUE(WriteOpcValue(3, QStringLiteral(" FW1 "), at(7, 0), gTask.BalancingPeriod, 12.5, quality));
        const QJsonObject w = standIn()->requestsOf(QStringLiteral("opc.insertreplace")).first();
        EXPECT_EQ(w.value(QStringLiteral("times")).toArray(), QJsonArray({epochAt(6, 0)}));
        // The value travels as text here, unlike the number in the PHD write.
        EXPECT_EQ(w.value(QStringLiteral("values")).toArray(), QJsonArray({QStringLiteral("12.5")}));
        EXPECT_EQ(w.value(QStringLiteral("qualities")).toArray(), QJsonArray({quality}));
    }
    // The export writer gives the run's quality.
    EXPECT_TRUE(WriteExportValue(3, 1, QStringLiteral("FW1"), at(7, 0), gTask.BalancingPeriod, 12.5, false));
    // A missing value deletes from the start to the start.
    EXPECT_TRUE(WriteExportValue(3, 1, QStringLiteral("FW1"), at(7, 0), gTask.BalancingPeriod, kMissingValue, false));
    const QJsonObject d = standIn()->requestsOf(QStringLiteral("opc.deleteraw")).first();
    EXPECT_EQ(d.value(QStringLiteral("start")).toInteger(), epochAt(6, 0));
    // Start and end are equal, so the deletion touches the one moment of the value and not its
    // neighbours.
    EXPECT_EQ(d.value(QStringLiteral("end")).toInteger(), epochAt(6, 0));
    // A time of 0 writes nothing.
    ASSERT_TRUE(PrepareOpcItem(3, QStringLiteral("FW1")));
    ASSERT_TRUE(standIn()->clear());
    QList<qint32> errors;
    EXPECT_TRUE(WriteOpcHdaValues(gOpcHda, {0.0}, {QStringLiteral("1")}, {192}, errors));
    // The skipped value still gets its entry in the list, with 0 for no error, and the call counts
    // as a success.
    EXPECT_EQ(errors, QList<qint32>({0}));
    EXPECT_TRUE(standIn()->operations().isEmpty());
    // An unknown item fails with its error.
    EXPECT_FALSE(WriteOpcValue(3, QStringLiteral("NOPE"), at(7, 0), gTask.BalancingPeriod, 1, 192));
    // An empty tag is no write.
    EXPECT_FALSE(WriteOpcValue(3, QStringLiteral("  "), at(7, 0), gTask.BalancingPeriod, 1, 192));
}

TEST_F(OpcPhdSources, OpcBrowsingListsEveryLeafButTheOnlyLeafOfTheRoot)
{
    LoadSourceTagCache(3);
    // The list comes out sorted by name: the fixture has LATE before BAD1 and FW1. Tags carry
    // their full path, and tags without data or with bad data are listed too.
    EXPECT_EQ(SourceTagCacheList(3),
              QStringList({QStringLiteral("Area1/FI101"), QStringLiteral("Area1/Unit2/TI5"),
                           QStringLiteral("Area2/PI7"), QStringLiteral("BAD1"), QStringLiteral("FW1"),
                           QStringLiteral("LATE")}));
    QStringList tags;
    EXPECT_EQ(ListOPCServerTags(4, tags), 0);
    // SOLO is left out as the only leaf of the root, while X1, also the only leaf of its branch,
    // is listed.
    EXPECT_EQ(tags, QStringList({QStringLiteral("B/X1")}));
}

TEST_F(OpcPhdSources, UnitsAndTagListsOfBothKinds)
{
    QString unit;
    EXPECT_TRUE(GetSourceTagUnit(3, QStringLiteral("Area1/FI101"), unit));
    // Compared in capitals, so the test does not fix the case in which the unit comes back.
    EXPECT_EQ(unit.toUpper(), QStringLiteral("T/H"));
    const QJsonObject a = standIn()->requestsOf(QStringLiteral("opc.readattribute")).first();
    // The span runs backwards, from now to one year ago, and is sent as these relative words
    // instead of epoch seconds.
    EXPECT_EQ(a.value(QStringLiteral("start")).toString(), QStringLiteral("NOW"));
    EXPECT_EQ(a.value(QStringLiteral("end")).toString(), QStringLiteral("-1Y"));
    EXPECT_EQ(a.value(QStringLiteral("ids")).toArray(), QJsonArray({1, 2, 3}));
    EXPECT_FALSE(GetSourceTagUnit(3, QStringLiteral("NOPE"), unit));
    EXPECT_TRUE(GetSourceTagUnit(1, QStringLiteral("FI101"), unit));
    EXPECT_EQ(unit.toUpper(), QStringLiteral("T/H"));
    EXPECT_FALSE(GetSourceTagUnit(1, QStringLiteral("NOPE"), unit));
    LoadSourceTagCache(1);
    EXPECT_EQ(SourceTagCacheList(1), QStringList({QStringLiteral("FI101"), QStringLiteral("FW1")}));
}

// ---- both ----------------------------------------------------------------------------

TEST_F(OpcPhdSources, KaldorianLayoutBeepsThreeTimesAndFindsNothing)
{
    // Source 1 stands for PHD and source 3 for OPC HDA; each needs a tag from its own server.
    for (int i : {1, 3}) {
        gSources[i].FMT = 1;
        // The counter runs on over both rounds, so each round compares with its own starting
        // count.
        const int beeps = test::recorder().beeps;
        EXPECT_EQ(read(i, i == 1 ? QStringLiteral("FI101") : QStringLiteral("Area1/FI101")),
                  QStringLiteral("<not found>"));
        EXPECT_EQ(test::recorder().beeps, beeps + 3) << i;
    }
    // The refusal comes before any connection is made: neither source sent a single request.
    EXPECT_TRUE(standIn()->operations().isEmpty());
}

TEST_F(OpcPhdSources, ChecksGiveTheConnectorsMessages)
{
    QString check, second;
    EXPECT_TRUE(CheckSource(1, at(6, 0), gTask.BalancingPeriod, check, second)) << check.toStdString();
    EXPECT_TRUE(CheckSource(3, at(6, 0), gTask.BalancingPeriod, check, second)) << check.toStdString();
    gSources[1].SRV = QStringLiteral("NOHOST");
    // Source 1 was connected successfully just above. The check fails all the same, so it connects
    // with the entry's present host instead of trusting the open connection.
    EXPECT_FALSE(CheckSource(1, at(6, 0), gTask.BalancingPeriod, check, second));
    EXPECT_EQ(check, QStringLiteral("Cannot connect to the PHD data source PHD1 ... No PHD host"));
    gSources[4].SRV = QStringLiteral("NOSERVER");
    test::recorder().clear();
    EXPECT_FALSE(CheckSource(4, at(6, 0), gTask.BalancingPeriod, check, second));
    EXPECT_TRUE(check.startsWith(QStringLiteral("Cannot connect to the OPC HDA data source OPC2 ... ")))
        << check.toStdString();
    // An ASSERT and not an EXPECT, because front() on an empty list of boxes would be undefined.
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown.front().text, QStringLiteral("OPC HDA Server: Connection failed !"));
    EXPECT_EQ(test::recorder().shown.front().title, QStringLiteral("NOSERVER"));
    // In automatic mode the box goes to the run log.
    test::recorder().clear();
    gAppState.AutomaticMode = true;
    // The same failure as before, now without a box: in automatic mode nobody is there to close
    // it.
    EXPECT_FALSE(CheckSource(4, at(6, 0), gTask.BalancingPeriod, check, second));
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(OpcPhdSources, ClosingLogsOutOfPhdDisconnectsOpcAndAStoppedGatewayFailsInTime)
{
    EXPECT_EQ(read(1, QStringLiteral("FI101")), QStringLiteral("20"));
    EXPECT_EQ(read(3, QStringLiteral("Area1/FI101")), QStringLiteral("20"));
    CloseSourceConnections();
    EXPECT_EQ(countOf(QStringLiteral("phd.logout")), 1);
    EXPECT_EQ(countOf(QStringLiteral("opc.disconnect")), 1);
    // The shared OPC HDA object is back in its unconnected state; -1 is no source's index.
    EXPECT_EQ(gOpcHda.Server, nullptr);
    EXPECT_EQ(gOpcHda.ServerHandle, -1);

    // No gateway at all: both checks fail at once.
    addSources();
    StandInHistorian gone;
    QString why;
    ASSERT_TRUE(gone.start(fixture(), why)) << why.toStdString();
    const int port = gone.port();
    gone.stop();
    setGateway(port, 300);
    QString check, second;
    EXPECT_FALSE(CheckSource(1, at(6, 0), gTask.BalancingPeriod, check, second));
    // Only the beginning is compared; the reason after it depends on how the connection failed.
    EXPECT_TRUE(check.startsWith(GetText(2108))) << check.toStdString();
    EXPECT_FALSE(CheckSource(3, at(6, 0), gTask.BalancingPeriod, check, second));
    EXPECT_TRUE(check.startsWith(GetText(2245))) << check.toStdString();
    EXPECT_EQ(read(1, QStringLiteral("FI101")), QStringLiteral("<not found>"));
    EXPECT_EQ(read(3, QStringLiteral("Area1/FI101")), QStringLiteral("<not found>"));
}

TEST_F(OpcPhdSources, ALostGatewayConnectionIsSetUpAgainForTheNextRead)
{
    // Source 2 is used and not source 1, because it has a user: setting it up again must include
    // the login, which can then be counted.
    EXPECT_EQ(read(2, QStringLiteral("FI101")), QStringLiteral("20"));
    EXPECT_EQ(read(3, QStringLiteral("Area1/FI101")), QStringLiteral("20"));
    // The fault breaks the connection at the reading request itself, once for each kind, when
    // everything is set up and only the value is outstanding.
    for (const char* op : {"phd.fetch", "opc.readprocessed"})
        ASSERT_TRUE(standIn()->fault({{QStringLiteral("op"), QLatin1String(op)},
                                      {QStringLiteral("disconnect"), true},
                                      {QStringLiteral("count"), 1}}));
    // The value whose connection was lost is not found; the next is.
    EXPECT_EQ(read(2, QStringLiteral("FI101")), QStringLiteral("<not found>"));
    EXPECT_EQ(read(3, QStringLiteral("Area1/FI101")), QStringLiteral("<not found>"));
    EXPECT_EQ(read(2, QStringLiteral("FI101")), QStringLiteral("20"));
    EXPECT_EQ(read(3, QStringLiteral("Area1/FI101")), QStringLiteral("20"));
    // Host and login, and the OPC HDA server, were set up again.
    EXPECT_EQ(countOf(QStringLiteral("phd.login")), 2);
    // Two for each: the first set-up and the one after the loss. The failed read itself does not
    // try again, so a lost connection costs one value.
    EXPECT_EQ(setProperties().count(QStringLiteral("HostName")), 2);
    EXPECT_EQ(countOf(QStringLiteral("opc.connect")), 2);
}

}  // namespace
}  // namespace voran
