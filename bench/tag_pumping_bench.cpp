// Pumping of 100 pairs of tags over 720 hourly periods (30 days) into a
// MySQL target on a MariaDB server of the benchmark's own on loopback: from
// a MySQL source on the same server, and from a text source of one file per
// day. The counters give the values copied per second, the connections the
// server saw per run (one for the source, one for the target), the
// statements the server ran and prepared per value and the rows it read per
// value and, for the text source, how often a day's file was parsed (30 per
// run).
#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/messages/run_log.h"
#include "exchange/source_connections.h"
#include "exchange/tag_pumping.h"
#include "exchange/text_source_reading.h"
#include "sources/local_mariadb_server.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using namespace voran;
using test::LocalMariaDbServer;

constexpr int kPairs = 100;
constexpr int kDays = 30;

QTemporaryDir& Scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QString ScratchPath(const QString& name)
{
    return Scratch().path() + QLatin1Char('/') + name;
}

long long ServerStatus(const Db& admin, const char* name)
{
    const Recordset rs = OpenRecordset(admin, SqlStatement(QStringLiteral("SHOW GLOBAL STATUS LIKE '%1'")
                                                               .arg(QString::fromLatin1(name))));
    return rs.valid && !rs.rows.isEmpty() ? rs.rows[0].value(1).toLongLong() : -1;
}

SourceTableEntry& AddEntry(const QString& id, int kind)
{
    ++gSources.Count;
    ResizeSourceTableArrays();
    SourceTableEntry& s = gSources[gSources.Count];
    s.ID = id;
    s.SRC = kind;
    s.TCOL = QStringLiteral("TAG");
    s.DCOL = QStringLiteral("DAT");
    s.VCOL = QStringLiteral("VAL");
    s.VTP = QStringLiteral("N");
    s.STAMP = 0;
    return s;
}

void OnServer(SourceTableEntry& s, const LocalMariaDbServer& server, const QString& table)
{
    s.CNN = LocalMariaDbServer::database();
    s.SRV = QStringLiteral("127.0.0.1:%1").arg(server.port());
    s.USR = LocalMariaDbServer::user();
    s.PSW = LocalMariaDbServer::password();
    s.VTAB = table;
}

// The target TRG (table PUMPED) after the source entry; the definition file
// of the pairs FTnnn -> FTnnn_COPY.
void AddTargetAndPairs(const LocalMariaDbServer& server)
{
    SourceTableEntry& t = AddEntry(QStringLiteral("TRG"), source_kind::kMySql);
    OnServer(t, server, QStringLiteral("PUMPED"));
    ++gTargets.Count;
    ResizeTargetTableArrays();
    ExportTargetRow& row = gTargets[gTargets.Count];
    SetDefaultTargetSymbols(row);
    row.ID = t.ID;
    row.Kind = t.SRC;
    row.VTAB = t.VTAB;
    QFile list(ScratchPath(QStringLiteral("PUMP.TXT")));
    list.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (int p = 0; p < kPairs; ++p)
        list.write(QStringLiteral("FT%1;FT%1_COPY\r\n").arg(p, 3, 10, QLatin1Char('0')).toLatin1());
}

PumpRun MonthRun(const QString& source)
{
    PumpRun run;
    run.StartText = QStringLiteral("01.03.2024 00:00");
    run.EndText = QStringLiteral("30.03.2024 23:00");
    run.PeriodMinutes = 60;
    run.SourceId = source;
    run.TargetId = QStringLiteral("TRG");
    run.DefinitionFile = ScratchPath(QStringLiteral("PUMP.TXT"));
    return run;
}

LocalMariaDbServer* Server(benchmark::State& state, Db& admin)
{
    test::ServerAbsence absence;
    LocalMariaDbServer* server = LocalMariaDbServer::processServer(absence);
    if (!server) {
        state.SkipWithError(absence.why.c_str());
        return nullptr;
    }
    admin = server->connect();
    RunStatement(admin, SqlStatement(QStringLiteral("CREATE OR REPLACE TABLE PUMPED (TAG VARCHAR(40), DAT DATETIME, "
                                                    "VAL DOUBLE, INDEX BY_TAG (TAG, DAT))")));
    gAppState.AutomaticMode = true;
    gFolders.Conf = ScratchPath(QStringLiteral("CONF/"));
    QDir().mkpath(gFolders.Conf);
    gRunFiles.RunLog = ScratchPath(QStringLiteral("RUN.LOG"));
    CloseSourceConnections();
    ResetSourceTables();
    return server;
}

void Run(benchmark::State& state, const Db& admin, const QString& source, long long& parses)
{
    const long long connections = ServerStatus(admin, "Connections");
    const long long questions = ServerStatus(admin, "Questions");
    const long long prepares = ServerStatus(admin, "Com_stmt_prepare");
    const long long rowsRead = ServerStatus(admin, "Handler_read_next") + ServerStatus(admin, "Handler_read_prev") +
                               ServerStatus(admin, "Handler_read_rnd_next");
    const long long loads = TextSourceFileLoads();
    long long values = 0;
    for (auto _ : state) {
        const PumpOutcome o = RunPumping(MonthRun(source));
        if (o.End != PumpEnd::Completed || o.Counters.Exported != o.Counters.Values)
            state.SkipWithError("the pumping did not copy every value");
        values += o.Counters.Exported;
    }
    const double runs = double(state.iterations());
    parses = TextSourceFileLoads() - loads;
    state.counters["values_per_second"] = benchmark::Counter(double(values), benchmark::Counter::kIsRate);
    state.counters["connections_per_run"] = double(ServerStatus(admin, "Connections") - connections) / runs;
    // Round trips: every statement executed, and every statement prepared.
    const double copied = std::max(1.0, double(values));
    state.counters["statements_per_value"] = double(ServerStatus(admin, "Questions") - questions) / copied;
    state.counters["prepares_per_value"] = double(ServerStatus(admin, "Com_stmt_prepare") - prepares) / copied;
    state.counters["rows_read_per_value"] =
        double(ServerStatus(admin, "Handler_read_next") + ServerStatus(admin, "Handler_read_prev") +
               ServerStatus(admin, "Handler_read_rnd_next") - rowsRead) /
        copied;
}

// Hourly values of FT000 .. FT099 for 1 .. 30 March 2024 in table PSRC.
void BM_PumpMariaDbToMariaDb(benchmark::State& state)
{
    Db admin;
    LocalMariaDbServer* server = Server(state, admin);
    if (!server) {
        for (auto _ : state) {
        }
        return;
    }
    RunStatement(admin, SqlStatement(QStringLiteral("CREATE OR REPLACE TABLE PSRC (TAG VARCHAR(40), DAT DATETIME, "
                                                    "VAL DOUBLE, INDEX BY_TAG (TAG, DAT))")));
    RunStatement(admin, SqlStatement(QStringLiteral(
                            "INSERT INTO PSRC SELECT CONCAT('FT', LPAD(t.seq, 3, '0')), "
                            "TIMESTAMP('2024-03-01') + INTERVAL h.seq HOUR, h.seq + t.seq / 100 "
                            "FROM seq_0_to_99 t, seq_0_to_719 h")));
    OnServer(AddEntry(QStringLiteral("SRC"), source_kind::kMySql), *server, QStringLiteral("PSRC"));
    AddTargetAndPairs(*server);
    long long parses = 0;
    Run(state, admin, QStringLiteral("SRC"), parses);
    CloseSourceConnections();
    admin.close();
}
BENCHMARK(BM_PumpMariaDbToMariaDb)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// VALyyyymmdd.TXT for 1 .. 30 March 2024: one row per tag, one column per hour.
void BM_PumpDatedTextToMariaDb(benchmark::State& state)
{
    Db admin;
    LocalMariaDbServer* server = Server(state, admin);
    if (!server) {
        for (auto _ : state) {
        }
        return;
    }
    const QString folder = ScratchPath(QStringLiteral("TEXT/"));
    QDir().mkpath(folder);
    for (int day = 1; day <= kDays; ++day) {
        QByteArray text = "TAG";
        for (int h = 0; h < 24; ++h)
            text += QStringLiteral(";%1:00:00").arg(h, 2, 10, QLatin1Char('0')).toLatin1();
        text += '\n';
        for (int t = 0; t < kPairs; ++t) {
            text += QStringLiteral("FT%1").arg(t, 3, 10, QLatin1Char('0')).toLatin1();
            for (int h = 0; h < 24; ++h)
                text += ';' + QByteArray::number(day * 100 + h + 0.5 * t);
            text += '\n';
        }
        QFile f(folder + QStringLiteral("VAL2024%1.TXT").arg(300 + day, 4, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    SourceTableEntry& s = AddEntry(QStringLiteral("TEXT"), source_kind::kText);
    s.FMT = 1;
    s.CNN = folder;
    s.VTAB = QStringLiteral("VAL");
    AddTargetAndPairs(*server);
    long long parses = 0;
    Run(state, admin, QStringLiteral("TEXT"), parses);
    state.counters["file_parses_per_run"] = double(parses) / double(state.iterations());
    CloseSourceConnections();
    admin.close();
}
BENCHMARK(BM_PumpDatedTextToMariaDb)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
