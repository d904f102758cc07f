#pragma once
// What the Monte Carlo dialog holds when Start is pressed, and the options
// of the analysis it asks for. frmMonte reads its controls into the choice
// and runs the analysis of the options.

#include "scenarios/montecarlo/monte_carlo_run.h"

#include <QList>
#include <QString>

#include <optional>

namespace voran {

struct MonteCarloChoice {
    int row = -1;             // the current row of the run counts
    bool rowSelected = false; // a row of the list is selected
    int perturbation = 10;    // the perturbation factor in tenths
    bool quadratic = false;   // the SQP switch
    int sqpIndex = -1;        // the SQP step count less one; -1 when none is chosen
    bool history = false;     // the runs go into the Monte Carlo history
    QString title;            // the dialog's title, for its messages and the workbook
};

// The options of the analysis (all but its seed) that the choice asks for,
// the run count taken from the counts on offer; nothing when no count is
// chosen.
std::optional<MonteCarloOptions> MonteCarloOptionsOf(const MonteCarloChoice& choice, const QList<int>& counts);

}  // namespace voran
