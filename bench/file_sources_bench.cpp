// File sources: staging a 100,000-row sheet of an xlsx workbook and a
// 100,000-row dBASE file for one read (target: under 2 s each), and repeated
// reads of an unchanged dBASE file, whose folder is opened for every read
// but whose file is staged once, and of an unchanged sheet (the counter
// "loads" stays 1). A read that gives no value ends the benchmark with an
// error in place of a time.

#include "bench_outcome.h"
#include "core/util/date_text.h"
#include "sources/file_fixtures.h"
#include "sources/file_source_connection.h"
#include "sources/file_sources.h"
#include "sources/query_execution.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "sources/value_queries.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace voran;

constexpr int kRows = 100000;
constexpr int kTags = 50;

// 100,000 rows: 50 tags, one value every 15 minutes from 1 January 2024.
QList<QVariantList> valueRows()
{
    QList<QVariantList> rows;
    rows.reserve(kRows);
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0));
    for (int r = 0; r < kRows; ++r)
        rows.append({QStringLiteral("TAG%1").arg(r % kTags, 3, 10, QLatin1Char('0')), start.addSecs(900LL * (r / kTags)),
                     0.25 * r});
    return rows;
}

// The fixture files, made once for the whole run.
const QTemporaryDir& fixtureFolder()
{
    static const QTemporaryDir folder;
    return folder;
}

const QString& workbookPath()
{
    static QString path;
    if (path.isEmpty()) {
        path = fixtureFolder().path() + QStringLiteral("/large.xlsx");
        test::FixtureSheet sheet{QStringLiteral("Data"), {{QStringLiteral("Tag"), QStringLiteral("Datum"), QStringLiteral("Value")}}};
        sheet.rows += valueRows();
        test::WriteFixtureWorkbook(path, {sheet});
    }
    return path;
}

const QString& dbaseFolder()
{
    static QString path;
    if (path.isEmpty()) {
        path = fixtureFolder().path() + QLatin1Char('/');
        test::WriteFixtureDbase(path + QStringLiteral("LARGE.DBF"),
                                {{"TAG", 'C', 12}, {"DATUM", 'T', 8}, {"VAL", 'N', 14, 3}}, valueRows());
    }
    return path;
}

int addSource(int kind, const QString& cnn, const QString& table, const QString& dateColumn)
{
    ResetSourceTables();
    gSources.Count = 1;
    ResizeSourceTableArrays();
    SourceTableEntry& e = gSources[1];
    e.ID = QStringLiteral("LARGE");
    e.SRC = kind;
    e.CNN = cnn;
    e.VTAB = table;
    e.TCOL = QStringLiteral("TAG");
    e.DCOL = dateColumn;
    e.VCOL = QStringLiteral("VAL");
    e.VTP = QStringLiteral("N");
    return 1;
}

ValueRead dayRead()
{
    ValueRead r;
    r.tag = QStringLiteral("TAG007");
    r.time = DateSerial(2024, 1, 2);
    r.periodMinutes = 1440;
    return r;
}

QString readValue(int i, const SourceQuery& query)
{
    bool found = false;
    return RetrieveStrValue_ORA(gSources[i].Connection.get(), query.statement(), false, found);
}

void BM_StageLargeSheet(benchmark::State& state)
{
    const QString path = workbookPath();
    for (auto _ : state) {
        const int i = addSource(source_kind::kExcel, path, QStringLiteral("Data"), QStringLiteral("Datum"));
        gSources[i].VCOL = QStringLiteral("Value");
        gSources[i].TCOL = QStringLiteral("Tag");
        OpenExcelSource(i);
        if (!bench::RunDid(state, !readValue(i, SqlReadExcelRowValue(gSources[i], dayRead())).isEmpty(), "no value read"))
            break;
    }
    bench::CountDone(state);
    ResetSourceTables();
}
BENCHMARK(BM_StageLargeSheet)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StageLargeDbaseFile(benchmark::State& state)
{
    const QString path = dbaseFolder();
    for (auto _ : state) {
        const int i = addSource(source_kind::kDbf, path, QStringLiteral("LARGE"), QStringLiteral("DATUM"));
        OpenDbfSource(i, path);
        if (!bench::RunDid(state, !readValue(i, SqlReadDbfTableValue(gSources[i], dayRead())).isEmpty(), "no value read"))
            break;
    }
    bench::CountDone(state);
    ResetSourceTables();
}
BENCHMARK(BM_StageLargeDbaseFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// One read per iteration on the open source, the folder opened again each
// time as the readers do: no read stages the file again (loads stays 1).
void BM_RepeatedReadsOfAnUnchangedDbaseFile(benchmark::State& state)
{
    const QString path = dbaseFolder();
    const int i = addSource(source_kind::kDbf, path, QStringLiteral("LARGE"), QStringLiteral("DATUM"));
    ValueRead r = dayRead();
    // The first read stages the file (timed above); the loop times the reads after it.
    OpenDbfSource(i, path);
    readValue(i, SqlReadDbfTableValue(gSources[i], r));
    for (auto _ : state) {
        OpenDbfSource(i, path);
        if (!bench::RunDid(state, !readValue(i, SqlReadDbfTableValue(gSources[i], r)).isEmpty(), "no value read"))
            break;
        r.time += 1.0 / 24;
    }
    const FileSourceConnection* c = AsFileSource(gSources[i].Connection.get());
    state.counters["loads"] = c ? c->loads() : -1;
    bench::CountDone(state);
    ResetSourceTables();
}
BENCHMARK(BM_RepeatedReadsOfAnUnchangedDbaseFile)->Unit(benchmark::kMillisecond)->Iterations(200);

// The same for the sheet of an open workbook source.
void BM_RepeatedReadsOfAnUnchangedSheet(benchmark::State& state)
{
    const QString path = workbookPath();
    const int i = addSource(source_kind::kExcel, path, QStringLiteral("Data"), QStringLiteral("Datum"));
    gSources[i].VCOL = QStringLiteral("Value");
    gSources[i].TCOL = QStringLiteral("Tag");
    ValueRead r = dayRead();
    OpenExcelSource(i);
    readValue(i, SqlReadExcelRowValue(gSources[i], r));
    for (auto _ : state) {
        OpenExcelSource(i);
        if (!bench::RunDid(state, !readValue(i, SqlReadExcelRowValue(gSources[i], r)).isEmpty(), "no value read"))
            break;
        r.time += 1.0 / 24;
    }
    const FileSourceConnection* c = AsFileSource(gSources[i].Connection.get());
    state.counters["loads"] = c ? c->loads() : -1;
    bench::CountDone(state);
    ResetSourceTables();
}
BENCHMARK(BM_RepeatedReadsOfAnUnchangedSheet)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
