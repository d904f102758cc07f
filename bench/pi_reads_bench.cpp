// PI reads through the historian gateway, against the stand-in historian of
// the tests on loopback: 1,000 averages of one tag, through the PI API
// library of ours and through the PI SDK operations. Counters: the requests
// the gateway received per read, and the reads per second.

#include "bench_outcome.h"
#include "core/config/app_state.h"
#include "core/config/ini_file.h"
#include "core/config/program_config.h"
#include "core/platform/paths.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "exchange/source_connections.h"
#include "exchange/source_reading.h"
#include "sources/historian_standin.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace voran;

constexpr int kReads = 1000;

voran::test::StandInHistorian* standIn()
{
    // The stand-in's process and the sockets want an application object.
    static int argc = 1;
    static char name[] = "bench_pi_reads_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static std::unique_ptr<voran::test::StandInHistorian> s;
    if (!s) {
        s = std::make_unique<voran::test::StandInHistorian>();
        QJsonArray events;
        for (int m = 0; m < 24 * 60; m += 5)
            events.append(QJsonArray {QStringLiteral("01.03.2024 %1:%2:00")
                                          .arg(m / 60, 2, 10, QLatin1Char('0'))
                                          .arg(m % 60, 2, 10, QLatin1Char('0')),
                                      100 + m % 60});
        const QJsonObject fixture {
            {QStringLiteral("token"), QStringLiteral("bench")},
            {QStringLiteral("servers"),
             QJsonArray {QJsonObject {
                 {QStringLiteral("name"), QStringLiteral("PISRV1")},
                 {QStringLiteral("points"),
                  QJsonArray {QJsonObject {{QStringLiteral("tag"), QStringLiteral("FI101")},
                                           {QStringLiteral("events"), events}}}}}}}};
        QString why;
        if (!s->start(fixture, why))
            s.reset();
    }
    return s.get();
}

bool prepare(int piSdk)
{
    static QTemporaryDir conf;
    gFolders.Conf = conf.path() + QLatin1Char('/');
    if (standIn() == nullptr)
        return false;
    WriteIniValues(ProgramConfigPath(), QStringLiteral("GATEWAY"),
                   {{QStringLiteral("PORT"), QString::number(standIn()->port())},
                    {QStringLiteral("TOKEN"), QStringLiteral("bench")},
                    {QStringLiteral("PIAPI"), QStringLiteral(VORAN_PIAPI_LIBRARY)}});
    gCfg.PiSdk = piSdk;
    gTask.BalancingPeriod = 60;
    CloseSourceConnections();
    gSources.Count = 1;
    ResizeSourceTableArrays();
    gSources[1].ID = QStringLiteral("PI1");
    gSources[1].SRC = source_kind::kPi;
    gSources[1].SRV = QStringLiteral("PISRV1");
    return standIn()->clear();
}

void readPi(benchmark::State& state, int piSdk)
{
    if (!prepare(piSdk)) {
        state.SkipWithError("the stand-in historian did not start");
        return;
    }
    long long found = 0;
    long long reads = 0;
    for (auto _ : state) {
        for (int k = 0; k < kReads; ++k) {
            QString value;
            const double t = DateSerial(2024, 3, 1) + TimeSerial(1 + k % 22, 0, 0);
            if (ReadSourceValue(
                    1, QStringLiteral("FI101"), t, gTask.BalancingPeriod, false, QStringLiteral("AVG"), value))
                ++found;
            ++reads;
        }
        if (!bench::RunDid(state, found == reads, "an average was not read"))
            break;
    }
    const double requests = double(standIn()->requests().size());
    state.counters["requests_per_read"] = requests / double(reads);
    state.counters["found"] = double(found) / double(reads);
    state.counters["reads"] = benchmark::Counter(double(reads), benchmark::Counter::kIsRate);
    bench::CountDone(state);
    CloseSourceConnections();
}

void BM_PiApiReads(benchmark::State& state)
{
    readPi(state, 0);
}
void BM_PiSdkReads(benchmark::State& state)
{
    readPi(state, 1);
}
BENCHMARK(BM_PiApiReads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PiSdkReads)->Unit(benchmark::kMillisecond);

}  // namespace
