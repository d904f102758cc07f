#pragma once
// The consistency test that every task passes before it is solved. Every
// finding becomes one line of the run log; a failing finding stops the
// calculation, a warning does not. The test never changes the task or the
// equation system: both are copied at its start and put back at its end,
// also after an error inside it.

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

// True when no failing finding was made and no error occurred. Lines go to
// the log file through AppendToLog (an empty path: the current run log);
// the lines of the component, element-balance, equation, table and model
// checks begin with the prefix ("... " in the batch calculation of balancing
// periods, empty for interactive callers).
bool IsTaskOK(const QString& logPath, const QString& prefix);

// Element presence at balancing nodes: one line per element that is present
// on one side of a node with real inflow and outflow and absent on the other,
// with a parallel flag (-1 for a node with an element balance, else 0).
void CheckNodeElementBalances(QStringList& lines, QList<int>& flags);

// True when the data that reaction nodes need are available; otherwise false
// with the reason (one or two lines joined by CR LF).
bool CheckReactorData(QString& text);
// True when the element matrix of the task's components can be built.
bool CheckElementMatrixData(QString& text);
// True when the heats of formation of all task components can be obtained.
bool CheckFormationHeatData(QString& text);

// The auxiliary-table references (marker and table ID) of the pre-processing
// functions in use whose look-up fails, each once, sorted.
QStringList ListMissingTableReferences();

}  // namespace voran
