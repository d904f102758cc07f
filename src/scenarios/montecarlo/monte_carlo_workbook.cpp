/*
 * Turns the outcome of a Monte Carlo analysis into a workbook of two sheets. MonteCarloSheets
 * builds both in memory, the totals first and the runs second, and WriteMonteCarloWorkbook picks
 * them by these positions and hands them to the sheet writer. Folder and file name reach the
 * writer through the global gPrintJob, which is borrowed for the call and put back before the path
 * is returned.
 */
#include "scenarios/montecarlo/monte_carlo_workbook.h"

#include "core/messages/messages.h"

#include <algorithm>

namespace voran {

QList<ExcelSheet> MonteCarloSheets(const MonteCarloOutcome& outcome, const QString& heading)
{
    const Table2D<QString> summary = MonteSummaryTable(outcome.totals);
    ExcelSheet totals;
    totals.name = GetText(9715, 0);
    totals.title = heading + QStringLiteral(": ") + GetText(9715, 0).toUpper();
    totals.columnTitles = {summary.At(0, 1), summary.At(0, 2), summary.At(0, 3), summary.At(0, 4)};
    totals.columnFormats = {QStringLiteral("@"), QStringLiteral("@"), QString(), QStringLiteral("@")};
    // The table takes upper bounds and is indexed column first, so (3, 9) means 4 columns by 10
    // rows. The summary is read row first: its row 3, cell 3 lands in (2, 2), which is replaced
    // below once a run was solved.
    totals.table = Table2D<QString>(3, 9);
    for (int row = 1; row <= 10; ++row)
        for (int cell = 1; cell <= 4; ++cell)
            totals.table(cell - 1, row - 1) = summary.At(row, cell).trimmed();
    if (outcome.totals.solved > 0) {
        totals.table(2, 2) = GrossErrorShare(outcome.totals);
        totals.table(3, 2) = QStringLiteral("[%]");
    }

    const Table2D<QString>& t = outcome.runTable;
    const int runs = t.Upper1();
    const int cells[] = {1, 3, 5, 6, 7, 8};
    ExcelSheet mc;
    mc.name = QStringLiteral("MC");
    mc.title = heading;
    for (const int cell : cells) {
        mc.columnTitles.append(t.At(0, cell));
        mc.columnFormats.append(QString());
    }
    // Without runs the bound stays at 0, which leaves one blank row.
    mc.table = Table2D<QString>(5, std::max(runs - 1, 0));
    for (int run = 1; run <= runs; ++run)
        for (int k = 0; k < 6; ++k)
            mc.table(k, run - 1) = t.At(run, cells[k]).trimmed();
    return {totals, mc};
}

QString WriteMonteCarloWorkbook(const MonteCarloOutcome& outcome, const QString& heading, const QString& folder,
                                const QString& base)
{
    if (outcome.runTable.Upper1() < 2)
        return {};
    const ExcelPrintJob kept = gPrintJob;
    gPrintJob.Folder = folder;
    gPrintJob.BaseName = base;
    gPrintJob.FileName = base + QStringLiteral(".XLS");
    // Written last first: the workbook shows the summary first.
    const QList<ExcelSheet> sheets = MonteCarloSheets(outcome, heading);
    const QString path = SaveExcelSheets({sheets[1], sheets[0]}, 7);
    gPrintJob = kept;
    return path;
}

}  // namespace voran
