// The generic workbook export of a 10,000 x 20 table of numbers and texts:
// the whole call, from the tables to the saved PRINT.xlsx (target: 2 s).

#include "bench_outcome.h"
#include "core/config/app_state.h"
#include "core/xlsx/excel_sheets.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

voran::ExcelSheet largeSheet(int rows, int columns)
{
    voran::ExcelSheet sheet;
    sheet.name = QStringLiteral("Data");
    sheet.title = QStringLiteral("Large table");
    sheet.table = voran::StringTable(columns - 1, rows - 1);
    for (int c = 0; c < columns; ++c) {
        sheet.columnTitles << QStringLiteral("Column %1").arg(c + 1);
        sheet.columnFormats << (c % 4 == 0 ? QStringLiteral("@") : QStringLiteral("0.000"));
        for (int r = 0; r < rows; ++r)
            sheet.table(c, r) = c % 4 == 0 ? QStringLiteral("F%1").arg(r) : QString::number(r * 0.125 + c, 'f', 3);
    }
    return sheet;
}

void BM_ExportLargeTable(benchmark::State& state)
{
    QTemporaryDir folder;
    voran::gAppState.AutomaticMode = true;  // nothing is opened
    const voran::ExcelSheet sheet = largeSheet(10000, 20);
    for (auto _ : state) {
        voran::gPrintJob = voran::ExcelPrintJob {};
        voran::gPrintJob.Folder = folder.path() + QLatin1Char('/');
        if (!voran::bench::RunDid(state, voran::SaveExcelSheets({sheet}, 7).endsWith(QLatin1String(".xlsx")),
                                  "the workbook was not written"))
            break;
    }
    voran::bench::CountDone(state);
}
BENCHMARK(BM_ExportLargeTable)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
