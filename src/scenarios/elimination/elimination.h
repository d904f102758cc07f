#pragma once
// Gross-error elimination, the logic of the window frmElim: the suspects that
// the gross-error analysis left in gGridData, the candidates the user chooses
// among them, one trial run per candidate (the task read again from its file,
// the candidate made unmeasured, solved silently), the trials ranked by QMIN,
// and the acceptance of one candidate into the task file for good, recorded in
// the history's log of measurement-type changes.
//
// Every candidate is kept as kind, index and sub-index from the moment it is
// chosen; a suspect that cannot be addressed that way (a reaction extent)
// cannot be chosen. Trials never reach the history or a plant target: they run
// in automatic mode without a listing, and their listing and warnings files
// are deleted afterwards. When the task file cannot be read again the work
// stops: no candidate is ever solved on a task an earlier candidate changed.

#include "core/config/config.h"
#include "core/task/task.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace voran {

class StatusPanels;

// One row of the suspect table.
struct EliminationSuspect {
    QString label;      // kind code padded to 4, then the name ("MF  FEED")
    QString testValue;  // the signed test value, as the analysis wrote it
    QString tag;        // the tag of the measurement definition
    QString kind;       // the kind code of the label ("MF", "C", ...)
    int index = 0;      // the item; for C the stream
    int second = 0;     // for C the component
    bool addressable() const { return index > 0 && (kind != QLatin1String("C") || second > 0); }
};

// The result of one successful trial run.
struct EliminationTrial {
    int suspect = 0;  // position in the suspect list
    double measured = 0;
    double reconciled = 0;
    double sumSquares = 0;
    double qmin = 0;
    int status = 0;  // class of GetResultStatus: 0..3
};

// What the window shows while the trials run. Empty slots do nothing.
struct EliminationProgress {
    std::function<void(const QString& text)> status;  // the status line
    std::function<void(int done, int total)> progress;
    // Lets pending window messages run (where Interrupt takes effect).
    std::function<void()> processEvents;
    std::function<void(int ms)> pause;
};

// Which controls are usable; the window applies them after every action.
struct EliminationButtons {
    bool start = false;
    bool correlationsShown = false;
    bool correlations = false;
    bool stopShown = false;
    bool accept = false;
    bool back = false;
    bool close = true;
    bool excelShown = false;
};

class GrossErrorElimination {
public:
    // Takes the task records the elimination works on, the suspects
    // (gGridData: [row, column], sorted by ascending |test value|; listed
    // last row first), QMIN and redundancy of the solution in memory, the
    // gross-error level, and copies of the task and gTaskFile. The trial runs
    // show their progress in `runPanels` (none when nullptr) and list their
    // stock rows in `stockTable` (see RunBase; the caller's grid).
    void Load(const TaskRecords& records, const Table2D<QString>& suspectTable, StatusPanels* runPanels = nullptr,
              Table2D<QString>* stockTable = nullptr);

    const QList<EliminationSuspect>& suspects() const { return suspects_; }
    // The chosen candidates: positions in the suspect list, in the order chosen.
    const QList<int>& candidates() const { return candidates_; }
    const QList<EliminationTrial>& trials() const { return trials_; }

    // Choosing. Each returns false after a beep when it changed nothing; Add
    // of a suspect that cannot be addressed also says why.
    bool add(int suspect);
    bool addAll();
    // Removes the candidate at `position`; `selected` becomes the position to
    // select afterwards (-1 when the list is empty).
    bool remove(int position, int& selected);
    void removeAll();
    // Puts back the task found at open (the choosing buttons do it first).
    void restoreTaskAtOpen() const;

    // Runs every candidate; returns the trial to select (the lowest QMIN, the
    // earlier of equal ones), -1 when no run succeeded.
    int start(const EliminationProgress& progress);
    // Interrupt: the trials stop before the next candidate.
    void requestStop() { stop_ = true; }
    bool running() const { return running_; }

    // Accepting the candidate of a trial: verified by one more silent run,
    // confirmed by the user, then made unmeasured in the task file (the
    // previous file kept as ".BAK") and logged. Declined and refused leave
    // the task file and the log untouched.
    enum class AcceptResult { NoSelection, Refused, Declined, Failed, Accepted };
    AcceptResult accept(int trial);

    // The meaning of a trial's status class (empty for class 0).
    QString statusExplanation(int trial) const;
    // Writes the results to the print workbook; the path written (empty
    // when nothing was written).
    QString writeExcel(const QString& title) const;
    // Solves the task when it holds no solution (silently, sources loaded);
    // false after the run error's message when that run fails.
    bool ensureSolution() const;
    // The suspects of the candidates in suspect-list order, for the
    // correlation workbook: positions, labels and test values.
    void correlationCandidates(QList<int>& positions, QStringList& labels, QList<double>& values) const;

    EliminationButtons buttons(bool resultsShown, bool resultSelected) const;

    // Texts of the window.
    QString formCaption() const;
    QString suspectLine(int suspect) const;
    QString candidateLine(int position) const;
    QString trialLine(int trial) const;
    static QString suspectHeading();
    static QString trialHeading();
    QString redundancyAfterText() const;
    QString redundancyBeforeText() const;
    QString previousQminText() const;
    QString bestQminText() const;

    // Closing: gGridData emptied, the source connections closed.
    void close();

private:
    bool reopenTask() const;
    void deleteTrialFiles() const;
    void markCandidate(const EliminationSuspect& s) const;

    QList<EliminationSuspect> suspects_;
    QList<int> candidates_;
    QList<EliminationTrial> trials_;
    double previousQmin_ = 0;
    double bestQmin_ = 0;
    double level_ = 0;
    int redundancy_ = 0;
    StatusPanels* runPanels_ = nullptr;
    Table2D<QString>* stockTable_ = nullptr;
    bool stop_ = false;
    bool stopped_ = false;
    bool running_ = false;
    std::optional<TaskRecords> records_;
    TaskModel taskAtOpen_;
    TaskFileSpec fileAtOpen_;
};

// The candidate a label names: kind, index and sub-index in the current task.
// The label is split at its first blank into the kind code and the name; a
// concentration "C   component<stream>" gives the stream and the component. A
// reaction extent (or any other label with "<") addresses nothing.
EliminationSuspect ReadEliminationLabel(const QString& label);

}  // namespace voran
