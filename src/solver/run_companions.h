#pragma once
// Services of the calculation run around the solve: user functions before
// and after it and the stock companion streams. Until they are built a task
// that needs one of them is not calculated (the run says so in its log);
// a task that needs none passes unchanged.

#include <QStringList>

namespace voran {

// Start-value lists of the stock companions: names, unit texts and values.
struct StockStartValues {
    QStringList Names;
    QStringList Units;
    QStringList Values;
};

// -1 to go on with the run; 0 when no run may follow (the task is as before).
int AddStockCompanions(int mode, StockStartValues& values);
// Pre-processing user functions: true when every value was evaluated.
bool EvaluateUdfValues();
// Post-processing user functions: -1 when they were evaluated.
int EvaluatePostprocessingFunctions();

}  // namespace voran
