/*
 * Turns the dialog's choice into analysis options, or into nothing unless a selected row indexes
 * the counts.
 */
#include "scenarios/montecarlo/monte_carlo_choice.h"

namespace voran {

std::optional<MonteCarloOptions> MonteCarloOptionsOf(const MonteCarloChoice& choice, const QList<int>& counts)
{
    if (!choice.rowSelected || choice.row < 0 || choice.row >= counts.size())
        return std::nullopt;
    MonteCarloOptions options;
    options.runs = counts[choice.row];
    options.factor = choice.perturbation / 10.0;
    options.sqpQuadratic = choice.quadratic ? 1 : 0;
    // No step choice (-1) becomes 0, which RunMonteCarlo ignores.
    options.sqpSteps = choice.sqpIndex + 1;
    options.history = choice.history;
    return options;
}

}  // namespace voran
