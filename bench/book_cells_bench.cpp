// A year of daily report books (DAILY<yymmdd>.xlsx, one sheet of a few
// cells each) read by two E cells of a report over that year: VALL copies a
// cell of every book, RPS sums a cell over the period. Each run evaluates
// both cells afresh, so every book is opened and read once a run.
#include "bench_outcome.h"
#include "core/xlsx/xlsx_writer.h"
#include "reports/cells/book_cells.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace voran;

void ValuesOfAYearOfDailyBooks(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.path() + QLatin1Char('/');
    const QDate first(2023, 1, 1);
    const int days = 365;
    for (int d = 0; d < days; ++d) {
        XlsxSheet sheet;
        sheet.name = QStringLiteral("Shift");
        sheet.rows = {{double(d), QStringLiteral("RUN")}, {1.0, 2.0}};
        const QString name = path + QStringLiteral("DAILY") + first.addDays(d).toString(QStringLiteral("yyMMdd"))
            + QStringLiteral(".xlsx");
        if (!bench::RunDid(state, WriteXlsxWorkbook(name, {sheet}), "a daily book could not be written"))
            return;
    }
    CodeCellContext context;
    context.TaskFolder = context.BooksFolder = path;
    context.TaskName = QStringLiteral("PLANT");
    ReportCellRun run;
    run.Today = first.addDays(days);
    run.Period = MakeReportPeriod(
        QDateTime(first, QTime(0, 0), Qt::UTC), QDateTime(first.addDays(days - 1), QTime(23, 0), Qt::UTC));
    bookCellServices().ShowMessage = [](const QString&) {};
    const double sum = (days - 1) * days / 2.0;
    for (auto _ : state) {
        ClearCodeCells();
        MemoryCellGrid grid;
        grid.SetValue({0, 1, 1}, QStringLiteral("#E:RPS:DAILY:SHIFT:A1#"));
        grid.SetValue({0, 1, 2}, QStringLiteral("#E:VALL:DAILY:SHIFT:A1#"));
        ParseCodeCellsOfBook(grid, context);
        EvaluateBookCells(gCodeCells, run);
        const bool read
            = grid.CellValue({0, 1, 1}).toDouble() == sum && grid.CellValue({0, days, 2}).toDouble() == days - 1;
        if (!bench::RunDid(state, read, "the books were not read"))
            break;
    }
    ClearCodeCells();
    bench::CountDone(state);
}
BENCHMARK(ValuesOfAYearOfDailyBooks)->Unit(benchmark::kMillisecond);

}  // namespace
