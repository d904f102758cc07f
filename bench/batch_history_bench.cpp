// Batch mode AC over long ranges of periods of the examples, with the results
// stored in the history and, side by side, the same run without history and
// export (/nH /nE): the cost of storing a period. MASSBAL over four years of
// daily periods, STEAM over a quarter and a year of hourly periods, and
// MASSBAL storing into a shared history on a PostgreSQL server of the
// benchmark's own on loopback. Values are the tasks' own (/nI).
#include "core/config/app_state.h"
#include "core/config/batch_request.h"
#include "core/config/task_config.h"
#include "core/db/db_access.h"
#include "core/platform/cipher.h"
#include "history/local_pg_server.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "startup/batch_periods.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>

namespace {

using namespace voran;

QTemporaryDir& Scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QString Root()
{
    return Scratch().path() + QStringLiteral("/");
}

enum class Store { None, OwnFile, Shared };

struct Range {
    const char* task;
    const char* first;  // start of the first period
    const char* last;   // start of the last period
};

constexpr Range kMassbalFourYears {"MASSBAL", "01.01.2020", "31.12.2023"};
constexpr Range kMassbalOneYear {"MASSBAL", "01.01.2023", "31.12.2023"};
constexpr Range kSteamQuarter {"STEAM", "01.01.2024 00:00", "31.03.2024 00:00"};
constexpr Range kSteamYear {"STEAM", "01.01.2023 00:00", "31.12.2023 23:00"};

// The server registered as the shared history PGHIST of the root; nullptr
// (with the reason) when no server can be started here.
test::LocalPgServer* SharedHistory(std::string& why)
{
    static test::ServerAbsence absence;
    static test::LocalPgServer* server = [] {
        test::LocalPgServer* started = test::LocalPgServer::processServer(absence);
        if (!started)
            return started;
        Db admin = Db::openServer(started->login());
        RunStatement(admin, QStringLiteral("DROP DATABASE IF EXISTS batch_history"));
        RunStatement(admin, QStringLiteral("CREATE DATABASE batch_history"));
        admin.close();
        gFolders.Conf = Root() + QStringLiteral("CONF/");
        QDir().mkpath(gFolders.Conf);
        InitCipherKey(QString::fromLatin1(kDefaultCipherKey));
        ResetSourceTables();
        ++gSources.Count;
        ResizeSourceTableArrays();
        SourceTableEntry& e = gSources[gSources.Count];
        e.ID = QStringLiteral("PGHIST");
        e.CNN = QStringLiteral("batch_history");
        e.SRV = QStringLiteral("127.0.0.1:%1").arg(started->port());
        e.USR = test::LocalPgServer::user();
        e.SRC = kHistoryServerKind;
        SaveSourceRecord(gSources.Count, QString());
        ResetSourceTables();
        return started;
    }();
    why = absence.why;
    return server;
}

// The example in the root's TASK folder, its history removed (the task's
// own file) or emptied (the shared one).
bool WriteTask(const Range& range, Store store)
{
    const QString folder = Root() + QStringLiteral("TASK/");
    const QString name = QString::fromLatin1(range.task);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    if (!QFile::copy(QStringLiteral(VORAN_SOURCE_DIR "/examples/") + name + QStringLiteral(".BDT"),
                     folder + name + QStringLiteral(".BDT")))
        return false;
    if (store != Store::Shared)
        return true;
    std::string why;
    test::LocalPgServer* server = SharedHistory(why);
    ServerLogin login = server->login();
    login.database = QStringLiteral("batch_history");
    Db history = Db::openServer(login);
    for (const char* table : {"VORANHIST2", "VORANHIST", "VORANHIST1"})
        RunStatement(history, QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
    history.close();
    gTaskData = TaskDataSettings {};
    gTaskData.HistoryDtb = QStringLiteral("PGHIST");
    const bool written = WriteTaskHistorySection(TaskConfigPath(folder, name));
    gTaskData = TaskDataSettings {};
    return written;
}

void RunRange(benchmark::State& state, const Range& range, Store store)
{
    if (store == Store::Shared) {
        std::string why;
        if (!SharedHistory(why)) {
            state.SkipWithError(why.c_str());
            for (auto _ : state) {
            }
            return;
        }
    }
    qputenv("VORAN_HOME", Root().toUtf8());
    BatchCalculationServices& services = batchCalculationServices();
    services = DefaultBatchCalculationServices();
    double total = 0;
    BatchRunResult result;
    for (auto _ : state) {
        state.PauseTiming();
        const bool written = WriteTask(range, store);
        gBatch = gBatchEmpty;
        gBatch.Mode = QStringLiteral("AC");
        gBatchNoImport = true;
        gBatchNoHistory = gBatchNoExport = store == Store::None;
        state.ResumeTiming();
        if (!written) {
            state.SkipWithError("the task cannot be written");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        result = RunBatchPeriods(0, Root() + QStringLiteral("TASK/") + QString::fromLatin1(range.task) +
                                        QStringLiteral(".BDT"),
                                 QString::fromLatin1(range.first), QString::fromLatin1(range.last), 0);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (result.calculated == 0 || result.calculated != result.periods || result.undelivered != 0)
        state.SkipWithError("not every period was calculated and delivered");
    state.counters["periods"] = result.calculated;
    state.counters["ms_per_period"] =
        result.calculated > 0 ? 1000 * total / (double(state.iterations()) * result.calculated) : 0;
    gBatchNoImport = gBatchNoHistory = gBatchNoExport = false;
}

// Names as the benchmarks are listed: the range, then what the run stores.
BENCHMARK_CAPTURE(RunRange, MassbalFourYearsDaily_WithHistory, kMassbalFourYears, Store::OwnFile)
    ->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(RunRange, MassbalFourYearsDaily_NoHistoryNoExport, kMassbalFourYears, Store::None)
    ->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(RunRange, SteamQuarterHourly_WithHistory, kSteamQuarter, Store::OwnFile)
    ->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(RunRange, SteamQuarterHourly_NoHistoryNoExport, kSteamQuarter, Store::None)
    ->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(RunRange, SteamYearHourly_WithHistory, kSteamYear, Store::OwnFile)
    ->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(RunRange, MassbalOneYearDaily_WithHistory, kMassbalOneYear, Store::OwnFile)
    ->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(RunRange, MassbalOneYearDaily_SharedPostgreSqlHistory, kMassbalOneYear, Store::Shared)
    ->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
