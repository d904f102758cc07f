// The export of a solved task of 1,000 variables (500 streams and 500
// temperatures, about 3,000 values) to a MySQL target on a MariaDB server of
// the benchmark's own on loopback, and to a text target. The counters give
// the values written per second and, for MariaDB, the statements and
// connections per export.
#include "core/config/app_state.h"
#include "core/config/task_config.h"
#include "core/db/db_access.h"
#include "core/messages/run_log.h"
#include "exchange/result_export.h"
#include "history_generator.h"
#include "sources/local_mariadb_server.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace voran;

// The folder is made on the first call and lives until the program exits. Both benchmarks share
// it, so paths left in gFolders and gRunFiles stay usable from one to the next.
QTemporaryDir& Scratch()
{
    static QTemporaryDir dir;
    return dir;
}

constexpr int kStreams = 500;

// The task and one target TRG of the kind, held in memory.
SourceTableEntry& PrepareTask(int kind)
{
    gFolders.Conf = Scratch().path() + QStringLiteral("/CONF/");
    QDir().mkpath(gFolders.Conf);
    gRunFiles.RunLog = Scratch().path() + QStringLiteral("/RUN.LOG");
    // Both benchmarks come through here in one process, so the tables are reset before TRG is
    // appended.
    ResetSourceTables();
    bench::BuildHistoryTask(kStreams, 1);
    bench::SetHistoryPeriod(6);
    gTask.Target = QStringLiteral("TRG");
    gTaskData.ExportPrefix.clear();
    // Raise the count, size the arrays to it, then fill the entry at index Count. The reference is
    // taken after the resize, which may move the entries; nothing below resizes gSources again, so
    // it can be returned.
    ++gSources.Count;
    ResizeSourceTableArrays();
    SourceTableEntry& s = gSources[gSources.Count];
    s.ID = QStringLiteral("TRG");
    s.SRC = kind;
    s.STAMP = 2;
    s.VTAB = QStringLiteral("EXPORTED");
    s.TCOL = QStringLiteral("TAG");
    s.DCOL = QStringLiteral("DAT");
    s.VCOL = QStringLiteral("VAL");
    s.VTP = QStringLiteral("N");
    ++gTargets.Count;
    ResizeTargetTableArrays();
    ExportTargetRow& row = gTargets[gTargets.Count];
    SetDefaultTargetSymbols(row);
    // The row, the source entry and gTask.Target must carry the same ID, TRG, for the export to
    // find its target.
    row.ID = s.ID;
    row.Kind = kind;
    row.VTAB = s.VTAB;
    return s;
}

// Reads a counter of the whole server, not of this connection, so callers use the difference of
// two readings. The value is in the second column; a failed query or an unknown name gives -1.
long long ServerStatus(const Db& admin, const char* name)
{
    const Recordset rs = OpenRecordset(admin, SqlStatement(QStringLiteral("SHOW GLOBAL STATUS LIKE '%1'")
                                                               .arg(QString::fromLatin1(name))));
    return rs.valid && !rs.rows.isEmpty() ? rs.rows[0].value(1).toLongLong() : -1;
}

void BM_Export1000VariablesToMariaDb(benchmark::State& state)
{
    test::ServerAbsence absence;
    test::LocalMariaDbServer* server = test::LocalMariaDbServer::processServer(absence);
    if (!server) {
        state.SkipWithError(absence.why.c_str());
        // After SkipWithError this loop makes no pass; it is here so that the benchmark still
        // enters its loop before returning.
        for (auto _ : state) {
        }
        return;
    }
    Db admin = server->connect();
    // Replacing the table drops rows of an earlier run, so the first export finds it empty.
    RunStatement(admin, SqlStatement(QStringLiteral(
                            "CREATE OR REPLACE TABLE EXPORTED (TAG VARCHAR(40), DAT DATETIME, VAL DOUBLE, "
                            "INDEX BY_TAG (TAG, DAT))")));
    SourceTableEntry& s = PrepareTask(source_kind::kMySql);
    s.CNN = test::LocalMariaDbServer::database();
    s.SRV = QStringLiteral("127.0.0.1:%1").arg(server->port());
    s.USR = test::LocalMariaDbServer::user();
    s.PSW = test::LocalMariaDbServer::password();
    // Read after the table is made, which keeps the setup statements and the admin connection out
    // of the differences.
    const long long questions = ServerStatus(admin, "Questions");
    const long long connections = ServerStatus(admin, "Connections");
    int n = 0;
    for (auto _ : state) {
        // Each period is exported twice: inserted, then updated.
        bench::SetHistoryPeriod(6 + n++ / 2);
        if (!RunExport(nullptr))
            state.SkipWithError("the export did not run");
    }
    const double runs = double(state.iterations());
    state.counters["statements_per_export"] = double(ServerStatus(admin, "Questions") - questions) / runs;
    state.counters["connections_per_export"] = double(ServerStatus(admin, "Connections") - connections) / runs;
    admin.close();
}
// Four iterations give the periods 6, 6, 7, 7, so two exports insert and two update. An odd number
// would weight the mean towards inserting.
BENCHMARK(BM_Export1000VariablesToMariaDb)->Unit(benchmark::kSecond)->Iterations(4);

void BM_Export1000VariablesToText(benchmark::State& state)
{
    SourceTableEntry& s = PrepareTask(source_kind::kText);
    // CNN holds a folder for a text target, where the MariaDB target has its database name. The
    // closing slash is needed for the file name appended below.
    s.CNN = Scratch().path() + QStringLiteral("/TEXT/");
    QDir().mkpath(s.CNN);
    // The period stays at the 6 set by PrepareTask, so every iteration exports the same values.
    for (auto _ : state) {
        if (!RunExport(nullptr))
            state.SkipWithError("the export did not run");
    }
    // The file takes its name from VTAB. Its size is read without opening it and is 0 if the file
    // does not exist.
    QFile file(s.CNN + QStringLiteral("EXPORTED.CSV"));
    state.counters["file_bytes"] = double(file.size());
}
BENCHMARK(BM_Export1000VariablesToText)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
