#pragma once
// The Monte Carlo workbook (task@MC.xlsx beside the task): the summary sheet
// and the run sheet "MC" of an analysis of at least two runs.

#include "core/xlsx/xlsx.h"
#include "scenarios/montecarlo/monte_carlo_run.h"

#include <QList>
#include <QString>

namespace voran {

// The two sheets: the summary rows 1 to 10 (S-BAD as a number with the note
// "[%]") and the runs 1 to n with run, status, Qmin, DoR, iterations, note.
QList<ExcelSheet> MonteCarloSheets(const MonteCarloOutcome& outcome, const QString& heading);

// Writes the sheets into folder + base (+ the extension of the writer);
// returns the path written, empty when nothing was (or with fewer than two
// runs). The export folder and name in use are given back afterwards.
QString WriteMonteCarloWorkbook(const MonteCarloOutcome& outcome, const QString& heading, const QString& folder,
                                const QString& base);

}  // namespace voran
