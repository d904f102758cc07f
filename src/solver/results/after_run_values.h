#pragma once
// Values derived after a successful solve that are no variables of the
// reconciliation: the pipe and property values of every stream and the heat
// flows, duty, mean temperature difference and heat transfer coefficient of
// every exchanger. Both read gTask in internal units, with the solved task in
// gTaskSolved, and leave gTask as it was but for the exchanger results.

#include "solver/results/stream_properties.h"

#include <QList>

namespace voran {

// Fills `out` with slots 0..stream count (slot 0 holds no stream). Stays all
// zeros when the components have no usable molar masses; a property that
// cannot be evaluated leaves its field 0, without a message.
void ComputeStreamPipeResults(QList<StreamResultProperties>& out);

// The result fields of every exchanger, balanced or not: the heat the hot and
// the cold side exchange by the measured values, the duty from the reconciled
// cold side, the corrected mean temperature difference and the heat transfer
// coefficient, as rates in internal units. An exchanger whose values cannot
// be evaluated keeps 0 in its own fields; an area that is not positive gives
// a coefficient of 0.
void ComputeExchangerResults();

}  // namespace voran
