#pragma once
// The stream tables of the pinch analysis, built from the task in gTask: one
// row per side of every heat exchanger, or one row per heat node that sits on
// a plain stream with one heat stream. Temperatures are in the task's
// temperature unit, loads in its energy-flow unit; a solved task gives its
// calculated values, otherwise the measured ones.

#include "analysis/kernel/pinch/pinch_analysis.h"

#include <vector>

namespace voran {

std::vector<pinch::StreamRow> BuildExchangerStreamTable();
std::vector<pinch::StreamRow> BuildHeatNodeStreamTable();

// Receives the results of one analysis (the workbook, or a test's record).
class PinchResultWriter {
public:
    virtual ~PinchResultWriter() = default;
    virtual void WritePinchResults(const pinch::PinchResult& result) = 0;
};

// Runs the analysis on the working copy `table` with the task's zero
// tolerance; its labels take the chained names. dTmin holds, on return, the
// last value the passes set. The writer receives the results only when the
// analysis could run (status Ok).
pinch::PinchResult PinchAnalysis(double& dTmin, std::vector<pinch::StreamRow>& table, PinchResultWriter& writer);

}  // namespace voran
