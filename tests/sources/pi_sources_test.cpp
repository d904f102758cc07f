// PI sources and targets through the historian gateway, against the
// stand-in historian of the tests: the PI API path (our library loaded at
// run time) and the PI SDK path, their request sequences, values, writes,
// failures of the library and of the gateway.

#include "core/config/ini_file.h"
#include "core/config/program_config.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/missing_value.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "exchange/pi_values.h"
#include "exchange/result_export.h"
#include "exchange/source_check.h"
#include "exchange/source_connections.h"
#include "exchange/source_reading.h"
#include "exchange/source_tag_lists.h"
#include "exchange/source_tag_units.h"
#include "register_fixture.h"
#include "sources/historian_standin.h"
#include "sources/pi_api.h"
#include "sources/pi_sdk.h"
#include "sources/source_kinds.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

namespace voran {
namespace {

using namespace source_kind;
using test::kStandInToken;
using test::StandInEvent;
using test::StandInHistorian;

// Exactly as long as the API path lets a tag be, so a longer tag that is cut must land on this
// point.
const QString kLongTag = QString(80, QLatin1Char('L'));

// The events as an array of arrays (a braced single array would be copied).
QJsonObject point(const QString& tag, int number, std::initializer_list<QJsonArray> list,
                  const QString& unit = QString(), int type = 101)
{
    // Each event is appended as one element. With a list of one event, such as that of BAD1, brace
    // initialisation would take the event itself as the array and lose one level of nesting.
    QJsonArray events;
    for (const QJsonArray& e : list)
        events.append(e);
    return {{QStringLiteral("tag"), tag},
            {QStringLiteral("point"), number},
            {QStringLiteral("unit"), unit},
            {QStringLiteral("type"), type},
            {QStringLiteral("events"), events}};
}

// Two servers. PISRV1: FI101 rises linearly 10, 20, 30, 40 from 05:00 every
// half hour; BAD1 holds only bad values; LATE starts at 05:30; GAP is bad
// from 05:20 to 06:30; FW1 and FW2 are empty for the writes; a tag of 80
// characters. PISRV2 (user piuser): FI201 holds 100.
QJsonObject fixture()
{
    // The order matters: the API lists the points as they stand here, FI101 first and the long tag
    // last. FW2 alone has type 9, which the SDK's list filter leaves out, so the API finds seven
    // tags and the SDK six. Adding or moving a point changes those counts and positions.
    const QJsonArray pisrv1 {
        point(QStringLiteral("FI101"), 11,
              {StandInEvent(QStringLiteral("05:00:00"), 10), StandInEvent(QStringLiteral("05:30:00"), 20),
               StandInEvent(QStringLiteral("06:00:00"), 30), StandInEvent(QStringLiteral("06:30:00"), 40)},
              QStringLiteral("t/h")),
        point(QStringLiteral("BAD1"), 12, {StandInEvent(QStringLiteral("04:00:00"), 5, 1)}),
        point(QStringLiteral("LATE"), 13, {StandInEvent(QStringLiteral("05:30:00"), 7)}),
        point(QStringLiteral("GAP"), 14,
              {StandInEvent(QStringLiteral("05:00:00"), 10), StandInEvent(QStringLiteral("05:20:00"), 0, 1),
               StandInEvent(QStringLiteral("06:30:00"), 40), StandInEvent(QStringLiteral("07:00:00"), 40)}),
        point(QStringLiteral("FW1"), 15, {}),
        point(QStringLiteral("FW2"), 16, {}, QString(), 9),
        point(kLongTag, 17, {StandInEvent(QStringLiteral("05:00:00"), 3)}),
    };
    // Two equal events give a flat line, so the average over 05:00 to 06:00 is 100 exactly.
    const QJsonArray pisrv2 {point(QStringLiteral("FI201"), 21,
                                   {StandInEvent(QStringLiteral("05:00:00"), 100), StandInEvent(QStringLiteral("06:00:00"), 100)})};
    // PISRV2 alone has a user table. That lets the tests tell a source that must log in from one
    // that goes without.
    return {{QStringLiteral("token"), kStandInToken},
            {QStringLiteral("servers"),
             QJsonArray {QJsonObject {{QStringLiteral("name"), QStringLiteral("PISRV1")},
                                      {QStringLiteral("points"), pisrv1}},
                         QJsonObject {{QStringLiteral("name"), QStringLiteral("PISRV2")},
                                      {QStringLiteral("users"), QJsonObject {{QStringLiteral("piuser"),
                                                                              QStringLiteral("pipass")}}},
                                      {QStringLiteral("points"), pisrv2}}}}};
}

// Times are day numbers whose fraction is the time of day: at(6, 0) is the day plus 0.25, and one
// minute is 1/1440.
double at(int hour, int minute)
{
    return DateSerial(2024, 3, 1) + TimeSerial(hour, minute, 0);
}

// The same moments as at(), in the form in which the requests carry them. QDateTime takes the date
// and time as local here, so the expected seconds follow the time zone of the machine, and
// epochAt(6, 0) - epochAt(5, 0) is 3600.
qint64 epochAt(int hour, int minute)
{
    return QDateTime(QDate(2024, 3, 1), QTime(hour, minute)).toSecsSinceEpoch();
}

class PiSources : public test::WithStandIn<test::Register> {
protected:
    static void SetUpTestSuite() { startStandIn(fixture()); }

    // The base class goes first, as the settings and sources below are laid over the state it
    // prepares. The gateway must be configured before the first read, since the connection is
    // opened on demand with whatever the configuration file then holds.
    void SetUp() override
    {
        test::Register::SetUp();
        ASSERT_TRUE(standIn()) << startFailure().toStdString();
        // A fresh folder keeps the lines of earlier tests out of the log. Otherwise a check that
        // some text is absent, or present, could be decided by another test.
        gFolders.Logbook = test::freshFolder(QStringLiteral("pi_sources_log"));
        // The tests judge failures by the debug log, so it has to be switched on.
        gCfg.Debug = 1;
        gCfg.PiSdk = 0;
        // In minutes: a read at 06:00 covers 05:00 to 06:00.
        gTask.BalancingPeriod = 60;
        setGateway(QStringLiteral(VORAN_PIAPI_LIBRARY), standIn()->port(), 5000);
        // The sources are addressed by their position from 1, so this one is index 1 and PI2 is
        // index 2. Without a user it must cause no login.
        addSource(QStringLiteral("PI1"), kPi).SRV = QStringLiteral("PISRV1");
        SourceTableEntry& pi2 = addSource(QStringLiteral("PI2"), kPi);
        pi2.SRV = QStringLiteral("PISRV2");
        pi2.USR = QStringLiteral("piuser");
        pi2.PSW = QStringLiteral("pipass");
        // Comes last, so that the exact request sequences and counts in the tests start from
        // nothing.
        ASSERT_TRUE(standIn()->clear());
    }
    // Closing the connections also empties the source table and makes the next test greet the
    // gateway anew, on which the counts of "hello" depend. The two settings are globals that
    // outlive the test and are put back before the base class cleans up.
    void TearDown() override
    {
        CloseSourceConnections();
        gCfg.Debug = 0;
        gCfg.PiSdk = 1;
        test::Register::TearDown();
    }

    // Writes the five gateway keys and leaves TLS and CAFILE alone; the TLS test sets those after
    // calling this. A failed assertion ends only this helper, not the calling test, though the
    // test is still marked as failed.
    static void setGateway(const QString& library, int port, int timeoutMs)
    {
        ASSERT_TRUE(WriteIniValues(ProgramConfigPath(), QStringLiteral("GATEWAY"),
                                   {{QStringLiteral("HOST"), QStringLiteral("127.0.0.1")},
                                    {QStringLiteral("PORT"), QString::number(port)},
                                    {QStringLiteral("TOKEN"), kStandInToken},
                                    {QStringLiteral("TIMEOUT"), QString::number(timeoutMs)},
                                    {QStringLiteral("PIAPI"), library}}));
    }

    // Folds the success flag and the value into one text, so that a failed read compares as "<not
    // found>" and cannot be confused with a value. By default it asks for the average of the hour
    // that ends at 06:00. The text is passed on unchanged, so the tests also fix its number
    // format.
    static QString read(int i, const QString& tag, bool last = false, const QString& method = QStringLiteral("AVG"),
                        double time = at(6, 0))
    {
        QString value;
        return ReadSourceValue(i, tag, time, gTask.BalancingPeriod, last, method, value)
            ? value
            : QStringLiteral("<not found>");
    }

    // The cast gives a plain int, so that comparing with literals raises no sign or width
    // warnings.
    int countOf(const QString& op) const { return int(standIn()->requestsOf(op).size()); }
};

// ---- PI API -------------------------------------------------------------------

TEST_F(PiSources, ApiConnectsOnceLogsInOnlyWithAUserAndSetsTheNodeBeforeEveryValue)
{
    // FI101 climbs evenly from 10 at 05:00 to 30 at 06:00, hence the average 20. Going back to
    // source 1 after source 2 shows what is repeated on a switch and what is not.
    EXPECT_EQ(read(1, QStringLiteral("FI101")), QStringLiteral("20"));
    EXPECT_EQ(read(2, QStringLiteral("FI201")), QStringLiteral("100"));
    EXPECT_EQ(read(1, QStringLiteral("FI101")), QStringLiteral("20"));
    // The first read needs four requests and the second four, with a login in place of the
    // connection. The third needs three, because neither the connection nor the login is repeated,
    // but the node is: it still points at PISRV2 and FI101 would be looked up on the wrong server.
    const QStringList expected {
        QStringLiteral("pi.connect"),       QStringLiteral("pi.setservernode"), QStringLiteral("pi.findpoint"),
        QStringLiteral("pi.summary"),       QStringLiteral("pi.login"),         QStringLiteral("pi.setservernode"),
        QStringLiteral("pi.findpoint"),     QStringLiteral("pi.summary"),       QStringLiteral("pi.setservernode"),
        QStringLiteral("pi.findpoint"),     QStringLiteral("pi.summary")};
    // The list holds the PI requests without the greeting of the gateway, which is counted
    // separately below.
    EXPECT_EQ(standIn()->operations(), expected);
    // Both sources share one connection; each selects its own node.
    EXPECT_EQ(countOf(QStringLiteral("hello")), 1);
    QStringList nodes;
    for (const QJsonObject& a : standIn()->requestsOf(QStringLiteral("pi.setservernode")))
        nodes << a.value(QStringLiteral("node")).toString();
    // The third entry is the one that matters: the node goes back to PISRV1 although that server
    // was selected before.
    EXPECT_EQ(nodes, QStringList({QStringLiteral("PISRV1"), QStringLiteral("PISRV2"), QStringLiteral("PISRV1")}));
    // The session name that a plain read gives is the same one that the tests pass to
    // IsValidPIServer.
    EXPECT_EQ(standIn()->requestsOf(QStringLiteral("pi.connect")).first().value(QStringLiteral("name")).toString(),
              QStringLiteral("VRN11"));
    // The password reaches the gateway, never a log of ours.
    const QJsonObject login = standIn()->requestsOf(QStringLiteral("pi.login")).first();
    EXPECT_EQ(login.value(QStringLiteral("user")).toString(), QStringLiteral("piuser"));
    EXPECT_FALSE(test::TodaysDebugLog().contains(QStringLiteral("pipass")));
    EXPECT_FALSE(test::TodaysDebugLog().contains(kStandInToken));
}

TEST_F(PiSources, ApiReadsBySummarySnapshotAndInterpolation)
{
    // The flag last overrides the method: AVG with last set behaves like LAST.
    struct Case {
        QString method;
        bool last;
        QString value;
    };
    const Case cases[] = {
        {QStringLiteral("AVG"), false, QStringLiteral("20")},  {QStringLiteral("MIN"), false, QStringLiteral("10")},
        {QStringLiteral("MAX"), false, QStringLiteral("30")},  {QStringLiteral("SUM"), false, QStringLiteral(".8333333")},
        {QStringLiteral("SNAP"), false, QStringLiteral("40")}, {QStringLiteral("AVG"), true, QStringLiteral("30")},
        {QStringLiteral("LAST"), false, QStringLiteral("30")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(1, QStringLiteral("FI101"), c.last, c.method), c.value) << c.method.toStdString() << c.last;
    // The summaries run over the balancing period with the method's code.
    const QList<QJsonObject> summaries = standIn()->requestsOf(QStringLiteral("pi.summary"));
    // Of the seven cases AVG, MIN, MAX and SUM are summaries; the other three are one snapshot and
    // two interpolations, checked further down.
    ASSERT_EQ(summaries.size(), 4);
    QList<int> codes;
    for (const QJsonObject& s : summaries) {
        codes << s.value(QStringLiteral("code")).toInt();
        EXPECT_EQ(s.value(QStringLiteral("start")).toInteger(), epochAt(5, 0));
        EXPECT_EQ(s.value(QStringLiteral("end")).toInteger(), epochAt(6, 0));
    }
    // The codes stand in the order of the cases above: AVG 5, MIN 1, MAX 2, SUM 0. Reordering the
    // cases means reordering this list.
    EXPECT_EQ(codes, QList<int>({5, 1, 2, 0}));
    const QList<QJsonObject> interpolations = standIn()->requestsOf(QStringLiteral("pi.interpvalues"));
    ASSERT_EQ(interpolations.size(), 2);
    // A single time is asked for, the end of the period and not its start.
    EXPECT_EQ(interpolations.first().value(QStringLiteral("times")).toArray(), QJsonArray {epochAt(6, 0)});
    EXPECT_EQ(countOf(QStringLiteral("pi.getsnapshot")), 1);
}

TEST_F(PiSources, ApiFindsNothingWithoutGoodDataOrWithoutThePoint)
{
    // The one event of BAD1 is bad and lies before the period, so neither the summary nor the last
    // value has anything good to go on.
    EXPECT_EQ(read(1, QStringLiteral("BAD1")), QStringLiteral("<not found>"));
    EXPECT_EQ(read(1, QStringLiteral("BAD1"), true), QStringLiteral("<not found>"));
    EXPECT_EQ(read(1, QStringLiteral("NOPE")), QStringLiteral("<not found>"));
    const QString log = test::TodaysDebugLog();
    // A missing point leaves two traces: our own line with the tag name and the text for the
    // error.
    EXPECT_TRUE(log.contains(QStringLiteral("[ Tag name: 'NOPE'; not found ]"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Point \"NOPE\" not found."))) << log.toStdString();
    // A summary with 0 % good data is an answer, not an error.
    EXPECT_FALSE(log.contains(QStringLiteral("point number"))) << log.toStdString();
}

TEST_F(PiSources, ApiCutsATagToEightyCharacters)
{
    // The tag asked for has 83 characters and the server has no such point. The value 3 can only
    // come from the point whose name is the first 80.
    EXPECT_EQ(read(1, kLongTag + QStringLiteral("XYZ")), QStringLiteral("3"));
    const QString sent = standIn()->requestsOf(QStringLiteral("pi.findpoint")).first().value(QStringLiteral("tag")).toString();
    EXPECT_EQ(sent, kLongTag);
    // 11 is the point number of FI101. The call names no source, so it relies on the session and
    // node that the read above left selected. The fixture's unit "t/h" comes back in capitals.
    EXPECT_EQ(GetPiPointUnit(11), QStringLiteral("T/H"));
}

TEST_F(PiSources, ApiListsThePointsInTheServersOrder)
{
    QString message;
    // ListPiApiTags takes no source index, so the session must be open and PISRV1 selected before
    // it is called.
    ASSERT_TRUE(IsValidPIServer(nullptr, 1, message, QStringLiteral("VRN11"))) << message.toStdString();
    QList<QStringList> table;
    ListPiApiTags(table);
    // FW2 is included: this list does not filter by point type, unlike that of the SDK.
    ASSERT_EQ(table.size(), 7);
    EXPECT_EQ(table.at(0), QStringList {QStringLiteral("FI101")});
    EXPECT_EQ(table.at(6), QStringList {kLongTag});
    // With the SDK configured the API's list does nothing, and the caller's table must keep its
    // content instead of being emptied.
    gCfg.PiSdk = 1;
    QList<QStringList> untouched {{QStringLiteral("x")}};
    ListPiApiTags(untouched);
    EXPECT_EQ(untouched, QList<QStringList>({{QStringLiteral("x")}}));
}

TEST_F(PiSources, ApiWritesAtThePeriodStartAndDeletesTheMissingValue)
{
    // Source 1 becomes target 1, and the target has to be prepared before the first value is
    // written to it.
    ASSERT_TRUE(AddTargetFromSource(1));
    QString message;
    ASSERT_TRUE(PrepareExportTarget(1, 1, at(7, 0), gTask.BalancingPeriod, message)) << message.toStdString();
    // The blanks around the tag must be trimmed, or the point would not be found.
    EXPECT_TRUE(WriteExportValue(1, 1, QStringLiteral(" FW1 "), at(7, 0), gTask.BalancingPeriod, 12.5, false));
    const QJsonObject put = standIn()->requestsOf(QStringLiteral("pi.putvalue")).first();
    // The export time 07:00 is the end of the period; less 60 minutes the value is stamped 06:00.
    EXPECT_EQ(put.value(QStringLiteral("time")).toInteger(), epochAt(6, 0));
    EXPECT_EQ(put.value(QStringLiteral("value")).toDouble(), 12.5);
    EXPECT_EQ(put.value(QStringLiteral("istat")).toInt(), 0);
    // Reading back through the snapshot shows that the value arrived at the point and not merely
    // that the call succeeded.
    EXPECT_EQ(read(1, QStringLiteral("FW1"), false, QStringLiteral("SNAP")), QStringLiteral("12.5"));

    // The missing value is not stored as a number. It deletes the event at the same start time,
    // 06:00, so the snapshot that gave 12.5 now finds nothing.
    EXPECT_TRUE(WriteExportValue(1, 1, QStringLiteral("FW1"), at(7, 0), gTask.BalancingPeriod, kMissingValue, false));
    const QJsonObject deleted = standIn()->requestsOf(QStringLiteral("pi.deletevalue")).first();
    EXPECT_EQ(deleted.value(QStringLiteral("time")).toInteger(), epochAt(6, 0));
    EXPECT_EQ(read(1, QStringLiteral("FW1"), false, QStringLiteral("SNAP")), QStringLiteral("<not found>"));
    // The counts are added so that one check covers both SDK writes; neither may happen on this
    // path.
    EXPECT_EQ(countOf(QStringLiteral("pisdk.updatevalue")) + countOf(QStringLiteral("pisdk.removevalues")), 0);
    // A point the server lacks fails and is logged.
    EXPECT_FALSE(WriteExportValue(1, 1, QStringLiteral("NOPE"), at(7, 0), gTask.BalancingPeriod, 1, false));
    EXPECT_TRUE(test::TodaysDebugLog().contains(QStringLiteral("[ Tag name: 'NOPE'; point number: 0 ]")));
}

TEST_F(PiSources, WithThePiSdkSetOnlyTheSdkWrites)
{
    // Must be set before the target is prepared, because the preparation already opens the server
    // through the configured interface.
    gCfg.PiSdk = 1;
    ASSERT_TRUE(AddTargetFromSource(1));
    QString message;
    ASSERT_TRUE(PrepareExportTarget(1, 1, at(7, 0), gTask.BalancingPeriod, message)) << message.toStdString();
    // FW2 is missing from the SDK's tag list because of its type, yet it can be written: the type
    // filter applies to the list and not to a write.
    EXPECT_TRUE(WriteExportValue(1, 1, QStringLiteral("FW2"), at(7, 0), gTask.BalancingPeriod, 7.25, false));
    // An hour later than the first write, so the removal is stamped 07:00 and cannot be mistaken
    // for the update at 06:00.
    EXPECT_TRUE(WriteExportValue(1, 1, QStringLiteral("FW2"), at(8, 0), gTask.BalancingPeriod, kMissingValue, false));
    // One logon serves both writes, and no request of the API path is among them.
    EXPECT_EQ(standIn()->operations(), QStringList({QStringLiteral("pisdk.logon"), QStringLiteral("pisdk.updatevalue"),
                                                    QStringLiteral("pisdk.removevalues")}));
    const QJsonObject update = standIn()->requestsOf(QStringLiteral("pisdk.updatevalue")).first();
    // The value travels as text here, whereas the API path sends a number.
    EXPECT_EQ(update.value(QStringLiteral("value")).toString(), QStringLiteral("7.25"));
    EXPECT_EQ(update.value(QStringLiteral("time")).toInteger(), epochAt(6, 0));
    EXPECT_EQ(update.value(QStringLiteral("merge")).toInt(), 0);
    const QJsonObject removal = standIn()->requestsOf(QStringLiteral("pisdk.removevalues")).first();
    // Start and end are the same moment, so the removal covers a single time stamp and leaves the
    // neighbouring periods alone.
    EXPECT_EQ(removal.value(QStringLiteral("start")).toInteger(), epochAt(7, 0));
    EXPECT_EQ(removal.value(QStringLiteral("end")).toInteger(), epochAt(7, 0));
    EXPECT_EQ(removal.value(QStringLiteral("code")).toInt(), 1);
}

TEST_F(PiSources, AMissingLibraryGivesFiftyThreeAndAMissingRoutineFourHundredFiftyThree)
{
    // A path in the test's own folder where no file exists, so loading fails whatever is installed
    // on the machine.
    const QString missing = test::home() + QStringLiteral("no_such_piapi.so");
    setGateway(missing, standIn()->port(), 5000);
    QString message;
    EXPECT_FALSE(IsValidPIServer(nullptr, 1, message, QStringLiteral("VRN11")));
    // The message is made of the name of the routine, the common text and the error number. The
    // path of the library goes to the log, not into the message.
    EXPECT_EQ(message, QStringLiteral("ConnectPIServer: ") + GetText(1419) + QStringLiteral("53"));
    EXPECT_TRUE(test::TodaysDebugLog().contains(GetText(1420) + QStringLiteral(": ") + missing)) << test::TodaysDebugLog().toStdString();
    // The session must stay closed after the failure. That is why the next call below tries again
    // with the newly configured library.
    EXPECT_FALSE(gSources.PiSessionOpen);
    EXPECT_EQ(read(1, QStringLiteral("FI101")), QStringLiteral("<not found>"));
    QString checkMessage, second;
    // The check of a source passes on the same message that the connection gave, so the user sees
    // the real cause.
    EXPECT_FALSE(CheckSource(1, at(6, 0), gTask.BalancingPeriod, checkMessage, second));
    EXPECT_EQ(checkMessage, message);

    // A library without the PI API's routines.
    setGateway(QStringLiteral("libm.so.6"), standIn()->port(), 5000);
    // The C maths library loads without trouble but has no ConnectPIServer. The failure therefore
    // comes when the routine is looked up, and the number is 453 instead of 53.
    EXPECT_FALSE(IsValidPIServer(nullptr, 1, message, QStringLiteral("VRN11")));
    EXPECT_EQ(message, QStringLiteral("ConnectPIServer: ") + GetText(1419) + QStringLiteral("453"));
    EXPECT_TRUE(test::TodaysDebugLog().contains(GetText(1421) + QStringLiteral(": ConnectPIServer"))) << test::TodaysDebugLog().toStdString();
    // In both cases the call ends before anything reaches the gateway.
    EXPECT_TRUE(standIn()->operations().isEmpty());
}

TEST_F(PiSources, ASilentOrStoppedGatewayFailsWithinItsTimeout)
{
    // The connection does not answer in time: the read fails, nothing hangs.
    setGateway(QStringLiteral(VORAN_PIAPI_LIBRARY), standIn()->port(), 300);
    // The delay of 60 seconds is far beyond the timeout of 300 ms, and the count of 1 limits the
    // fault to the next such request, so later attempts are answered normally.
    ASSERT_TRUE(standIn()->fault({{QStringLiteral("op"), QStringLiteral("pi.connect")},
                                  {QStringLiteral("delay"), 60000},
                                  {QStringLiteral("count"), 1}}));
    QString message;
    EXPECT_FALSE(IsValidPIServer(nullptr, 1, message, QStringLiteral("VRN11")));
    // The message is a general one; which request went unanswered, and after how long, is in the
    // log.
    EXPECT_EQ(message, GetText(1547));
    EXPECT_TRUE(test::TodaysDebugLog().contains(QStringLiteral("did not answer pi.connect within 300 ms"))) << test::TodaysDebugLog().toStdString();
    // After a timeout the session counts as closed. A late answer on the old connection could
    // otherwise be taken for the answer to a later request.
    EXPECT_FALSE(gSources.PiSessionOpen);
    // A gateway that accepts the connection and never greets fails the same way.
    ASSERT_TRUE(standIn()->fault({{QStringLiteral("op"), QStringLiteral("hello")},
                                  {QStringLiteral("delay"), 60000},
                                  {QStringLiteral("count"), 1}}));
    // The delayed greeting is met only because the connection that timed out was dropped and a new
    // one is opened here.
    EXPECT_FALSE(IsValidPIServer(nullptr, 1, message, QStringLiteral("VRN11")));
    EXPECT_EQ(message, GetText(1547));
    EXPECT_TRUE(test::TodaysDebugLog().contains(QStringLiteral("did not answer hello within 300 ms"))) << test::TodaysDebugLog().toStdString();
    // The next attempt connects again.
    EXPECT_EQ(read(1, QStringLiteral("FI101")), QStringLiteral("20"));

    // A connection lost in the middle of a read: that value is not found, the
    // next read connects again and repeats the connection of the session.
    ASSERT_TRUE(standIn()->fault({{QStringLiteral("op"), QStringLiteral("pi.summary")},
                                  {QStringLiteral("disconnect"), true},
                                  {QStringLiteral("count"), 1}}));
    // The read is not repeated by itself: the value under way when the connection breaks is lost,
    // and recovery is left to the next read.
    EXPECT_EQ(read(1, QStringLiteral("FI101")), QStringLiteral("<not found>"));
    EXPECT_EQ(read(1, QStringLiteral("FI101")), QStringLiteral("20"));
    // Three: the one that timed out, the one of the first good read and the one after the break.
    // The attempt that failed at the greeting never got as far as pi.connect.
    EXPECT_EQ(countOf(QStringLiteral("pi.connect")), 3);
    // One more than above, because the delayed greeting counts too.
    EXPECT_EQ(countOf(QStringLiteral("hello")), 4);

    // No gateway at all: the port is closed.
    CloseSourceConnections();
    // Closing emptied the source table, so PI1 has to be added again to be index 1.
    addSource(QStringLiteral("PI1"), kPi).SRV = QStringLiteral("PISRV1");
    StandInHistorian gone;
    QString why;
    ASSERT_TRUE(gone.start(fixture(), why)) << why.toStdString();
    const int port = gone.port();
    gone.stop();
    setGateway(QStringLiteral(VORAN_PIAPI_LIBRARY), port, 300);
    QString check, second;
    EXPECT_FALSE(CheckSource(1, at(6, 0), gTask.BalancingPeriod, check, second));
    EXPECT_EQ(check, GetText(1547));
    // The same closed port through the SDK path. Its check names the missing gateway in the
    // message, where the API path gives the general text.
    gCfg.PiSdk = 1;
    EXPECT_EQ(read(1, QStringLiteral("FI101")), QStringLiteral("<not found>"));
    EXPECT_FALSE(CheckSource(1, at(6, 0), gTask.BalancingPeriod, check, second));
    EXPECT_TRUE(check.contains(QStringLiteral("no connection to the historian gateway"))) << check.toStdString();
}

TEST_F(PiSources, TheTokenIsChecked)
{
    // Overwrites the token alone; host, port and library stay as SetUp wrote them, so the refusal
    // can come from nothing else.
    ASSERT_TRUE(WriteIniValue(ProgramConfigPath(), QStringLiteral("GATEWAY"), QStringLiteral("TOKEN"),
                              QStringLiteral("wrong")));
    QString message;
    EXPECT_FALSE(IsValidPIServer(nullptr, 1, message, QStringLiteral("VRN11")));
    EXPECT_TRUE(test::TodaysDebugLog().contains(QStringLiteral("access refused"))) << test::TodaysDebugLog().toStdString();
    // A token that was refused must not be logged either. The word may therefore not occur in any
    // other line that this failure writes.
    EXPECT_FALSE(test::TodaysDebugLog().contains(QStringLiteral("wrong")));
}

TEST_F(PiSources, APlainConnectionIsMadeOnlyToThisMachine)
{
    // An address from the range reserved for documentation, so it belongs to no real host. The
    // refusal must come from the rule on plain connections and not from a failed attempt to
    // connect.
    ASSERT_TRUE(WriteIniValue(ProgramConfigPath(), QStringLiteral("GATEWAY"), QStringLiteral("HOST"),
                              QStringLiteral("192.0.2.1")));
    QString message;
    EXPECT_FALSE(IsValidPIServer(nullptr, 1, message, QStringLiteral("VRN11")));
    EXPECT_TRUE(test::TodaysDebugLog().contains(QStringLiteral("is reached only over TLS"))) << test::TodaysDebugLog().toStdString();
    // The name, another address of the loopback range and the IPv6 form all count as this machine;
    // an ordinary host name does not.
    EXPECT_TRUE(gateway::IsLoopbackHost(QStringLiteral("localhost")));
    EXPECT_TRUE(gateway::IsLoopbackHost(QStringLiteral("127.0.0.2")));
    EXPECT_TRUE(gateway::IsLoopbackHost(QStringLiteral("::1")));
    EXPECT_FALSE(gateway::IsLoopbackHost(QStringLiteral("pi.plant.example")));
}

TEST_F(PiSources, OverTlsTheGatewaysCertificateIsChecked)
{
    // A certificate of the test's own for 127.0.0.1.
    const QString folder = test::freshFolder(QStringLiteral("pi_tls"));
    const QString certificate = folder + QStringLiteral("cert.pem");
    const QString key = folder + QStringLiteral("key.pem");
    // The certificate is signed with its own key, so the same file serves as the server's
    // certificate and as the authority to trust. The address must be in subjectAltName, because
    // the client connects by address and not by name.
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate,
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    // waitForFinished also returns false when the program cannot be started, so a machine without
    // it skips the test instead of failing.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        GTEST_SKIP() << "no openssl to make a certificate";
    StandInHistorian tls;
    QString why;
    ASSERT_TRUE(tls.start(fixture(), why, certificate, key)) << why.toStdString();
    setGateway(QStringLiteral(VORAN_PIAPI_LIBRARY), tls.port(), 5000);
    ASSERT_TRUE(WriteIniValues(ProgramConfigPath(), QStringLiteral("GATEWAY"),
                               {{QStringLiteral("TLS"), QStringLiteral("1")}, {QStringLiteral("CAFILE"), certificate}}));
    // Both ways to PI trust the gateway that the configured authority signed.
    EXPECT_EQ(read(1, QStringLiteral("FI101")), QStringLiteral("20"));
    // The two paths open connections of their own, so each has to verify the certificate; source 2
    // also sends its login over TLS.
    gCfg.PiSdk = 1;
    EXPECT_EQ(read(2, QStringLiteral("FI201")), QStringLiteral("100"));

    // Without that authority the certificate is refused: nothing is sent.
    CloseSourceConnections();
    addSource(QStringLiteral("PI1"), kPi).SRV = QStringLiteral("PISRV1");
    ASSERT_TRUE(WriteIniValue(ProgramConfigPath(), QStringLiteral("GATEWAY"), QStringLiteral("CAFILE"), QString()));
    // Still the SDK path, as set above; the API path follows. The connections were closed first,
    // since an open one would have gone on working with the trust it already had.
    EXPECT_EQ(read(1, QStringLiteral("FI101")), QStringLiteral("<not found>"));
    gCfg.PiSdk = 0;
    EXPECT_EQ(read(1, QStringLiteral("FI101")), QStringLiteral("<not found>"));
    EXPECT_TRUE(test::TodaysDebugLog().contains(QStringLiteral("no TLS connection to the historian gateway"))) << test::TodaysDebugLog().toStdString();
    EXPECT_TRUE(standIn()->operations().isEmpty());
}

// ---- PI SDK -------------------------------------------------------------------

TEST_F(PiSources, SdkReadsEachMethodAsItsOwnSummary)
{
    gCfg.PiSdk = 1;
    // The type is what the request must carry for the method; the value is compared in whole or by
    // its first five characters.
    struct Case {
        QString method;
        bool last;
        QString value;  // the whole text, or its start for the readings of one second
        int type;
    };
    // In one second FI101 rises by 20/3600, about 0.0056. The average from 05:59:59 to 06:00:00 is
    // therefore about 29.997, and its first five characters are "29.99". The API path gives 40 for
    // SNAP and 30 for the last value in the same places.
    const Case cases[] = {
        {QStringLiteral("AVG"), false, QStringLiteral("20"), 5},
        {QStringLiteral("MIN"), false, QStringLiteral("10"), 1},
        {QStringLiteral("MAX"), false, QStringLiteral("30"), 2},
        // The snapshot and the last value: the average of the last second.
        {QStringLiteral("SNAP"), false, QStringLiteral("29.99"), 5},
        {QStringLiteral("AVG"), true, QStringLiteral("29.99"), 5},
    };
    for (const Case& c : cases) {
        const QString value = read(1, QStringLiteral("FI101"), c.last, c.method);
        const bool oneSecond = c.last || c.method == QLatin1String("SNAP");
        EXPECT_EQ(oneSecond ? value.left(5) : value, c.value) << c.method.toStdString() << c.last;
    }
    const QList<QJsonObject> summaries = standIn()->requestsOf(QStringLiteral("pisdk.summaries"));
    // One request for each case and in the same order, so request k belongs to case k below. SUM
    // is read after this check and is not among the five.
    ASSERT_EQ(summaries.size(), 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(summaries.at(k).value(QStringLiteral("type")).toInt(), cases[k].type) << k;
        // The period stays at the full hour even for the readings of one second; only the start
        // moves.
        EXPECT_EQ(summaries.at(k).value(QStringLiteral("period")).toInt(), 3600);
        EXPECT_EQ(summaries.at(k).value(QStringLiteral("basis")).toInt(), 0);
        EXPECT_EQ(summaries.at(k).value(QStringLiteral("end")).toInteger(), epochAt(6, 0));
        // The first three cases cover the whole hour, the last two just its final second.
        EXPECT_EQ(summaries.at(k).value(QStringLiteral("start")).toInteger(),
                  k < 3 ? epochAt(5, 0) : epochAt(6, 0) - 1);
    }
    // The total: the time integral in value-days.
    EXPECT_EQ(read(1, QStringLiteral("FI101"), false, QStringLiteral("SUM")).left(8), QStringLiteral("0.833333"));
    // One logon for the whole series of one source.
    EXPECT_EQ(countOf(QStringLiteral("pisdk.logon")), 1);
    // The SDK path logs on to the server directly and does not need the session of the API.
    EXPECT_EQ(standIn()->operations().count(QStringLiteral("pi.connect")), 0);
}

TEST_F(PiSources, SdkFindsNoDataWhenTheFirstItemStartsLate)
{
    gCfg.PiSdk = 1;
    // LATE has a good value from 05:30, but the period starts at 05:00. An item that begins after
    // the start counts as no data, where an average over the second half alone would pass for that
    // of the full hour.
    EXPECT_EQ(read(1, QStringLiteral("LATE")), QStringLiteral("<not found>"));
    EXPECT_TRUE(test::TodaysDebugLog().contains(QStringLiteral(", ReadPIServerValsSDK, tag LATE - no data")));
    // A missing point is logged with the server's own reason, so it can be told from a point
    // without data.
    EXPECT_EQ(read(1, QStringLiteral("NOPE")), QStringLiteral("<not found>"));
    EXPECT_TRUE(
        test::TodaysDebugLog().contains(QStringLiteral(", ReadPIServerValsSDK, tag NOPE - Requested point does not exist on server")));
    // Failed reads go to the log and must not bring up a message, which would stop an unattended
    // run.
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(PiSources, SdkSwitchingSourcesLogsOnAgainAndAReloadNeverReusesAServer)
{
    gCfg.PiSdk = 1;
    // The SDK path keeps one current server, so each change of source costs a logon, even the
    // return to one used before.
    EXPECT_EQ(read(1, QStringLiteral("FI101")), QStringLiteral("20"));
    EXPECT_EQ(read(2, QStringLiteral("FI201")), QStringLiteral("100"));
    EXPECT_EQ(read(1, QStringLiteral("FI101")), QStringLiteral("20"));
    QStringList servers;
    for (const QJsonObject& a : standIn()->requestsOf(QStringLiteral("pisdk.logon")))
        servers << a.value(QStringLiteral("server")).toString() + QLatin1Char('/') +
                       a.value(QStringLiteral("user")).toString();
    // The empty part after the slash shows that the user of PISRV2 is not carried over to PISRV1.
    EXPECT_EQ(servers, QStringList({QStringLiteral("PISRV1/"), QStringLiteral("PISRV2/piuser"),
                                    QStringLiteral("PISRV1/")}));
    // Each server object is a connection of its own.
    EXPECT_EQ(countOf(QStringLiteral("hello")), 3);

    // After the connections are closed, entry 1 names another source.
    CloseSourceConnections();
    // The server object must be gone too. If it stayed, the next read for index 1 would find an
    // object with a matching index and ask the wrong server.
    EXPECT_FALSE(gPiSdk.Server);
    SourceTableEntry& other = addSource(QStringLiteral("PI2"), kPi);
    other.SRV = QStringLiteral("PISRV2");
    other.USR = QStringLiteral("piuser");
    other.PSW = QStringLiteral("pipass");
    // FI201 exists on PISRV2 alone, so the value 100 shows which server answered.
    EXPECT_EQ(read(1, QStringLiteral("FI201")), QStringLiteral("100"));
    EXPECT_EQ(standIn()->requestsOf(QStringLiteral("pisdk.logon")).last().value(QStringLiteral("server")).toString(),
              QStringLiteral("PISRV2"));
    // The same index with another server in its settings logs on again.
    gSources[1].SRV = QStringLiteral("PISRV1");
    // PISRV1 is used without a user, so the one left from PISRV2 is removed along with the change
    // of server.
    gSources[1].USR.clear();
    EXPECT_EQ(read(1, QStringLiteral("FI101")), QStringLiteral("20"));
    // Three for the switches, one after the close and one for the changed settings.
    EXPECT_EQ(countOf(QStringLiteral("pisdk.logon")), 5);
}

TEST_F(PiSources, SdkFillsTheGapsOfHalfHourSummaries)
{
    gCfg.PiSdk = 1;
    QString message;
    // ReadPIServerValsSDK takes no source, so the server must be selected first.
    ASSERT_TRUE(SelectPiSdkServer(1, message)) << message.toStdString();
    QList<double> times;
    QStringList values;
    QList<float> good;
    bool ok = false;
    // Two hours in steps of 1800 seconds make four half hours. The first has good data up to
    // 05:20, the next two have none, and the last starts with the good 40 at 06:30.
    ReadPIServerValsSDK(QStringLiteral("GAP"), at(5, 0), at(7, 0), 1800, times, values, good, ok);
    ASSERT_TRUE(ok);
    QStringList shown;
    // Compared as hours and minutes, because day fractions such as 05:30 are not exact in a
    // double.
    for (double t : times)
        shown << FormatHourMinute(t);
    EXPECT_EQ(shown, QStringList({QStringLiteral("05:00"), QStringLiteral("05:30"), QStringLiteral("06:00"),
                                  QStringLiteral("06:30")}));
    // The hole from 05:00 to 06:30 is filled from both sides: 05:30 takes the earlier 10 and 06:00
    // the later 40.
    EXPECT_EQ(values, QStringList({QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("40"),
                                   QStringLiteral("40")}));
    // The shares of good data exist for the two half hours that were answered and are not filled
    // up. The list is then shorter than times and values and must not be indexed along with them.
    EXPECT_EQ(good.size(), 2);
}

TEST_F(PiSources, SdkListsTheServersPointsSorted)
{
    gCfg.PiSdk = 1;
    QList<QStringList> table;
    // Takes the source index and logs on by itself, so no server needs to be selected beforehand.
    ListPiSdkTags(1, table);
    ASSERT_EQ(table.size(), 6);  // FW2 has another point type
    // Sorted by name: BAD1 moves ahead of FI101, which comes first in the fixture, and LATE stands
    // before the long tag because A sorts before L.
    EXPECT_EQ(table.at(0), QStringList {QStringLiteral("BAD1")});
    EXPECT_EQ(table.at(5), QStringList {kLongTag});
    const QString filter =
        standIn()->requestsOf(QStringLiteral("pisdk.points")).first().value(QStringLiteral("filter")).toString();
    // The filter is applied by the server. Its text is compared in full, so a change to the point
    // types or their order has to be made here as well.
    EXPECT_EQ(filter, QStringLiteral("pointtype = 101 or pointtype = 8 or pointtype = 11 or pointtype = 12 or "
                                     "pointtype = 105"));
    // The counterpart of the check on the API's list: the interface that is not configured leaves
    // the table as it was.
    gCfg.PiSdk = 0;
    QList<QStringList> untouched {{QStringLiteral("x")}};
    ListPiSdkTags(1, untouched);
    EXPECT_EQ(untouched.size(), 1);
}

TEST_F(PiSources, TagListsAndUnitsGoThroughTheConfiguredInterface)
{
    // One body for both interfaces, so the callers get the same answers and just the requests
    // behind them differ.
    for (int sdk : {0, 1}) {
        gCfg.PiSdk = sdk;
        // Closing drops the sources of SetUp or of the first round, so that PI1 is index 1 again
        // and nothing cached on a connection is reused.
        CloseSourceConnections();
        addSource(QStringLiteral("PI1"), kPi).SRV = QStringLiteral("PISRV1");
        ASSERT_TRUE(standIn()->clear());
        LoadSourceTagCache(1);
        const QStringList tags = SourceTagCacheList(1);
        // The SDK's list lacks FW2 because of its point type; the API's has all seven points.
        ASSERT_EQ(tags.size(), sdk ? 6 : 7) << sdk;
        EXPECT_TRUE(tags.contains(QStringLiteral("FI101"))) << sdk;
        QString unit;
        EXPECT_TRUE(GetSourceTagUnit(1, QStringLiteral("FI101"), unit)) << sdk;
        EXPECT_EQ(unit, QStringLiteral("T/H"));
        EXPECT_FALSE(GetSourceTagUnit(1, QStringLiteral("NOPE"), unit)) << sdk;
        const QStringList ops = standIn()->operations();
        // Each round must use requests of its own interface and none of the other's. The pattern
        // anchored at the start keeps to names that begin with "pi." and so tells them from those
        // with "pisdk.".
        EXPECT_EQ(ops.filter(QStringLiteral("pisdk.")).isEmpty(), sdk == 0) << ops.join(u' ').toStdString();
        EXPECT_EQ(ops.filter(QStringLiteral("pi.")).filter(QRegularExpression(QStringLiteral("^pi\\."))).isEmpty(),
                  sdk == 1)
            << ops.join(u' ').toStdString();
    }
}

// ---- Gap filling --------------------------------------------------------------

TEST(PiSdkGaps, AreFilledForHalfHoursAndHours)
{
    struct Case {
        int period;
        QList<int> minutes;  // after 05:00
        QStringList values;
        QList<int> filledMinutes;
        QStringList filledValues;
    };
    const QStringList ab {QStringLiteral("a"), QStringLiteral("b")};
    // The two periods follow different rules. At 1800 a ratio of 2.5 is rounded, while at 3600 a
    // gap of 90 minutes, 1.5 periods, gets nothing inserted. For a pair that is too close, 1800
    // keeps the later one and 3600 the earlier.
    const Case cases[] = {
        // 90 minutes apart: two inserted, the first with the earlier value, the second with the later.
        {1800, {0, 90}, ab, {0, 30, 60, 90}, {QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")}},
        // Closer than the period: the earlier goes.
        {1800, {0, 10}, ab, {10}, {QStringLiteral("b")}},
        // 75 minutes: 2.5 periods round to 2 (half to even): one inserted, with the later value.
        {1800, {0, 75}, ab, {0, 30, 75}, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")}},
        // 40 minutes round to one period: nothing inserted, nothing changed.
        {1800, {0, 40}, ab, {0, 40}, ab},
        // Hours: the same time twice keeps the earlier; two hours get one in between.
        {3600, {0, 0}, ab, {0}, {QStringLiteral("a")}},
        {3600, {0, 120}, ab, {0, 60, 120}, {QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b")}},
        {3600, {0, 90}, ab, {0, 90}, ab},
        // Other periods are left as they are.
        {900, {0, 90}, ab, {0, 90}, ab},
    };
    for (const Case& c : cases) {
        QList<double> times;
        for (int m : c.minutes)
            times << at(5, 0) + m / 1440.0;
        QStringList values = c.values;
        // Both lists are changed in place and together, so a time and its value keep the same
        // index.
        FillPiSdkGaps(c.period, times, values);
        QList<int> minutes;
        // Rounding to whole minutes absorbs the error of the day fractions, which would make a
        // direct comparison of the doubles fail.
        for (double t : times)
            minutes << int(std::lround((t - at(5, 0)) * 1440.0));
        EXPECT_EQ(minutes, c.filledMinutes) << c.period << " " << c.minutes.last();
        EXPECT_EQ(values, c.filledValues) << c.period << " " << c.minutes.last();
    }
}

}  // namespace
}  // namespace voran
