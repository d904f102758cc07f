// Text-file sources read as pumping reads them: 100 tags, one after the
// other, over 30 days of hourly files of one row per tag and one column per
// hour. Each day's file is parsed once while the connections stay open (the
// counter "parses" is 30 per run, not 3,000), and the time per value read.

#include "bench_outcome.h"
#include "core/task/task_model.h"
#include "core/util/date_text.h"
#include "exchange/source_connections.h"
#include "exchange/source_reading.h"
#include "exchange/text_source_reading.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace voran;

constexpr int kTags = 100;
constexpr int kDays = 30;

const QTemporaryDir& fixtureFolder()
{
    static const QTemporaryDir folder;
    return folder;
}

// VALyyyymmdd.TXT for 1 .. 30 March 2024: a header of the 24 hours and one
// row per tag.
QString textFolder()
{
    static QString path;
    if (path.isEmpty()) {
        path = fixtureFolder().path() + QLatin1Char('/');
        for (int day = 1; day <= kDays; ++day) {
            QByteArray text = "TAG";
            for (int h = 0; h < 24; ++h)
                text += QStringLiteral(";%1:00:00").arg(h, 2, 10, QLatin1Char('0')).toLatin1();
            text += '\n';
            for (int t = 0; t < kTags; ++t) {
                text += QStringLiteral("TAG%1").arg(t, 3, 10, QLatin1Char('0')).toLatin1();
                for (int h = 0; h < 24; ++h)
                    text += ';' + QByteArray::number(day * 100 + h + 0.5 * t);
                text += '\n';
            }
            QFile f(path + QStringLiteral("VAL2024%1.TXT").arg(300 + day, 4, 10, QLatin1Char('0')));
            f.open(QIODevice::WriteOnly);
            f.write(text);
        }
    }
    return path;
}

void addTextSource()
{
    ResetSourceTables();
    gSources.Count = 1;
    ResizeSourceTableArrays();
    SourceTableEntry& e = gSources[1];
    e.ID = QStringLiteral("TEXT");
    e.SRC = source_kind::kText;
    e.FMT = 1;
    e.CNN = textFolder();
    e.VTAB = QStringLiteral("VAL");
}

void BM_PumpDatedTextSource(benchmark::State& state)
{
    gTask.BalancingPeriod = 60;
    addTextSource();
    long long parses = 0;
    long long values = 0;
    for (auto _ : state) {
        const long long before = TextSourceFileLoads();
        const long long valuesBefore = values;
        for (int t = 0; t < kTags; ++t) {
            const QString tag = QStringLiteral("TAG%1").arg(t, 3, 10, QLatin1Char('0'));
            for (int day = 1; day <= kDays; ++day) {
                QString value;
                if (ReadSourceValue(1, tag, DateSerial(2024, 3, day) + TimeSerial(12, 0, 0), gTask.BalancingPeriod,
                        false, QStringLiteral("AVG"), value))
                    ++values;
            }
        }
        parses = TextSourceFileLoads() - before;
        if (!bench::RunDid(state, values - valuesBefore == kTags * kDays, "a value was not read"))
            break;
        state.PauseTiming();
        CloseSourceConnections();
        addTextSource();
        state.ResumeTiming();
    }
    state.counters["parses"] = double(parses);
    state.counters["values"] = benchmark::Counter(double(values), benchmark::Counter::kIsRate);
    bench::CountDone(state);
}
BENCHMARK(BM_PumpDatedTextSource)->Unit(benchmark::kMillisecond);

}  // namespace
