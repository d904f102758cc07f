// Batch mode AC over 720 hourly periods (30 days) of the mass-balance
// example: the four flows read from a MySQL source and the results exported
// to a MySQL target on a MariaDB server of the benchmark's own on loopback,
// and stored in the task's own history file. The counters give the time per
// period and the shares of the import (with the loop's own log files), the
// check and solve, the history store and the export.
#include "core/config/app_state.h"
#include "core/config/batch_request.h"
#include "core/db/db_access.h"
#include "core/platform/cipher.h"
#include "sources/local_mariadb_server.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "sources/target_row.h"
#include "startup/batch_periods.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>

namespace {

using namespace voran;

constexpr int kDays = 30;

QTemporaryDir& Scratch()
{
    static QTemporaryDir dir;
    return dir;
}

QString Root()
{
    return Scratch().path() + QStringLiteral("/");
}

void Sql(const Db& db, const QString& statement)
{
    RunStatement(db, SqlStatement(statement));
}

// The example, hourly, reading from MY and exporting to TRG.
bool WriteTask()
{
    QDir().mkpath(Root() + QStringLiteral("TASK"));
    QFile in(QStringLiteral(VORAN_SOURCE_DIR "/examples/MASSBAL.BDT"));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QString task = QString::fromUtf8(in.readAll());
    for (int tag = 101; tag <= 104; ++tag)
        task.replace(QStringLiteral("\"FI%1.PV\"").arg(tag), QStringLiteral("\"MY:FI%1[T/H]\"").arg(tag));
    task.replace(QStringLiteral("[INTERVALS]\r\n\"6\"\r\n1440"), QStringLiteral("[INTERVALS]\r\n\"0\"\r\n60"));
    task.replace(QStringLiteral("[TARGET]\r\n\"\""), QStringLiteral("[TARGET]\r\n\"TRG\""));
    QFile out(Root() + QStringLiteral("TASK/MASSBAL.BDT"));
    return out.open(QIODevice::WriteOnly) && out.write(task.toUtf8()) > 0;
}

void Register(const test::LocalMariaDbServer& server)
{
    gFolders.Conf = Root() + QStringLiteral("CONF/");
    QDir().mkpath(gFolders.Conf);
    InitCipherKey(QString::fromLatin1(kDefaultCipherKey));
    ResetSourceTables();
    const struct {
        const char* id;
        const char* table;
        int stamp;
    } entries[] = {{"MY", "MVAL", 0}, {"TRG", "OUT1", 2}};
    for (const auto& entry : entries) {
        ++gSources.Count;
        ResizeSourceTableArrays();
        SourceTableEntry& e = gSources[gSources.Count];
        e.ID = QString::fromLatin1(entry.id);
        e.SRC = source_kind::kMySql;
        e.CNN = test::LocalMariaDbServer::database();
        e.SRV = QStringLiteral("127.0.0.1:%1").arg(server.port());
        e.USR = test::LocalMariaDbServer::user();
        e.PSW = test::LocalMariaDbServer::password();
        e.VTAB = QString::fromLatin1(entry.table);
        e.TCOL = QStringLiteral("TAG");
        e.DCOL = QStringLiteral("DAT");
        e.VCOL = QStringLiteral("VAL");
        e.VTP = QStringLiteral("N");
        e.STAMP = entry.stamp;
        SaveSourceRecord(gSources.Count, QString());
    }
    ++gTargets.Count;
    ResizeTargetTableArrays();
    ExportTargetRow& row = gTargets[gTargets.Count];
    SetDefaultTargetSymbols(row);
    row.ID = QStringLiteral("TRG");
    row.Kind = source_kind::kMySql;
    row.VTAB = QStringLiteral("OUT1");
    StoreTargetTable();
    ResetSourceTables();
}

// Every hour of the 30 days holds one reading of each tag.
void FillSource(const Db& admin)
{
    Sql(admin, QStringLiteral("CREATE OR REPLACE TABLE MVAL (TAG VARCHAR(40), DAT DATETIME, VAL DOUBLE, "
                              "INDEX BY_TAG (TAG, DAT))"));
    Sql(admin, QStringLiteral("CREATE OR REPLACE TABLE OUT1 (TAG VARCHAR(40), DAT DATETIME, VAL DOUBLE, "
                              "INDEX BY_TAG (TAG, DAT))"));
    for (int day = 1; day <= kDays; ++day) {
        QStringList rows;
        for (int hour = 0; hour < 24; ++hour) {
            const QString at = QStringLiteral("'2024-01-%1 %2:30'").arg(day, 2, 10, QLatin1Char('0')).arg(hour, 2, 10,
                                                                                                       QLatin1Char('0'));
            const double feed = 100 + (hour % 7);
            rows << QStringLiteral("('FI101',%1,%2),('FI102',%1,%3),('FI103',%1,%4),('FI104',%1,%5)")
                        .arg(at)
                        .arg(feed)
                        .arg(feed * 0.6)
                        .arg(feed * 0.6 + 0.5)
                        .arg(feed - 0.5);
        }
        Sql(admin, QStringLiteral("INSERT INTO MVAL VALUES ") + rows.join(u','));
    }
}

using Clock = std::chrono::steady_clock;

// A step of the period that adds its time to `seconds`.
template <class Step>
auto Timed(Step step, double& seconds)
{
    return [step, &seconds](auto&&... args) {
        const auto start = Clock::now();
        const auto result = step(std::forward<decltype(args)>(args)...);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        return result;
    };
}

void BM_AutomaticCalculationOf720HourlyPeriods(benchmark::State& state)
{
    test::ServerAbsence absence;
    test::LocalMariaDbServer* server = test::LocalMariaDbServer::processServer(absence);
    if (!server || !WriteTask()) {
        state.SkipWithError(server ? "the task cannot be written" : absence.why.c_str());
        for (auto _ : state) {
        }
        return;
    }
    Db admin = server->connect();
    FillSource(admin);
    Register(*server);
    qputenv("VORAN_HOME", Root().toUtf8());
    gBatch = gBatchEmpty;
    gBatch.Mode = QStringLiteral("AC");
    gBatchNoImport = gBatchNoHistory = gBatchNoExport = false;

    double checkAndSolve = 0, history = 0, exported = 0, total = 0;
    BatchCalculationServices& services = batchCalculationServices();
    services = DefaultBatchCalculationServices();
    services.checkTask = Timed(services.checkTask, checkAndSolve);
    services.solve = Timed(services.solve, checkAndSolve);
    services.storeHistory = Timed(services.storeHistory, history);
    services.exportResults = Timed(services.exportResults, exported);

    BatchRunResult result;
    for (auto _ : state) {
        QFile::remove(Root() + QStringLiteral("TASK/MASSBAL.DB"));
        Sql(admin, QStringLiteral("TRUNCATE TABLE OUT1"));
        const auto start = Clock::now();
        result = RunBatchPeriods(0, Root() + QStringLiteral("TASK/MASSBAL.BDT"), QStringLiteral("01.01.2024 00:00"),
                                 QStringLiteral("30.01.2024 23:00"), 0);
        total += std::chrono::duration<double>(Clock::now() - start).count();
    }
    if (result.calculated != 24 * kDays)
        state.SkipWithError("not every period was calculated");
    const double periods = double(state.iterations()) * 24 * kDays;
    state.counters["periods"] = result.calculated;
    state.counters["seconds_per_period"] = total / periods;
    state.counters["share_import_and_loop"] = (total - checkAndSolve - history - exported) / total;
    state.counters["share_check_and_solve"] = checkAndSolve / total;
    state.counters["share_history"] = history / total;
    state.counters["share_export"] = exported / total;
    services = DefaultBatchCalculationServices();
    admin.close();
}
BENCHMARK(BM_AutomaticCalculationOf720HourlyPeriods)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
