// Storing balancing periods in the history: one period of 12,000 rows in a
// task's own file (SQLite) and in a shared PostgreSQL history (a server of
// the benchmark's own on loopback), and a month of hourly stores of 2,000
// rows each into one file, opened and closed for each store as batch mode AC
// does. Beside them the forms of writing a new period's value rows into the
// task's own file: the upsert the store runs, an update followed by an
// insert of the rows it did not find, and a plain insert.
#include "core/config/app_state.h"
#include "core/config/task_config.h"
#include "core/db/db_access.h"
#include "core/db/prepared_statement.h"
#include "core/messages/run_log.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_dates.h"
#include "history/history_dialect.h"
#include "history/history_store.h"
#include "history/history_variables.h"
#include "history/local_pg_server.h"
#include "history_generator.h"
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

// A fresh task file name in the scratch folder; its history does not exist.
void NewOwnHistory(const QString& name)
{
    CloseHistoryDb(false);
    gHistoryDb = HistoryDbState {};
    gTaskData = TaskDataSettings {};
    gTaskFile.Folder = Scratch().path() + QLatin1Char('/');
    gTaskFile.Name = name;
    QFile::remove(HistoryDbFile(gTaskFile.Folder, name));
    gRunFiles.RunLog = Scratch().path() + QStringLiteral("/RUN.LOG");
}

// Every benchmark leaves the history closed: a connection still open when
// the program ends would be closed after Qt's database layer is gone.
struct Closing {
    ~Closing()
    {
        CloseHistoryDb(false);
        gTaskData = TaskDataSettings {};
    }
};

int StoredRowCount()
{
    return RetrieveHistoryValue(QStringLiteral("SELECT count(*) FROM ") + HistTableName(QStringLiteral("HIST2")),
                                true)
        .toInt();
}

// The first store of a period (every variable new), storing it again, and
// storing the next period (the usual case of a running plant).
void RunStores(benchmark::State& state, int rows)
{
    const int components = 20;
    bench::BuildHistoryTask(bench::StreamsForRows(rows, components), components);
    int period = 0;
    for (auto _ : state) {
        bench::SetHistoryPeriod(++period);
        if (!SaveTaskToHistory(nullptr, false))
            state.SkipWithError("the store failed");
    }
    state.counters["rows"] = bench::HistoryRowsOf(gTask.Streams.Count, components);
    state.counters["rows/s"] =
        benchmark::Counter(double(bench::HistoryRowsOf(gTask.Streams.Count, components)) * state.iterations(),
                           benchmark::Counter::kIsRate);
}

void BM_StorePeriod12000_OwnFile_FirstStore(benchmark::State& state)
{
    const Closing closing;
    const int components = 20;
    bench::BuildHistoryTask(bench::StreamsForRows(12000, components), components);
    bench::SetHistoryPeriod(1);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        NewOwnHistory(QStringLiteral("FIRST%1").arg(++n));
        state.ResumeTiming();
        if (!SaveTaskToHistory(nullptr, false))
            state.SkipWithError("the store failed");
    }
    state.counters["rows"] = StoredRowCount();
}
BENCHMARK(BM_StorePeriod12000_OwnFile_FirstStore)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StorePeriod12000_OwnFile(benchmark::State& state)
{
    const Closing closing;
    NewOwnHistory(QStringLiteral("OWN"));
    RunStores(state, 12000);
}
BENCHMARK(BM_StorePeriod12000_OwnFile)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StorePeriod12000_Postgres(benchmark::State& state)
{
    const Closing closing;
    test::ServerAbsence absence;
    test::LocalPgServer* server = test::LocalPgServer::processServer(absence);
    if (!server) {
        state.SkipWithError(absence.why.c_str());
        for (auto _ : state) {
        }
        return;
    }
    QString failure;
    if (!server->resetSharedHistory(failure)) {
        state.SkipWithError(failure.toStdString().c_str());
        for (auto _ : state) {
        }
        return;
    }
    NewOwnHistory(QStringLiteral("SHARED"));
    // The history server registered as a source.
    gFolders.Conf = Scratch().path() + QStringLiteral("/CONF/");
    QDir().mkpath(gFolders.Conf);
    ResetSourceTables();
    ++gSources.Count;
    ResizeSourceTableArrays();
    SourceTableEntry& e = gSources[gSources.Count];
    e.ID = QStringLiteral("PGHIST");
    e.CNN = server->login().database;
    e.SRV = QStringLiteral("127.0.0.1:%1").arg(server->port());
    e.USR = server->login().user;
    e.SRC = kHistoryServerKind;
    SaveSourceRecord(gSources.Count, QString());
    gTaskData.HistoryDtb = QStringLiteral("PGHIST");
    gHistoryDb.ExistsAtOpen = true;
    RunStores(state, 12000);
}
BENCHMARK(BM_StorePeriod12000_Postgres)->Unit(benchmark::kMillisecond)->Iterations(20);

// 720 hourly stores of 2,000 rows, each opening and closing the file (set
// VORAN_BENCH_STORES for another number of stores).
void BM_Month720HourlyStores2000_OwnFile(benchmark::State& state)
{
    const Closing closing;
    const int components = 3;
    bool set = false;
    const int stores = qEnvironmentVariableIntValue("VORAN_BENCH_STORES", &set);
    bench::BuildHistoryTask(bench::StreamsForRows(2000, components), components);
    for (auto _ : state) {
        state.PauseTiming();
        NewOwnHistory(QStringLiteral("MONTH"));
        state.ResumeTiming();
        for (int hour = 1; hour <= (set && stores > 0 ? stores : 720); ++hour) {
            bench::SetHistoryPeriod(hour);
            const bool stored = SaveTaskToHistory(nullptr, false);
            CloseHistoryDb(false);
            if (!stored) {
                state.SkipWithError("a store failed");
                break;
            }
        }
    }
    IsHistOpen();
    state.counters["rows"] = StoredRowCount();
}
BENCHMARK(BM_Month720HourlyStores2000_OwnFile)->Unit(benchmark::kSecond)->Iterations(1);

// One new period of 24 value rows (as MASSBAL stores) a transaction, its rows
// written by the upsert (0), an update and then an insert of the rows it did
// not find (1), or an insert (2); the file's tables and indexes as the
// program makes them, without syncs (the cost of the forms, not the disk's).
void BM_NewPeriodValueRows(benchmark::State& state)
{
    const QString path = Scratch().path() + QStringLiteral("/FORMS%1.DB").arg(state.range(0));
    QFile::remove(path);
    Db db;
    if (!CreateHistoryTables(path, db)) {
        state.SkipWithError("the tables cannot be made");
        return;
    }
    for (const char* setting : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=OFF", "PRAGMA cache_size=-65536"})
        RunStatement(db, SqlStatement(QString::fromLatin1(setting)));
    const QStringList columns = {"IDX", "DTM", "CD", "QUT", "MTP", "MTAG", "MVAL", "RVAL", "MERR"};
    const QString table = QStringLiteral("HIST2");
    SqliteRowStatement upsert(db, UpsertText(HistDialect::SQLite, table, columns, {"IDX", "DTM", "CD"}, 1));
    SqliteRowStatement insert(db, InsertRowsText(table, columns, 1));
    SqliteRowStatement update(db, QStringLiteral("UPDATE HIST2 SET QUT=?4,MTP=?5,MTAG=?6,MVAL=?7,RVAL=?8,MERR=?9 "
                                                 "WHERE IDX=?1 AND DTM=?2 AND CD=?3"));
    SqliteRowStatement begin(db, QStringLiteral("BEGIN IMMEDIATE"));
    SqliteRowStatement commit(db, QStringLiteral("COMMIT"));
    const int form = int(state.range(0));
    const QString unit = QStringLiteral("T/H");
    const QString type = QStringLiteral("M");
    const QString tag = QStringLiteral("FI-101");
    int period = 0;
    bool ok = upsert.ready() && insert.ready() && update.ready();
    for (auto _ : state) {
        ++period;
        const QString dtm = HistDateValue(45000.25 + period).toString();
        ok = ok && !begin.run().error.failed();
        for (int row = 1; ok && row <= 24; ++row) {
            const auto bind = [&](SqliteRowStatement& statement) {
                statement.bindInteger(1, row);
                statement.bindText(2, dtm);
                statement.bindInteger(3, 1440);
                statement.bindText(4, unit);
                statement.bindText(5, type);
                statement.bindText(6, tag);
                statement.bindValue(7, 100.0 + row);
                statement.bindValue(8, 100.5 + row);
                statement.bindValue(9, 1.4);
                const ExecResult r = statement.run();
                ok = !r.error.failed();
                return r.rowsAffected;
            };
            if (form == 0) {
                bind(upsert);
            } else if (form == 2) {
                bind(insert);
            } else if (bind(update) == 0 && ok) {
                bind(insert);
            }
        }
        ok = ok && !commit.run().error.failed();
    }
    if (!ok)
        state.SkipWithError("a row was not written");
    state.counters["rows"] = 24;
}
BENCHMARK(BM_NewPeriodValueRows)->ArgName("form")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Iterations(4000);

}  // namespace
