#pragma once
// The Monte Carlo file (task@MC.MCA): the run table and the summary of an
// analysis in fixed columns of 80 characters, for reading and printing, and
// the number texts they use. Numbers always carry ".".

#include "core/task/task.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

// A number in a field: wider than 10^(width - 1) as "0.00E+0" (d - 1 zeros),
// else right-aligned in width + decimals + 1 characters, as "0.0000E+0"
// (decimals + 1 zeros) below 10^(1 - decimals), else with `decimals` decimals.
QString MonteValueText(double x, int width, int decimals);

// The quality figures of the solved runs, summed as the runs go.
struct MonteCarloTotals {
    int solved = 0;
    double sumS = 0, sumQ = 0, sumC = 0, sumR = 0;
    int grossErrors = 0;  // runs with S > 1
    double maxS = -8E+29;
    int maxRun = 0;
    double lastC = 0;
    QList<double> q;
    void add(int run, double s, double q, double c, int r);
};

// The run table: rows 0 (header) to n, cells 0 to 8.
Table2D<QString> NewMonteRunTable(int runs, bool history);
// Cells of run j: solved with S, Q, R, I and the note of a good run (the
// period start with history, else empty); or not solved with R and I.
void SetSolvedRunRow(Table2D<QString>& table, int run, double s, double q, int r, int iterations,
                     const QString& note);
void SetFailedRunRow(Table2D<QString>& table, int run, int r, int iterations);

// The summary table: rows 0 to 10, cells 0 to 4; with no solved run the
// values stay empty and row 1 notes it.
Table2D<QString> MonteSummaryTable(const MonteCarloTotals& totals);
// The value of S-BAD as a plain number text ("37.50"), empty with no run.
QString GrossErrorShare(const MonteCarloTotals& totals);

// The separator: two blanks and 76 "-".
QString MonteSeparator();
// Header row, separator, one line per run (80 blanks for a run that did not
// take place), two lines of 80 blanks.
QStringList MonteRunTableLines(const Table2D<QString>& table);
// Row 0, separator, rows 1 to 10.
QStringList MonteSummaryLines(const Table2D<QString>& summary);
// The closing text: one line after a complete analysis, two after an
// interruption (with solved / runs).
QStringList MonteClosingText(bool interrupted, int solved, int runs);
// Language text 1246 and two blanks in 32 characters, the duration
// right-aligned in 12 as hh:nn:ss.
QString MonteElapsedLine(double seconds);

}  // namespace voran
