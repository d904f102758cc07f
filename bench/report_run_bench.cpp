// A report run over one template of 200 R cells (RPA, "+>RDA" placed over 31
// days) and 50 S cells, without the calculation of formulas: copying,
// scanning, filling 6,200 placed values, marking and saving. The values come
// from stand-in evaluators, so the figure is that of the run and the
// workbook layer; the readers of tags and variables have benchmarks of their
// own.
#include "bench_outcome.h"
#include "reports/cells/value_placement.h"
#include "reports/run/book_recalculation.h"
#include "reports/run/report_run.h"
#include "support/template_books.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

using namespace voran;

// An even number, because WriteTemplate alternates two codes over these cells: 100 get a daily
// code and 100 a single-value code.
constexpr int kRCells = 200;
constexpr int kSCells = 50;

bool WriteTemplate(const QString& path)
{
    test::TemplateSheet sheet {QStringLiteral("Month"), {}, false, QString()};
    for (int i = 0; i < kRCells; ++i) {
        // Even i takes the daily code: i = 0 puts #R:+>RDA:/tasks/MILL:F0# in A1, and i = 1 puts
        // #R:RPA:/tasks/MILL:F1# in A2.
        const QString code = i % 2 ? QStringLiteral("RPA") : QStringLiteral("+>RDA");
        sheet.cells.append({QStringLiteral("A%1").arg(i + 1), QStringLiteral("#R:%1:/tasks/MILL:F%2#").arg(code).arg(i)});
    }
    // Column AH is the 34th, so a row of 31 values that begins in column A ends at AE, short of
    // these cells.
    for (int i = 0; i < kSCells; ++i)
        sheet.cells.append({QStringLiteral("AH%1").arg(i + 1), QStringLiteral("#S:RDA:PLANT1:FI%1#").arg(i)});
    return test::WriteTemplateBook(path, {sheet});
}

void InstallStandInEvaluators()
{
    SetCodeCellEvaluator(u'R', [](std::vector<ReportCodeCell>& cells, const ReportRunContext& run) {
        Slots days(size_t(run.Period.DayCount));
        // The first day gets 100.0 and the 31st 130.0.
        for (size_t d = 0; d < days.size(); ++d)
            days[d] = 100.0 + double(d);
        for (ReportCodeCell& c : cells) {
            // The vector holds cells of both kinds, so each evaluator passes over those of the
            // other.
            if (c.Kind != u'R')
                continue;
            if (c.Code.startsWith(u'+')) {
                PlaceDailyValues(c, days, run.Period);
                // The values have gone out through PlaceDailyValues, so Result3 stays untouched
                // and the blank kind keeps both evaluators from matching this cell again.
                c.Kind = QChar(u' ');
            } else {
                c.Result3 = QStringLiteral("3100");
                c.Mark = run.Period.DayCount;
                c.State.clear();
            }
        }
    });
    SetCodeCellEvaluator(u'S', [](std::vector<ReportCodeCell>& cells, const ReportRunContext&) {
        for (ReportCodeCell& c : cells)
            if (c.Kind == u'S') {
                c.Result3 = QStringLiteral("42.5");
                c.State.clear();
            }
    });
}

void BM_ReportRun(benchmark::State& state)
{
    QTemporaryDir dir;
    // The slash is part of the folder, since the paths below are formed by plain concatenation.
    const QString folder = dir.path() + QStringLiteral("/");
    QDir().mkpath(folder + QStringLiteral("REPORT"));
    if (!bench::RunDid(state, WriteTemplate(folder + QStringLiteral("MONTH.xltx")), "the template was not written"))
        return;
    // Evaluators and finder are set before the loop, so that their installation is not timed. The
    // finder names no spreadsheet program, which leaves the formulas uncalculated.
    InstallStandInEvaluators();
    SetSpreadsheetProgramFinder([] { return QString(); });
    ReportRequest request;
    request.Names = {QStringLiteral("MONTH")};
    request.TemplatesFolder = folder;
    request.BooksFolder = folder + QStringLiteral("REPORT/");
    request.Unattended = true;
    request.AppendDate = true;
    // Declared outside the loop, so the same vector is handed to GenerateReports in every
    // iteration.
    std::vector<ReportCodeCell> cells;
    for (auto _ : state) {
        const ReportRunResult result =
            GenerateReports(cells, request, QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC),
                            QDateTime(QDate(2024, 1, 31), QTime(0, 0), Qt::UTC));
        if (!bench::RunDid(state, result.EveryBookSaved(), "the book was not saved"))
            break;
    }
    bench::CountDone(state);
}
BENCHMARK(BM_ReportRun)->Unit(benchmark::kMillisecond);

}  // namespace
