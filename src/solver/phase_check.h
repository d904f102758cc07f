#pragma once
// Run-log warnings after a converged calculation for states that lie outside
// the phase of their property method: exchanger and heat-node terminals,
// hydraulic streams and the property calls inside the task's model
// equations. The check never changes the result of the run.

#include <QString>
#include <QStringList>

namespace voran {

// Visits every stream (in name order) and every model equation; writes to
// the current run log.
void CheckStreamPhase();

// The vapour-liquid check of one state for the component methods (-6..-15):
// with both parameter workbooks in the data folder, the stream's state at T
// [K] and P [Pa] against its dew and bubble temperatures; a state outside
// the phase of its method writes its lines. A calculation that fails writes
// nothing.
void CheckStreamVlePhase(int stream, int code, double T, double P);

// The two lines of one checked state ("Iter. n; " + header, then label and
// state text), or none when the method's phase fits. T, TB, TD are in the
// task's temperature unit; L the liquid fraction. The object fields are
// those of the calculation-error context.
struct VlePhaseState {
    int code = 0;
    double L = 0, T = 0, TB = 0, TD = 0;
    QString temperatureUnit;
};
QStringList DescribeVlePhase(const QString& objectKind, const QString& objectName, const QString& itemName,
                             int iteration, const VlePhaseState& state);

}  // namespace voran
