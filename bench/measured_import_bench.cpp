// The import of 2,000 measured values (1,000 streams and 1,000
// temperatures, each with its definition) for one balancing period: from a
// MySQL source on a MariaDB server of the benchmark's own on loopback,
// holding 2,000 tags x 720 hourly rows with an index on tag and date; and
// from the task's own history file, by tag and by variable. The counters
// give the values imported per period and, for MariaDB, the statements and
// connections per period. An import that does not end complete (-1) ends
// the benchmark with an error in place of a time.
#include "bench_outcome.h"
#include "core/config/app_state.h"
#include "core/config/task_config.h"
#include "core/db/db_access.h"
#include "core/messages/run_log.h"
#include "core/platform/cipher.h"
#include "core/task/grid_data.h"
#include "core/task/missing_value.h"
#include "exchange/import_lists.h"
#include "exchange/measured_import.h"
#include "exchange/source_connections.h"
#include "history/history_db.h"
#include "history/history_store.h"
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

QTemporaryDir& Scratch()
{
    static QTemporaryDir dir;
    return dir;
}

constexpr int kStreams = 1000;
constexpr int kHours = 720;

QString flowTag(int i)
{
    return QStringLiteral("FI%1").arg(i, 4, 10, QLatin1Char('0'));
}
QString temperatureTag(int i)
{
    return QStringLiteral("TI%1").arg(i, 4, 10, QLatin1Char('0'));
}

// The chain task with a definition of source `id` for every stream and
// temperature, in the task's units; its history file and register in the
// scratch folder.
void PrepareTask(const QString& id)
{
    const QString folder = Scratch().path() + QLatin1Char('/');
    gFolders.Conf = folder + QStringLiteral("CONF/");
    QDir().mkpath(gFolders.Conf);
    gRunFiles.RunLog = folder + QStringLiteral("RUN.LOG");
    InitCipherKey(QString::fromLatin1(kDefaultCipherKey));
    bench::BuildHistoryTask(kStreams, 1);
    gTaskFile.Folder = folder;
    gTaskFile.Name = QStringLiteral("IMPORT");
    for (int i = 1; i <= kStreams; ++i) {
        gTask.Streams.Type[i] = QStringLiteral("M");
        gTask.Streams.Source[i] = id + QLatin1Char(':') + flowTag(i) + QStringLiteral("[T/H]");
        gTask.Temperatures.Source[i] = id + QLatin1Char(':') + temperatureTag(i) + QStringLiteral("[C]");
        gTask.Components.ConcSource(i, 1).clear();
    }
    gAppState.AutomaticMode = true;
}

// The data time of the n-th hour after 01.01.2024 00:00.
QString HourText(int n)
{
    return FormatDateTime16(DateSerial(2024, 1, 1) + n / 24.0);
}

long long ServerStatus(const Db& admin, const char* name)
{
    const Recordset rs = OpenRecordset(admin, SqlStatement(QStringLiteral("SHOW GLOBAL STATUS LIKE '%1'")
                                                               .arg(QString::fromLatin1(name))));
    return rs.valid && !rs.rows.isEmpty() ? rs.rows[0].value(1).toLongLong() : -1;
}

// 2,000 tags x 720 hours, one statement per hour.
bool FillValues(const Db& admin)
{
    if (RunStatement(admin, SqlStatement(QStringLiteral(
                                "CREATE OR REPLACE TABLE VALS (TAG VARCHAR(20), DAT DATETIME, VAL DOUBLE, "
                                "INDEX BY_TAG (TAG, DAT))")))
            .error.failed())
        return false;
    for (int h = 0; h <= kHours; ++h) {
        const QString date =
            QLatin1Char('\'') + QStringLiteral("2024-01-01 00:00:00") + QLatin1Char('\'') +
            QStringLiteral(" + INTERVAL %1 HOUR").arg(h);
        QString sql = QStringLiteral("INSERT INTO VALS VALUES ");
        for (int i = 1; i <= kStreams; ++i) {
            if (i > 1)
                sql += QLatin1Char(',');
            sql += QStringLiteral("('%1',%2,%3),('%4',%2,%5)")
                       .arg(flowTag(i), date)
                       .arg(100 + i / 7.0 + h % 5)
                       .arg(temperatureTag(i))
                       .arg(20 + i / 3.0);
        }
        if (RunStatement(admin, SqlStatement(sql)).error.failed())
            return false;
    }
    return true;
}

int ImportPeriod(int method, int hour)
{
    gAppState.DataTime = HourText(hour);
    const bool stop = false;
    QString message;
    ResetImportLists();
    return ImportMeasuredValues(nullptr, method, 0, stop, message, gGridData);
}

int MissingCount()
{
    int missing = 0;
    for (int i = 1; i <= kStreams; ++i) {
        missing += IsMissingValue(gTask.Streams.MeasuredValue[i]) ? 1 : 0;
        missing += IsMissingValue(gTask.Temperatures.MeasuredValue[i]) ? 1 : 0;
    }
    return missing;
}

void BM_Import2000ValuesFromMariaDb(benchmark::State& state)
{
    test::ServerAbsence absence;
    test::LocalMariaDbServer* server = test::LocalMariaDbServer::processServer(absence);
    if (!server) {
        state.SkipWithError(absence.why.c_str());
        for (auto _ : state) {
        }
        return;
    }
    Db admin = server->connect();
    if (!FillValues(admin)) {
        state.SkipWithError("the values table could not be filled");
        for (auto _ : state) {
        }
        return;
    }
    PrepareTask(QStringLiteral("MDB"));
    ResetSourceTables();
    ++gSources.Count;
    ResizeSourceTableArrays();
    SourceTableEntry& s = gSources[1];
    s.ID = QStringLiteral("MDB");
    server->fillMySqlEntry(s, QStringLiteral("VALS"));
    s.STAMP = 2;
    SaveSourceRecord(1, QString());
    ResetSourceTables();

    const long long questions = ServerStatus(admin, "Questions");
    const long long connections = ServerStatus(admin, "Connections");
    int hour = 24;
    int result = 0;
    for (auto _ : state) {
        result = ImportPeriod(0, ++hour);
        if (!bench::RunDid(state, result == -1, "the import was not completed"))
            break;
    }
    CloseSourceConnections();
    bench::CountDone(state);
    const double runs = double(state.iterations());
    state.counters["result"] = result;
    state.counters["missing"] = MissingCount();
    state.counters["statements_per_period"] = double(ServerStatus(admin, "Questions") - questions) / runs;
    state.counters["connections_per_period"] = double(ServerStatus(admin, "Connections") - connections) / runs;
    admin.close();
}
BENCHMARK(BM_Import2000ValuesFromMariaDb)->Unit(benchmark::kMillisecond)->Iterations(10);

// The task's own history holds 48 stored hours of the task.
void StoreHistory()
{
    CloseHistoryDb(false);
    gHistoryDb = HistoryDbState {};
    gTaskData = TaskDataSettings {};
    QFile::remove(HistoryDbFile(gTaskFile.Folder, gTaskFile.Name));
    for (int n = 1; n <= 48; ++n) {
        bench::SetHistoryPeriod(n);
        SaveTaskToHistory(nullptr, false);
    }
    CloseHistoryDb(false);
}

void RunHistoryImport(benchmark::State& state, int method)
{
    PrepareTask(QStringLiteral("HST"));
    StoreHistory();
    int hour = 1;
    int result = 0;
    for (auto _ : state) {
        result = ImportPeriod(method, ++hour);
        if (hour == 48)
            hour = 1;
        if (!bench::RunDid(state, result == -1, "the import was not completed"))
            break;
    }
    bench::CountDone(state);
    CloseHistoryDb(false);
    state.counters["result"] = result;
    state.counters["missing"] = MissingCount();
}

void BM_Import2000ValuesFromHistoryByTag(benchmark::State& state)
{
    RunHistoryImport(state, 1);
}
BENCHMARK(BM_Import2000ValuesFromHistoryByTag)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Import2000ValuesFromHistoryByVariable(benchmark::State& state)
{
    RunHistoryImport(state, 2);
}
BENCHMARK(BM_Import2000ValuesFromHistoryByVariable)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
