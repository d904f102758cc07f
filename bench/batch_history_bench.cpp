// Batch mode AC over long ranges of periods of the examples, with the results
// stored in the history and, side by side, the same run without history and
// export (/nH /nE): the cost of storing a period. MASSBAL over four years of
// daily periods, STEAM over a quarter and a year of hourly periods, and
// MASSBAL storing into a shared history on a PostgreSQL server of the
// benchmark's own on loopback, with the server's syncs off (as the tests run
// it) and on (as a real server runs). Values are the tasks' own (/nI).
// Beside them the floor of a stored period on this disk: a period's WAL
// frames written and synced, with nothing else done.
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
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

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

enum class Store { None, OwnFile, Shared, SharedSynced };

bool SharedStore(Store store)
{
    return store == Store::Shared || store == Store::SharedSynced;
}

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

// The server's syncs of its commits on or off (fsync, read again on a
// reload); true once a new connection sees the setting.
bool SetServerSync(test::LocalPgServer& server, bool on)
{
    Db admin = Db::openServer(server.login());
    const ExecResult set = RunStatement(
        admin, QStringLiteral("ALTER SYSTEM SET fsync = ") + (on ? QStringLiteral("on") : QStringLiteral("off")));
    const Recordset reload = OpenRecordset(admin, SqlStatement(QStringLiteral("SELECT pg_reload_conf()")));
    admin.close();
    if (set.error.failed() || !reload.valid) {
        fprintf(stderr, "%s %s\n", qPrintable(set.error.description), qPrintable(reload.error.description));
        return false;
    }
    const QString wanted = on ? QStringLiteral("on") : QStringLiteral("off");
    for (int attempt = 0; attempt < 100; ++attempt) {
        Db probe = Db::openServer(server.login());
        const Recordset rs = OpenRecordset(probe, SqlStatement(QStringLiteral("SHOW fsync")));
        probe.close();
        if (rs.valid && !rs.rows.isEmpty() && rs.rows.first().value(0).toString() == wanted)
            return true;
        usleep(10000);
    }
    return false;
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
    if (!SharedStore(store))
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
    if (SharedStore(store)) {
        std::string why;
        test::LocalPgServer* server = SharedHistory(why);
        if (server && !SetServerSync(*server, store == Store::SharedSynced))
            why = "the server's fsync setting cannot be changed";
        if (!server || !why.empty()) {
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
    if (store == Store::SharedSynced) {
        std::string why;
        SetServerSync(*SharedHistory(why), false);
    }
}

// What a period's commit writes into the WAL of the task's file (13 frames
// of a 24-byte header and a 4096-byte page, one pwrite each, over frames
// written before) and one fdatasync, as SQLite's commit with
// synchronous=FULL does it; `state.range(0)` is 1 for the sync, 0 without.
// The floor under the cost of storing a period durably on this disk.
void SyncOfAPeriodsFrames(benchmark::State& state)
{
    constexpr int kFrames = 13;
    constexpr int kFrameHeader = 24;
    constexpr int kPage = 4096;
    constexpr int kFramesInFile = 1000;
    const QByteArray path = (Root() + QStringLiteral("frames.wal")).toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        state.SkipWithError("the file cannot be made");
        for (auto _ : state) {
        }
        return;
    }
    std::vector<char> page(kPage, 'v');
    const char header[kFrameHeader] = {};
    const off_t frameSize = kFrameHeader + kPage;
    // The file at its size: the commits write over frames, as a WAL does
    // once it has been checkpointed.
    for (int i = 0; i < kFramesInFile; ++i) {
        (void)!::pwrite(fd, header, kFrameHeader, i * frameSize);
        (void)!::pwrite(fd, page.data(), kPage, i * frameSize + kFrameHeader);
    }
    ::fdatasync(fd);
    const bool sync = state.range(0) != 0;
    int next = 0;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i, next = (next + 1) % kFramesInFile) {
            (void)!::pwrite(fd, header, kFrameHeader, next * frameSize);
            (void)!::pwrite(fd, page.data(), kPage, next * frameSize + kFrameHeader);
        }
        if (sync)
            ::fdatasync(fd);
    }
    ::close(fd);
    ::unlink(path.constData());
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
BENCHMARK_CAPTURE(RunRange, MassbalOneYearDaily_SharedPostgreSqlHistorySynced, kMassbalOneYear, Store::SharedSynced)
    ->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(SyncOfAPeriodsFrames)->ArgName("synced")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
