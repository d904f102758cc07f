// Batch mode AC of the built program over hourly periods of the mass-balance
// example with its measurement definitions on a PI source and on an OPC
// source, each reached through the historian gateway (gateway/): the PI
// source over the PI Web API (a stand-in on loopback with a test authority),
// the OPC source over OPC UA Historical Access (an OPC UA server on
// loopback). Both historians hold the same readings; the run imports them,
// stores the periods in the history and exports the results back into the
// historian, where a second read through the gateway finds them.
#include "app/batch_process.h"
#include "core/config/app_state.h"
#include "core/config/ini_file.h"
#include "core/config/program_config.h"
#include "core/folders/folder_tree.h"
#include "core/platform/cipher.h"
#include "gateway/gateway_client.h"
#include "gateway/gateway_rig.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "sources/target_row.h"
#include "support/test_env.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace voran;

namespace {

using test::Finished;

const QString kToken = QStringLiteral("gateway-run-token");
const QString kServer = QStringLiteral("PLANT");

// The four flows of the example, one reading at every full hour from 05:00
// to 11:00 (FEED 100 + hour, the lines 60 % of it, the product 0.5 less).
QJsonObject fixture(const QStringList& exportTags)
{
    QJsonArray points;
    const double share[] = {1.0, 0.6, 0.6, 1.0};
    const double offset[] = {0.0, 0.0, 0.5, -0.5};
    for (int k = 0; k < 4; ++k) {
        QJsonArray events;
        for (int hour = 5; hour <= 11; ++hour)
            events.append(QJsonArray {QStringLiteral("01.03.2024 %1:00:00").arg(hour, 2, 10, QLatin1Char('0')),
                                      (100 + hour) * share[k] + offset[k], 0});
        points.append(QJsonObject {{QStringLiteral("tag"), QStringLiteral("FI10%1").arg(k + 1)},
                                   {QStringLiteral("unit"), QStringLiteral("t/h")},
                                   {QStringLiteral("events"), events}});
    }
    for (const QString& tag : exportTags)
        points.append(QJsonObject {{QStringLiteral("tag"), tag}, {QStringLiteral("events"), QJsonArray()}});
    return {{QStringLiteral("token"), kToken},
            {QStringLiteral("servers"), QJsonArray {QJsonObject {{QStringLiteral("name"), kServer},
                                                                 {QStringLiteral("points"), points}}}}};
}

// The tags the export writes: the measured, reconciled and error value of
// the export tag the task gives each measured flow, the reconciled value and
// error of the two unmeasured lines under the default target symbols, QMIN.
QStringList exportTags()
{
    QStringList tags {QStringLiteral("QMIN")};
    for (int k = 1; k <= 4; ++k)
        for (const char* value : {"M", "C", "E"})
            tags << QStringLiteral("FX10%1.%2").arg(k).arg(QLatin1String(value));
    for (const char* line : {"TOB", "FROMB"})
        for (const char* value : {"C", "E"})
            tags << QStringLiteral("F:%1.%2").arg(QLatin1String(line), QLatin1String(value));
    return tags;
}

struct Historian {
    const char* name;
    int kind;
};

void PrintTo(const Historian& h, std::ostream* os)
{
    *os << h.name;
}

class BatchGatewayRun : public ::testing::TestWithParam<Historian> {
protected:
    void SetUp() override
    {
        home_ = test::freshFolder(QStringLiteral("batch-gateway-run-") + QLatin1String(GetParam().name));
        QString why;
        const QJsonObject f = fixture(exportTags());
        const bool started = GetParam().kind == source_kind::kPi ? rig_.startPiWebApi(f, why)
                                                                 : rig_.startOpcUa(f, kServer, why);
        ASSERT_TRUE(started) << why.toStdString();
        ASSERT_TRUE(rig_.startGateway(why)) << why.toStdString();
        writeTask();
        registerSourceAndTarget();
    }
    void TearDown() override
    {
        ResetSourceTables();
        gFolders = FolderSet {};
    }

    // The example, hourly, reading its four flows from the source HIS and
    // exporting to its target OUT on the same historian.
    void writeTask()
    {
        QDir().mkpath(home_ + "TASK");
        QString task = QString::fromUtf8(test::readFile(test::sourceDir() + "examples/MASSBAL.BDT"));
        for (int tag = 101; tag <= 104; ++tag) {
            const QString old = QStringLiteral("\"FI%1.PV\"").arg(tag);
            ASSERT_TRUE(task.contains(old + QStringLiteral(",\"\"")));
            task.replace(old + QStringLiteral(",\"\""), QStringLiteral("\"HIS:FI%1[T/H]\",\"FX%1\"").arg(tag));
        }
        const QString period = "[INTERVALS]\r\n\"6\"\r\n1440";
        ASSERT_TRUE(task.contains(period));
        task.replace(period, "[INTERVALS]\r\n\"6\"\r\n60");
        ASSERT_TRUE(task.contains("[TARGET]\r\n\"\""));
        task.replace("[TARGET]\r\n\"\"", "[TARGET]\r\n\"OUT\"");
        QFile out(home_ + "TASK/MASSBAL.BDT");
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(task.toUtf8());
    }

    void registerSourceAndTarget()
    {
        gFolders.Conf = FolderBelow(home_, folder_names::kConf);
        QDir().mkpath(gFolders.Conf);
        ASSERT_TRUE(InitCipherKey(QString::fromLatin1(kDefaultCipherKey)));
        ASSERT_TRUE(WriteIniValues(ProgramConfigPath(), QStringLiteral("GATEWAY"),
                                   {{QStringLiteral("HOST"), QStringLiteral("127.0.0.1")},
                                    {QStringLiteral("PORT"), QString::number(rig_.port())},
                                    {QStringLiteral("TOKEN"), kToken},
                                    {QStringLiteral("TIMEOUT"), QStringLiteral("20000")}}));
        ASSERT_TRUE(WriteIniValues(ProgramConfigPath(), QStringLiteral("MERIDO"), {{QStringLiteral("PISDK"), "1"}}));
        ResetSourceTables();
        for (const char* id : {"HIS", "OUT"}) {
            ++gSources.Count;
            ResizeSourceTableArrays();
            SourceTableEntry& e = gSources[gSources.Count];
            e.ID = QLatin1String(id);
            e.SRC = GetParam().kind;
            e.SRV = kServer;
            e.STAMP = QLatin1String(id) == QLatin1String("OUT") ? 2 : 0;
            ASSERT_EQ(SaveSourceRecord(gSources.Count, QString()), 0) << id;
        }
        ++gTargets.Count;
        ResizeTargetTableArrays();
        ExportTargetRow& row = gTargets[gTargets.Count];
        SetDefaultTargetSymbols(row);
        row.ID = QStringLiteral("OUT");
        row.Kind = GetParam().kind;
        const TargetTableStore stored = StoreTargetTable();
        ASSERT_TRUE(stored.stored) << stored.message.toStdString();
        ResetSourceTables();
    }

    Finished run(const QString& from, const QString& to) const
    {
        return test::runProgram(home_, {"/A=AC", "/tN=" + home_ + "TASK/MASSBAL.BDT", "/d1=" + from, "/d2=" + to});
    }

    QStringList lastRunLog() const
    {
        return test::lastRunLog(home_, QStringLiteral("MASSBAL")).split(QStringLiteral("\r\n"));
    }

    QStringList historyPeriods() const { return test::HourlyFeedPeriods(home_); }

    // The time average of a tag over [from, to] read again through the
    // gateway, as the historian's own client would read it.
    double readBack(const QString& tag, const QDateTime& from, const QDateTime& to, bool& found) const
    {
        gateway::Endpoint e;
        e.port = rig_.port();
        e.token = kToken;
        e.timeoutMs = 20000;
        gateway::Client client(e);
        found = false;
        if (GetParam().kind == source_kind::kPi) {
            if (client.call(QStringLiteral("pisdk.logon"), {{QStringLiteral("server"), kServer}}).status() != 0)
                return 0;
            const gateway::Reply r = client.call(QStringLiteral("pisdk.summaries"),
                                                 {{QStringLiteral("tag"), tag},
                                                  {QStringLiteral("start"), from.toSecsSinceEpoch()},
                                                  {QStringLiteral("end"), to.toSecsSinceEpoch()},
                                                  {QStringLiteral("period"), 0},
                                                  {QStringLiteral("type"), 5},
                                                  {QStringLiteral("basis"), 0}});
            const QJsonArray items = r.result.value(QStringLiteral("results")).toObject().value("Average").toArray();
            found = r.status() == 0 && !items.isEmpty();
            return found ? items.first().toObject().value(QStringLiteral("value")).toDouble() : 0;
        }
        if (client.call(QStringLiteral("opc.connect"), {{QStringLiteral("server"), kServer}}).status() != 0)
            return 0;
        const int handle =
            client.call(QStringLiteral("opc.additem"), {{QStringLiteral("item"), tag}, {QStringLiteral("client"), 1}})
                .result.value(QStringLiteral("server"))
                .toInt();
        const gateway::Reply r = client.call(QStringLiteral("opc.readprocessed"),
                                             {{QStringLiteral("start"), from.toSecsSinceEpoch()},
                                              {QStringLiteral("end"), to.toSecsSinceEpoch()},
                                              {QStringLiteral("resample"), 0},
                                              {QStringLiteral("handles"), QJsonArray {handle}},
                                              {QStringLiteral("aggregates"), QJsonArray {4}}});
        const QJsonObject v = r.result.value(QStringLiteral("values")).toArray().first().toArray().first().toObject();
        found = r.status() == 0 && v.value(QStringLiteral("Quality")).toInt() == 192;
        return v.value(QStringLiteral("DataValue")).toDouble();
    }

    test::GatewayRig rig_;
    QString home_;
};

}  // namespace

TEST_P(BatchGatewayRun, ThreePeriodsAreImportedStoredAndExportedThroughTheGateway)
{
    const Finished f = run("01.03.2024 06:00", "01.03.2024 08:00");
    const QString log = lastRunLog().join('\n');
    ASSERT_EQ(f.exitCode, 0) << f.errors.toStdString() << log.toStdString();

    // Each period holds the time average of FEED over its hour, as the
    // stand-in historian gives it for the same readings.
    EXPECT_EQ(historyPeriods(),
              QStringList({"2024-03-01 06:00|106.5", "2024-03-01 07:00|107.5", "2024-03-01 08:00|108.5"}))
        << log.toStdString();
    EXPECT_EQ(log.count(": Import of measured values ..."), 3) << log.toStdString();
    EXPECT_EQ(log.count(": Model calculations ..."), 3);
    EXPECT_TRUE(log.contains(": MASSBAL - End")) << log.toStdString();

    // The reconciled FEED of the first period is read again from the historian.
    bool found = false;
    const QDateTime day(QDate(2024, 3, 1), QTime(0, 0));
    const double feed = readBack(QStringLiteral("FX101.C"), day.addSecs(6 * 3600), day.addSecs(6 * 3600), found);
    EXPECT_TRUE(found) << log.toStdString();
    EXPECT_NEAR(feed, 106.5, 2.0);
}

INSTANTIATE_TEST_SUITE_P(Historians, BatchGatewayRun,
                         ::testing::Values(Historian {"PI", source_kind::kPi}, Historian {"OPC", source_kind::kOpcHda}),
                         [](const ::testing::TestParamInfo<Historian>& info) { return std::string(info.param.name); });
