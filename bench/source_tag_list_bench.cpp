// Listing the tags of a MySQL source on a MariaDB server of the benchmark's
// own on loopback: 2,000 distinct tags in a values table of 2,000 tags x 720
// hourly rows with an index on the tag. The first benchmark lists afresh on
// every iteration; the second takes the list from the cache once it was
// loaded, and counts the statements the server received.
#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "exchange/source_connections.h"
#include "exchange/source_tag_lists.h"
#include "sources/local_mariadb_server.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

using namespace voran;

// The sequence tables count from 0 to an inclusive end, so 1999 gives 2000 tags and 719 gives 720
// hours, together 1,440,000 rows. The benchmark names repeat these figures as text and do not
// follow a change made here.
constexpr int kTags = 2000;
constexpr int kHours = 720;

// The folder is made at the first call and lives until the process ends, so both benchmarks share
// it.
QTemporaryDir& Scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// Each result row holds the variable's name and then its value, hence column 1. A failed query or
// an unknown name gives -1.
long long ServerStatus(const Db& admin, const char* name)
{
    const Recordset rs = OpenRecordset(admin, SqlStatement(QStringLiteral("SHOW GLOBAL STATUS LIKE '%1'")
                                                               .arg(QString::fromLatin1(name))));
    return rs.valid && !rs.rows.isEmpty() ? rs.rows[0].value(1).toLongLong() : -1;
}

// The values table, filled once per process (1.44 million rows).
bool FillValues(const Db& admin)
{
    // The flag is set only after all four statements have succeeded. A failed fill is therefore
    // tried again by the next benchmark, and CREATE OR REPLACE makes that attempt begin with empty
    // tables.
    static bool filled = false;
    if (filled)
        return true;
    const QStringList statements = {
        QStringLiteral("CREATE OR REPLACE TABLE BENCHVAL (TAG VARCHAR(20), DAT DATETIME, VAL DOUBLE, INDEX BY_TAG (TAG))"),
        QStringLiteral("CREATE OR REPLACE TABLE SEQ_H (H INT)"),
        QStringLiteral("INSERT INTO SEQ_H SELECT seq FROM seq_0_to_%1").arg(kHours - 1),
        QStringLiteral("INSERT INTO BENCHVAL SELECT CONCAT('TAG', LPAD(t.seq, 5, '0')), "
                       "TIMESTAMPADD(HOUR, h.H, '2024-03-01 00:00:00'), h.H FROM seq_0_to_%1 t, SEQ_H h")
            .arg(kTags - 1),
    };
    for (const QString& s : statements)
        if (RunStatement(admin, SqlStatement(s)).error.failed())
            return false;
    filled = true;
    return true;
}

// Registers the benchmark's table as the one source added after a reset and returns its index.
// Resetting the tag cache as well keeps a list loaded by an earlier benchmark out of this one.
int PrepareSource(const test::LocalMariaDbServer& server)
{
    gFolders.Conf = Scratch().path() + QStringLiteral("/CONF/");
    QDir().mkpath(gFolders.Conf);
    ResetSourceTables();
    ResetTagCache();
    ++gSources.Count;
    ResizeSourceTableArrays();
    // The reference is taken after the resize, since a resize may move the entries.
    SourceTableEntry& s = gSources[gSources.Count];
    s.ID = QStringLiteral("PLANT");
    s.SRC = source_kind::kMySql;
    s.CNN = test::LocalMariaDbServer::database();
    s.SRV = QStringLiteral("127.0.0.1:%1").arg(server.port());
    s.USR = test::LocalMariaDbServer::user();
    s.PSW = test::LocalMariaDbServer::password();
    s.VTAB = QStringLiteral("BENCHVAL");
    s.TCOL = QStringLiteral("TAG");
    s.DCOL = QStringLiteral("DAT");
    s.VCOL = QStringLiteral("VAL");
    return gSources.Count;
}

// On null the state already carries the reason, so callers add no message of their own.
test::LocalMariaDbServer* Server(benchmark::State& state)
{
    test::ServerAbsence absence;
    test::LocalMariaDbServer* server = test::LocalMariaDbServer::processServer(absence);
    if (!server)
        state.SkipWithError(absence.why.c_str());
    return server;
}

void BM_List2000TagsFrom1440000Rows(benchmark::State& state)
{
    test::LocalMariaDbServer* server = Server(state);
    Db admin = server ? server->connect() : Db();
    if (!server || !FillValues(admin)) {
        if (server)
            state.SkipWithError("the values table cannot be filled");
        // The state is already marked as failed, so this loop runs zero times.
        for (auto _ : state) {
        }
        return;
    }
    const int i = PrepareSource(*server);
    qsizetype listed = 0;
    for (auto _ : state) {
        // Both entries are marked as not loaded inside the loop, which makes every iteration list
        // afresh. The size check is needed because the cache may not reach index i yet.
        gTagCache[0].Loaded = 0;
        if (gTagCache.size() > i)
            gTagCache[i].Loaded = 0;
        LoadSourceTagCache(i);
        listed = SourceTagCacheList(i).size();
    }
    state.counters["tags"] = double(listed);
    if (listed != kTags)
        state.SkipWithError("the list does not hold every tag");
    CloseSourceConnections();
    admin.close();
}
BENCHMARK(BM_List2000TagsFrom1440000Rows)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CachedListOf2000Tags(benchmark::State& state)
{
    test::LocalMariaDbServer* server = Server(state);
    Db admin = server ? server->connect() : Db();
    if (!server || !FillValues(admin)) {
        if (server)
            state.SkipWithError("the values table cannot be filled");
        for (auto _ : state) {
        }
        return;
    }
    const int i = PrepareSource(*server);
    const QString id = gSources[i].ID;
    // This first call loads the list before the counter is read and the timing starts, so neither
    // includes the load.
    CachedSourceTags(id);
    // The counter covers the whole server. If it reads 100 here and the listings send nothing, the
    // closing query reads 101, and 101 - 100 - 1 gives 0 statements.
    const long long questions = ServerStatus(admin, "Questions");
    qsizetype listed = 0;
    for (auto _ : state)
        listed = CachedSourceTags(id).size();
    // The admin's own status query is the one statement counted.
    state.counters["statements_per_listing"] =
        double(ServerStatus(admin, "Questions") - questions - 1) / double(state.iterations());
    state.counters["tags"] = double(listed);
    CloseSourceConnections();
    admin.close();
}
BENCHMARK(BM_CachedListOf2000Tags)->Unit(benchmark::kMicrosecond);

}  // namespace
