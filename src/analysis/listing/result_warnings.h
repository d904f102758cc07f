#pragma once
// The numbered warnings of the results listing: the sum of squares above its
// critical value, residuals of equations that should hold, unobservable
// unmeasured variables, negative flows and concentrations outside 0..100 %.
// The lists of streams also serve, without a file, to count them.

#include "solver/solver.h"

#include <QString>

namespace voran {

class FlowBasisFactors;

// Writes the block when there is anything to warn about; text receives the
// warnings (empty when there are none).
void WriteResultWarnings(ListingFile& file, QString& text);
void WriteWarningList(ListingFile& file, double largestResidual, int negativeFlows, int concentrations,
                      QString& text);
// Write the offending streams (with a file) and return their number; the item
// number sets the indent only.
void WriteNegativeFlowStreams(ListingFile& file, int item, int& count);
void WriteConcentrationsOutOfRange(ListingFile& file, int item, int& count);
// The factor by which a stream's internal flow is divided for display: gFactorMass
// for a stock, gFactorHeatFlow for an energy stream with flag 1, 0 for another
// energy flag, the flow basis factor times PeriodFactor for a material stream.
double GetStreamFlowFactor(int stream);
// The same with the flow factors of the bases taken from `flows` (kind "MF").
double GetStreamFlowFactor(int stream, FlowBasisFactors& flows);

}  // namespace voran
