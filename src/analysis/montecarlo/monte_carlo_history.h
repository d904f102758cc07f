#pragma once
// The history database of a Monte Carlo analysis, the task's own history file
// under the name task@MC beside the task: made afresh for every analysis,
// each solved run stored in it at the start of its period, and read by the
// history set-up dialog and the trends while MonteCarloHistoryScope lives.

#include <QString>

namespace voran {

// The task name of the Monte Carlo history: the task's own name and "@MC".
QString MonteCarloHistoryName(const QString& ownName);

// Replaces the Monte Carlo history of the task by an empty one: the old file
// goes, the history template of CONF (TEMP_HST) is copied when there is one,
// and every history table is made. False, after a beep, when the old file
// cannot be removed (another program holds it open) or the new one cannot be
// made; the history is closed either way.
bool CreateHistoryMC(const QString& folder, const QString& ownName);

// While it lives the history services work on the task's own history file,
// not on a shared history source that the task names: the source is set
// aside. The history is closed at both ends and the state of the task's
// history (its flags and its id in a shared history) given back at the end.
class MonteCarloHistoryScope {
public:
    MonteCarloHistoryScope();
    ~MonteCarloHistoryScope();
    MonteCarloHistoryScope(const MonteCarloHistoryScope&) = delete;
    MonteCarloHistoryScope& operator=(const MonteCarloHistoryScope&) = delete;

private:
    QString source_;
    bool available_ = false;
    bool existsAtOpen_ = false;
    int taskId_ = 0;
};

// Stores the solved task of the run (gTask, all its results) in the Monte
// Carlo history of the task named `ownName`, for the run's balancing period;
// the history stays open for the next run. All rows of the run are one
// transaction. Call it within a MonteCarloHistoryScope. False when the
// history cannot be opened or the rows were not stored (the run log says
// why).
bool SaveMonteHist(const QString& ownName);

}  // namespace voran
