#pragma once
// The history database of a Monte Carlo analysis, the task's own history file
// under the name task@MC beside the task: made afresh for every analysis,
// each solved run stored in it at the start of its period, and read by the
// history set-up dialog and the trends while MonteCarloHistoryScope lives.

#include "analysis/analysis.h"
#include "history/history.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <utility>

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

// The solved runs of an analysis into the Monte Carlo history of the task
// named `ownName`, each for its balancing period, within a
// MonteCarloHistoryScope. The rows of a run are taken from the solved task
// when it is kept (SaveMonteHist) and stored with those of the runs before it
// in groups of kRunsPerCommit: every run whole in one transaction, many runs
// in each.
// The groups are stored by a thread of their own (HistoryPeriodQueue) while
// the next runs are solved, in the order of the runs; a group that fails
// leaves its line in the run log and the others are stored all the same.
// The file is filled afresh, one period after another, so the indexes of
// its values are dropped while the runs go in and made once by Flush (and
// the end of the object's life), which also stores the rest; a file that a
// program stopped midway leaves gets them when it is next opened. The
// lookup by tag stays when a run's rows carry at most `fewTags` different
// tags (an empty one counts): each run then adds its rows at the end of as
// many parts of it. Given the number of runs the analysis makes, the store
// takes the runs of a group that would end with the last run in groups of
// kLastRunsPerCommit, so that little is left to store after the last run.
class MonteCarloRunStore {
public:
    static constexpr int kRunsPerCommit = 25;
    static constexpr int kLastRunsPerCommit = 5;
    static constexpr int kFewTags = 16;
    explicit MonteCarloRunStore(const QString& ownName, int runs = 0, int fewTags = kFewTags);
    ~MonteCarloRunStore();
    MonteCarloRunStore(const MonteCarloRunStore&) = delete;
    MonteCarloRunStore& operator=(const MonteCarloRunStore&) = delete;

    // Keeps the run held in `task`, the task the analysis solves (all its
    // results); false when the task is not solved or has no period end, the
    // history cannot be opened, or a group of runs was not stored (the run
    // log says why).
    bool SaveMonteHist(const TaskModel& task);
    // Stores the runs kept, waits for the store to end and makes the
    // indexes; false when the history cannot be opened, a group of runs was
    // not stored (the run log says why; none of its runs is then) or the
    // indexes could not be made.
    bool Flush();

private:
    // Opens the store for the first group of runs, `runs`.
    bool open(const QList<HistPeriodRows>& runs);
    bool store();
    bool logFailures();
    bool makeIndexes();

    // The runs change values only: the nodes' streams are sorted by name
    // once for the imbalance rows, and the streams' units and tags are read
    // once for their rows.
    FixedNodeLinks links_;
    FixedHistoryTexts texts_;
    QString ownName_;
    int runs_;
    int fewTags_;
    // The runs kept so far.
    int kept_ = 0;
    QString path_;
    QList<HistPeriodRows> pending_;
    std::unique_ptr<HistoryPeriodQueue> queue_;
    // The file held no value when the first run went in; its value indexes
    // are dropped until Flush. The periods handed over so far, whose rows a
    // plain insert must not repeat.
    bool fresh_ = false;
    bool unindexed_ = false;
    QSet<std::pair<double, int>> stored_;
};

}  // namespace voran
