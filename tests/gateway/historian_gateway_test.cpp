// PI and OPC sources and targets of the program through the historian
// gateway (gateway/voran-gateway) against historian servers of the test's
// own on loopback: a PI Web API stand-in over HTTPS (a test authority made at
// run time) and an OPC UA server with Historical Access. Both hold the
// archive of the stand-in historian's fixture, so that the program reads
// through the gateway what it reads from the stand-in historian.

#include "core/config/ini_file.h"
#include "core/config/program_config.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/missing_value.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "exchange/result_export.h"
#include "exchange/source_connections.h"
#include "exchange/source_reading.h"
#include "exchange/source_tag_lists.h"
#include "exchange/source_tag_units.h"
#include "gateway/gateway_rig.h"
#include "sources/historian_standin.h"
#include "sources/opc_hda.h"
#include "sources/pi_api.h"
#include "sources/pi_sdk.h"
#include "sources/register_fixture.h"
#include "sources/source_kinds.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace voran {
namespace {

using namespace source_kind;
using test::StandInEvent;

const QString kToken = QStringLiteral("gateway-token");
const QString kServer = QStringLiteral("PLANT");

QJsonObject point(const QString& tag, std::initializer_list<QJsonArray> list, const QString& unit = QString())
{
    QJsonArray events;
    for (const QJsonArray& e : list)
        events.append(e);
    return {{QStringLiteral("tag"), tag}, {QStringLiteral("unit"), unit}, {QStringLiteral("events"), events}};
}

// PLANT (user piuser): FI101 rises 10, 20, 30, 40 from 05:00 every half
// hour; GAP is bad from 05:20 to 06:30; LATE starts at 05:30; BAD1 holds
// only a bad value; Area1/FI102 holds 5; FW1 is empty for the writes.
QJsonObject fixture()
{
    const QJsonArray points {
        point(QStringLiteral("FI101"),
              {StandInEvent(QStringLiteral("05:00:00"), 10), StandInEvent(QStringLiteral("05:30:00"), 20),
               StandInEvent(QStringLiteral("06:00:00"), 30), StandInEvent(QStringLiteral("06:30:00"), 40)},
              QStringLiteral("t/h")),
        point(QStringLiteral("GAP"),
              {StandInEvent(QStringLiteral("05:00:00"), 10), StandInEvent(QStringLiteral("05:20:00"), 0, 1),
               StandInEvent(QStringLiteral("06:30:00"), 40), StandInEvent(QStringLiteral("07:00:00"), 40)}),
        point(QStringLiteral("LATE"), {StandInEvent(QStringLiteral("05:30:00"), 7)}),
        point(QStringLiteral("BAD1"), {StandInEvent(QStringLiteral("04:00:00"), 5, 1)}),
        point(QStringLiteral("Area1/FI102"), {StandInEvent(QStringLiteral("05:00:00"), 5)}, QStringLiteral("m3/h")),
        point(QStringLiteral("FW1"), {}),
    };
    return {{QStringLiteral("token"), kToken},
            {QStringLiteral("servers"),
             QJsonArray {QJsonObject {{QStringLiteral("name"), kServer},
                                      {QStringLiteral("users"), QJsonObject {{QStringLiteral("piuser"),
                                                                              QStringLiteral("pipass")}}},
                                      {QStringLiteral("points"), points}}}}};
}

double at(int hour, int minute)
{
    return DateSerial(2024, 3, 1) + TimeSerial(hour, minute, 0);
}

// The OPC UA server under further names, each with a secure channel it offers.
struct SecureOpc {
    const char* server;
    const char* mode;
    const char* policy;
};
constexpr SecureOpc kSecureOpc[] = {
    {"PLANT-SIGN", "Sign", "Basic256Sha256"},
    {"PLANT-ENCRYPT", "SignAndEncrypt", "Basic256Sha256"},
    {"PLANT-AES", "SignAndEncrypt", "Aes128_Sha256_RsaOaep"},
};

class HistorianGateway : public test::Register {
protected:
    static void SetUpTestSuite()
    {
        rig() = std::make_unique<test::GatewayRig>();
        QString& why = startFailure();
        if (!rig()->startPiWebApi(fixture(), why) || !rig()->startOpcUa(fixture(), kServer, why)) {
            rig().reset();
            return;
        }
        for (const SecureOpc& c : kSecureOpc)
            rig()->addOpcSecurity(QLatin1String(c.server), QLatin1String(c.mode), QLatin1String(c.policy));
        if (!rig()->trustOpcServer(why) || !rig()->startGateway(why))
            rig().reset();
    }
    static void TearDownTestSuite() { rig().reset(); }
    static std::unique_ptr<test::GatewayRig>& rig()
    {
        static std::unique_ptr<test::GatewayRig> r;
        return r;
    }
    static QString& startFailure()
    {
        static QString why;
        return why;
    }

    void SetUp() override
    {
        test::Register::SetUp();
        ASSERT_TRUE(rig()) << startFailure().toStdString();
        gFolders.Logbook = test::freshFolder(QStringLiteral("historian_gateway_log"));
        gCfg.Debug = 1;
        gTask.BalancingPeriod = 60;
        useGateway(rig()->port(), kToken);
    }
    void TearDown() override
    {
        CloseSourceConnections();
        gCfg.Debug = 0;
        gCfg.PiSdk = 1;
        test::Register::TearDown();
    }

    static void useGateway(int port, const QString& token)
    {
        ASSERT_TRUE(WriteIniValues(ProgramConfigPath(), QStringLiteral("GATEWAY"),
                                   {{QStringLiteral("HOST"), QStringLiteral("127.0.0.1")},
                                    {QStringLiteral("PORT"), QString::number(port)},
                                    {QStringLiteral("TOKEN"), token},
                                    {QStringLiteral("TIMEOUT"), QStringLiteral("20000")},
                                    {QStringLiteral("PIAPI"), QStringLiteral(VORAN_PIAPI_LIBRARY)}}));
    }

    // Source 1 of the kind on PLANT, with a user and password when given.
    static void useSource(int kind, const QString& password = QString())
    {
        CloseSourceConnections();
        SourceTableEntry& e = addSource(QStringLiteral("HIS"), kind, QString());
        e.SRV = kServer;
        if (!password.isEmpty()) {
            e.USR = QStringLiteral("piuser");
            e.PSW = password;
        }
    }

    static QString read(const QString& tag, const QString& method = QStringLiteral("AVG"), double time = at(6, 0))
    {
        QString value;
        return ReadSourceValue(1, tag, time, gTask.BalancingPeriod, false, method, value)
            ? value
            : QStringLiteral("<not found>");
    }
};

// Every read of an OPC source, a PI source through the PI API and one through
// the PI SDK gives through the gateway what the stand-in historian gives.
TEST_F(HistorianGateway, ImportReadsWhatTheStandInHistorianReads)
{
    struct Case {
        const char* name;
        int kind;
        int sdk;
        const char* password;
    };
    const Case cases[] = {{"OPC", kOpcHda, 0, ""}, {"PI API", kPi, 0, "pipass"}, {"PI SDK", kPi, 1, "pipass"}};
    const QStringList tags {QStringLiteral("FI101"), QStringLiteral("GAP"), QStringLiteral("LATE"),
                            QStringLiteral("BAD1"), QStringLiteral("Area1/FI102"), QStringLiteral("NOPE")};
    auto readAll = [&tags](const Case& c) {
        gCfg.PiSdk = c.sdk;
        useSource(c.kind, QLatin1String(c.password));
        QStringList values;
        for (const QString& tag : tags)
            for (const char* method : {"AVG", "MIN", "MAX", "SUM", "LAST", "SNAP"})
                for (double time : {at(6, 0), at(7, 0)})
                    values << tag + u' ' + QLatin1String(method) + u' ' + read(tag, QLatin1String(method), time);
        return values;
    };
    QList<QStringList> throughGateway;
    for (const Case& c : cases)
        throughGateway << readAll(c);
    test::StandInHistorian standIn;
    QString why;
    ASSERT_TRUE(standIn.start(fixture(), why)) << why.toStdString();
    useGateway(standIn.port(), kToken);
    for (qsizetype k = 0; k < throughGateway.size(); ++k) {
        EXPECT_EQ(throughGateway.at(k), readAll(cases[k])) << cases[k].name;
        EXPECT_EQ(throughGateway.at(k).first(), QStringLiteral("FI101 AVG 20")) << cases[k].name;
    }
    // Times reach the PI Web API as UTC texts.
    const QStringList summaries = rig()->piWebApiRequests().filter(QStringLiteral("/summary?"));
    ASSERT_FALSE(summaries.isEmpty());
    EXPECT_TRUE(summaries.first().contains(QStringLiteral("startTime=2024-03-01T"))) << summaries.first().toStdString();
}

// Minimum and maximum are stamped by the Web API at the times of the
// extremes (FI101 reaches 30 at the end of 05:00 to 06:00): each interval
// still gets its own extreme and its own percent good.
TEST_F(HistorianGateway, PiExtremesBelongToTheirIntervals)
{
    gCfg.PiSdk = 0;
    useSource(kPi, QStringLiteral("pipass"));
    EXPECT_EQ(read(QStringLiteral("FI101"), QStringLiteral("MAX")), QStringLiteral("30"));
    EXPECT_EQ(read(QStringLiteral("FI101"), QStringLiteral("MIN")), QStringLiteral("10"));
    // Before its first event LATE has no good data: nothing is found.
    EXPECT_EQ(read(QStringLiteral("LATE"), QStringLiteral("MAX"), at(5, 30)), QStringLiteral("<not found>"));
    gCfg.PiSdk = 1;
    useSource(kPi, QStringLiteral("pipass"));
    QString message;
    ASSERT_TRUE(SelectPiSdkServer(1, message)) << message.toStdString();
    for (const int type : {1, 2}) {
        QList<double> times;
        QStringList values;
        QList<float> good;
        bool ok = false;
        ReadPIServerValsSDK(QStringLiteral("FI101"), at(5, 0), at(7, 0), 3600, times, values, good, ok, type);
        ASSERT_TRUE(ok) << type;
        EXPECT_EQ(values, type == 1 ? QStringList({QStringLiteral("10"), QStringLiteral("30")})
                                    : QStringList({QStringLiteral("30"), QStringLiteral("40")}));
        ASSERT_EQ(times.size(), 2) << type;
        EXPECT_EQ(FormatHourMinute(times.at(0)), QStringLiteral("05:00"));
        EXPECT_EQ(FormatHourMinute(times.at(1)), QStringLiteral("06:00"));
        EXPECT_EQ(good, QList<float>({100, 100}));
    }
}

// Signed, and signed and encrypted with each policy the server offers, the
// history reads what it reads over security None.
TEST_F(HistorianGateway, OpcReadsHistoryOverEverySecureChannel)
{
    for (const SecureOpc& c : kSecureOpc) {
        CloseSourceConnections();
        addSource(QStringLiteral("HIS"), kOpcHda, QString()).SRV = QLatin1String(c.server);
        EXPECT_EQ(read(QStringLiteral("FI101")), QStringLiteral("20")) << c.server;
        EXPECT_EQ(read(QStringLiteral("GAP"), QStringLiteral("AVG"), at(7, 0)), QStringLiteral("<not found>")) << c.server;
    }
}

TEST_F(HistorianGateway, OpcTagListBrowsesTheHistorizingVariablesWithTheirUnits)
{
    useSource(kOpcHda);
    LoadSourceTagCache(1);
    const QStringList tags = SourceTagCacheList(1);
    for (const char* tag : {"FI101", "GAP", "Area1/FI102", "FW1"})
        EXPECT_TRUE(tags.contains(QLatin1String(tag))) << tag << " " << tags.join(u' ').toStdString();
    QString unit;
    EXPECT_TRUE(GetSourceTagUnit(1, QStringLiteral("Area1/FI102"), unit));
    EXPECT_EQ(unit.toUpper(), QStringLiteral("M3/H"));
    EXPECT_FALSE(GetSourceTagUnit(1, QStringLiteral("NOPE"), unit));
}

TEST_F(HistorianGateway, AnExportWritesValuesThatASecondReadReturnsAndDeletesThem)
{
    for (int kind : {kOpcHda, kPi}) {
        for (int sdk : {0, 1}) {
            if (kind == kOpcHda && sdk == 1)
                continue;
            SCOPED_TRACE(kind * 10 + sdk);
            gCfg.PiSdk = sdk;
            useSource(kind);
            gTargets.Count = 0;
            ASSERT_TRUE(AddTargetFromSource(1));
            QString message;
            ASSERT_TRUE(PrepareExportTarget(1, 1, at(7, 0), gTask.BalancingPeriod, message)) << message.toStdString();
            // The value of the period 06:00 to 07:00 is written at its start
            // (to OPC with the quality of a converged run).
            if (kind == kOpcHda)
                EXPECT_TRUE(WriteOpcValue(1, QStringLiteral("FW1"), at(7, 0), gTask.BalancingPeriod, 12.5, 192));
            else
                EXPECT_TRUE(
                    WriteExportValue(1, 1, QStringLiteral("FW1"), at(7, 0), gTask.BalancingPeriod, 12.5, false));
            EXPECT_EQ(read(QStringLiteral("FW1"), QStringLiteral("AVG"), at(7, 0)), QStringLiteral("12.5"));
            EXPECT_TRUE(
                WriteExportValue(1, 1, QStringLiteral("FW1"), at(7, 0), gTask.BalancingPeriod, kMissingValue, false));
            EXPECT_EQ(read(QStringLiteral("FW1"), QStringLiteral("AVG"), at(7, 0)), QStringLiteral("<not found>"));
            EXPECT_FALSE(WriteExportValue(1, 1, QStringLiteral("NOPE"), at(7, 0), gTask.BalancingPeriod, 1, false));
        }
    }
}

TEST_F(HistorianGateway, PiTagListsSearchByWildcardAndGiveUnits)
{
    for (int sdk : {0, 1}) {
        gCfg.PiSdk = sdk;
        useSource(kPi);
        LoadSourceTagCache(1);
        const QStringList tags = SourceTagCacheList(1);
        EXPECT_TRUE(tags.contains(QStringLiteral("FI101"))) << sdk << tags.join(u' ').toStdString();
        EXPECT_TRUE(tags.contains(QStringLiteral("Area1/FI102"))) << sdk;
        QString unit;
        EXPECT_TRUE(GetSourceTagUnit(1, QStringLiteral("FI101"), unit)) << sdk;
        EXPECT_EQ(unit, QStringLiteral("T/H"));
    }
    EXPECT_FALSE(rig()->piWebApiRequests().filter(QStringLiteral("/points?nameFilter=")).isEmpty());
}

TEST_F(HistorianGateway, PiWrongPasswordGivesTheLogonMessage)
{
    gCfg.PiSdk = 0;
    useSource(kPi, QStringLiteral("wrong"));
    QString message;
    EXPECT_FALSE(IsValidPIServer(nullptr, 1, message, QStringLiteral("VRN11")));
    EXPECT_EQ(message, GetText(1418));
    gCfg.PiSdk = 1;
    useSource(kPi, QStringLiteral("wrong"));
    EXPECT_EQ(read(QStringLiteral("FI101")), QStringLiteral("<not found>"));
    // The password reaches the Web API, never a log of ours.
    EXPECT_FALSE(test::TodaysDebugLog().contains(QStringLiteral("wrong"))) << test::TodaysDebugLog().toStdString();
}

TEST_F(HistorianGateway, PiUnknownPointGivesTheUnknownPointStatus)
{
    for (int sdk : {0, 1}) {
        gCfg.PiSdk = sdk;
        useSource(kPi);
        EXPECT_EQ(read(QStringLiteral("NOPE")), QStringLiteral("<not found>")) << sdk;
    }
    const QString log = test::TodaysDebugLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Point \"NOPE\" not found."))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Requested point does not exist on server"))) << log.toStdString();
}

// A gateway that serves TLS is reached with its certificate checked against
// the authority the program is given; without it nothing is read.
using GatewayOverTls = test::Register;

TEST_F(GatewayOverTls, IsReachedOnlyWithItsAuthority)
{
    test::GatewayRig rig;
    QString why;
    ASSERT_TRUE(rig.startPiWebApi(fixture(), why)) << why.toStdString();
    rig.listenOverTls();
    ASSERT_TRUE(rig.startGateway(why)) << why.toStdString();
    gCfg.PiSdk = 1;
    gTask.BalancingPeriod = 60;
    for (const QString& authority : {rig.authorityFile(), QString()}) {
        ASSERT_TRUE(WriteIniValues(ProgramConfigPath(), QStringLiteral("GATEWAY"),
                                   {{QStringLiteral("HOST"), QStringLiteral("127.0.0.1")},
                                    {QStringLiteral("PORT"), QString::number(rig.port())},
                                    {QStringLiteral("TOKEN"), kToken},
                                    {QStringLiteral("TLS"), QStringLiteral("1")},
                                    {QStringLiteral("CAFILE"), authority}}));
        CloseSourceConnections();
        addSource(QStringLiteral("HIS"), kPi, QString()).SRV = kServer;
        QString value;
        const bool found = ReadSourceValue(
            1, QStringLiteral("FI101"), at(6, 0), gTask.BalancingPeriod, false, QStringLiteral("AVG"), value);
        EXPECT_EQ(found, !authority.isEmpty());
        EXPECT_EQ(value, authority.isEmpty() ? QString() : QStringLiteral("20"));
    }
    CloseSourceConnections();
}

// An OPC UA server whose certificate the gateway's store does not trust is
// refused; its certificate lands in the store's rejected folder and the log
// says in one line which file to move to trust it. Once moved, the server is
// read. The settings name no store: it lies below the gateway's state folder.
using GatewayOpcCertificates = test::Register;

TEST_F(GatewayOpcCertificates, AnUntrustedServerIsReadOnlyOnceItsCertificateIsTrusted)
{
    test::GatewayRig rig;
    QString why;
    ASSERT_TRUE(rig.startOpcUa(fixture(), kServer, why)) << why.toStdString();
    rig.addOpcSecurity(QStringLiteral("PLANT-ENCRYPT"), QStringLiteral("SignAndEncrypt"),
                       QStringLiteral("Basic256Sha256"));
    rig.keepGatewayLog();
    ASSERT_TRUE(rig.startGateway(why)) << why.toStdString();
    gFolders.Logbook = test::freshFolder(QStringLiteral("gateway_certificates_log"));
    gCfg.Debug = 1;
    gTask.BalancingPeriod = 60;
    ASSERT_TRUE(WriteIniValues(ProgramConfigPath(), QStringLiteral("GATEWAY"),
                               {{QStringLiteral("HOST"), QStringLiteral("127.0.0.1")},
                                {QStringLiteral("PORT"), QString::number(rig.port())},
                                {QStringLiteral("TOKEN"), kToken},
                                {QStringLiteral("TIMEOUT"), QStringLiteral("20000")}}));
    const auto useEncrypted = [] {
        CloseSourceConnections();
        addSource(QStringLiteral("HIS"), kOpcHda, QString()).SRV = QStringLiteral("PLANT-ENCRYPT");
    };
    const auto readEncrypted = [&useEncrypted] {
        useEncrypted();
        QString value;
        return ReadSourceValue(
                   1, QStringLiteral("FI101"), at(6, 0), gTask.BalancingPeriod, false, QStringLiteral("AVG"), value)
            ? value
            : QStringLiteral("<not found>");
    };
    EXPECT_EQ(readEncrypted(), QStringLiteral("<not found>"));
    const QStringList lines = rig.gatewayLog().split(u'\n').filter(QStringLiteral("is not trusted"));
    ASSERT_EQ(lines.size(), 1) << rig.gatewayLog().toStdString();
    static const QRegularExpression advice(QStringLiteral("OPC UA server PLANT-ENCRYPT: its certificate "
                                                          "\\(thumbprint ([0-9a-f]{40})\\) is not trusted; to "
                                                          "trust it, move (\\S+) to (\\S+)/$"));
    const QRegularExpressionMatch m = advice.match(lines.first());
    ASSERT_TRUE(m.hasMatch()) << lines.first().toStdString();
    const QString rejected = m.captured(2);
    EXPECT_TRUE(rejected.startsWith(rig.gatewayPki() + QStringLiteral("/rejected/"))) << rejected.toStdString();
    EXPECT_TRUE(rejected.contains(m.captured(1)));
    EXPECT_EQ(m.captured(3), rig.gatewayPki() + QStringLiteral("/trusted/certs"));
    // The program's message of a failed connection (a source check) says why.
    useEncrypted();
    QString message;
    EXPECT_FALSE(ConnectOpcSource(1, message));
    EXPECT_TRUE(message.contains(QStringLiteral("offers a certificate that is not trusted (thumbprint ") +
                                 m.captured(1)))
        << message.toStdString();
    // The gateway's own certificate, for the server's administrator.
    EXPECT_TRUE(QFile::exists(rig.gatewayPki() + QStringLiteral("/own/certs/client_certificate.pem")));

    ASSERT_TRUE(QFile::rename(rejected, m.captured(3) + u'/' + QFileInfo(rejected).fileName()));
    EXPECT_EQ(readEncrypted(), QStringLiteral("20"));
    CloseSourceConnections();
    gCfg.Debug = 0;
}

// The gateway refuses settings that would serve beyond this machine without
// TLS or without a token, and says why.
TEST(GatewaySettings, ServingBeyondThisMachineNeedsTlsAndAToken)
{
    const struct {
        const char* settings;
        const char* why;
    } cases[] = {
        {R"({"listen": {"host": "0.0.0.0", "port": 0}})", "needs listen.certificate and listen.key (TLS)"},
        {R"({"listen": {"host": "0.0.0.0", "port": 0, "certificate": "c.pem", "key": "k.pem"}})", "needs a tokenSha256"},
        {R"({"listen": {"port": 0}, "tokenSha256": "abc"})", "tokenSha256 must be 64 hexadecimal digits"},
        {R"({"listen": )", "is not valid JSON"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString path = dir.filePath(QStringLiteral("gateway.json"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.settings);
        file.close();
        QProcess gateway;
        gateway.start(test::sourceDir() + QStringLiteral("gateway/voran-gateway"), {QStringLiteral("--settings"), path});
        ASSERT_TRUE(gateway.waitForFinished(30000)) << c.settings;
        EXPECT_EQ(gateway.exitCode(), 2) << c.settings;
        EXPECT_TRUE(gateway.readAllStandardError().contains(c.why)) << c.settings;
    }
}

}  // namespace
}  // namespace voran
