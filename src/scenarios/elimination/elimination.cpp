// Gross-error elimination: choosing the candidates, their trial runs and the
// acceptance of one of them.
#include "scenarios/elimination/elimination.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "exchange/exchange.h"
#include "history/history.h"
#include "properties/properties.h"
#include "solver/solver.h"
#include "sources/sources.h"
#include "taskfile/taskfile.h"

namespace voran {

namespace {

// How long the error text of a failed run is held, through the pause slot, before the next
// candidate's text replaces it.
constexpr int kPauseAfterFailedRunMs = 1000;

// The state every trial run and the verification of Accept start from: the
// task read again from its file, the candidate unmeasured, sources loaded.
// Trials are silent: automatic mode, no listing, no offers.
void silenceRuns()
{
    // Both flags are global and are not saved here, so a caller must take care of the old values
    // first: start and accept hold a ToolRunGuard, ensureSolution keeps a copy of the flags.
    gAppState.AutomaticMode = true;
    gSilentRun = true;
}

ToolRunResult runCandidate(StatusPanels* panels, Table2D<QString>* stockTable)
{
    // Sources are loaded only when none are present, while the connections are closed after each
    // run, whether it succeeded or not.
    if (gSources.Count == 0)
        LoadSources(QString());
    const ToolRunResult run = RunTaskForTool(panels, stockTable);
    CloseSourceConnections();
    return run;
}

void call(const std::function<void(const QString&)>& f, const QString& text)
{
    if (f)
        f(text);
}

}  // namespace

void GrossErrorElimination::Load(const TaskRecords& records, const Table2D<QString>& suspectTable,
                                 StatusPanels* runPanels, Table2D<QString>* stockTable)
{
    records_.emplace(records);
    runPanels_ = runPanels;
    stockTable_ = stockTable;
    // Candidates and trials refer to suspects by position, so the three lists are emptied
    // together.
    suspects_.clear();
    candidates_.clear();
    trials_.clear();
    if (suspectTable.Upper1() >= 0 && suspectTable.Upper2() >= 0) {
        for (int row = suspectTable.Upper1(); row >= 0; --row) {
            if (suspectTable(row, 0).trimmed().isEmpty())
                continue;
            EliminationSuspect s = ReadEliminationLabel(suspectTable(row, 0));
            // The bounds are last valid indexes, so a table with fewer columns simply leaves the
            // test value or the tag empty.
            if (suspectTable.Upper2() >= 1)
                s.testValue = suspectTable(row, 1).trimmed();
            if (suspectTable.Upper2() >= 3)
                s.tag = suspectTable(row, 3).trimmed();
            suspects_.append(s);
        }
    }
    previousQmin_ = GetQmin();
    // The value the first trial's QMIN is compared with in start.
    bestQmin_ = kMissingValue;
    redundancy_ = gSolver.Redundancy;
    level_ = gSolver.GrossErrorLevel;
    stop_ = stopped_ = running_ = false;
    gGridChanged = 0;
    // Two copies with different uses: restoreTaskAtOpen puts the task back from memory, while
    // reopenTask needs only the file description to read it from disk.
    taskAtOpen_ = records_->task;
    fileAtOpen_ = gTaskFile;
}

void GrossErrorElimination::restoreTaskAtOpen() const
{
    records_->task = taskAtOpen_;
    gTaskFile = fileAtOpen_;
}

bool GrossErrorElimination::add(int suspect)
{
    // The range is tested first, so the later uses of at() get a valid position; a suspect already
    // chosen is refused like a bad position.
    if (suspect < 0 || suspect >= suspects_.size() || candidates_.contains(suspect)) {
        Beep();
        return false;
    }
    if (!suspects_.at(suspect).addressable()) {
        Beep();
        ShowInfo(GetText(9447).arg(suspects_.at(suspect).label), formCaption());
        return false;
    }
    candidates_.append(suspect);
    return true;
}

bool GrossErrorElimination::addAll()
{
    QList<int> all;
    for (int i = 0; i < suspects_.size(); ++i)
        if (suspects_.at(i).addressable())
            all.append(i);
    // The new list replaces the old one in suspect order, so an order chosen by hand is lost: 2, 0
    // of three suspects becomes 0, 1, 2. Lists are compared with their order, so 2, 0, 1 still
    // counts as a change.
    if (all == candidates_) {
        Beep();
        return false;
    }
    candidates_ = all;
    return true;
}

bool GrossErrorElimination::remove(int position, int& selected)
{
    if (position < 0 || position >= candidates_.size()) {
        Beep();
        selected = -1;
        return false;
    }
    candidates_.removeAt(position);
    // The selection stays at the same position or moves to the new last entry: removing position 2
    // of three gives min(2, 1) = 1, and removing the sole entry gives -1.
    selected = std::min(position, int(candidates_.size()) - 1);
    return true;
}

void GrossErrorElimination::removeAll() { candidates_.clear(); }

bool GrossErrorElimination::reopenTask() const
{
    // OpenTask takes no path, so gTaskFile is pointed back at the file found by Load before each
    // reading.
    gTaskFile = fileAtOpen_;
    return OpenTask();
}

void GrossErrorElimination::deleteTrialFiles() const
{
    DeleteFileQuiet(gRunFiles.ResultListing);
    DeleteFileQuiet(gRunFiles.Warnings);
}

void GrossErrorElimination::markCandidate(const EliminationSuspect& s) const
{
    MarkAsUnmeasured(ParseKind(s.kind), s.index, s.second);
}

// Returns a position in trials_, not in candidates_. The two differ once a run fails: if the first
// candidate fails and the second is solved, the second is trial 0.
int GrossErrorElimination::start(const EliminationProgress& progress)
{
    trials_.clear();
    bestQmin_ = kMissingValue;
    stopped_ = false;
    running_ = true;
    bool reopenFailed = false;
    int best = -1;
    {
        // The task is read again from its file below; the solution in memory
        // and every flag are put back at the end.
        ToolRunGuard guard(*records_, ToolRunGuard::Keep {false, true});
        silenceRuns();
        const int total = int(candidates_.size());
        for (int i = 0; i < total; ++i) {
            if (progress.progress)
                progress.progress(i + 1, total);
            const EliminationSuspect& s = suspects_.at(candidates_.at(i));
            call(progress.status, GetText(1191) + u' ' + s.label + QStringLiteral(" ..."));
            // Pending window messages run before stop_ is tested, so an Interrupt clicked during
            // the previous run takes effect before this candidate is touched.
            if (progress.processEvents)
                progress.processEvents();
            if (stop_)
                break;
            if (!reopenTask()) {
                reopenFailed = true;
                break;
            }
            markCandidate(s);
            const ToolRunResult run = runCandidate(runPanels_, stockTable_);
            // A failed run adds no trial; its error is shown for a moment and the next candidate
            // follows.
            if (run.code != 0 || !run.solved) {
                Beep();
                const QString error = run.code != 0 ? GetRunErrorText(run.code) : GetText(1163);
                call(progress.status, error + QStringLiteral(" !"));
                if (progress.pause)
                    progress.pause(kPauseAfterFailedRunMs);
                continue;
            }
            EliminationTrial t;
            t.suspect = candidates_.at(i);
            // The values must be read now, since the next reopening replaces the task that holds
            // them.
            t.measured = GetMeasuredValue(ParseKind(s.kind), s.index, s.second);
            t.reconciled = GetReconciledValue(ParseKind(s.kind), s.index, s.second);
            t.sumSquares = gSolver.SumSquares;
            t.qmin = run.qmin;
            t.status = run.status;
            trials_.append(t);
            // The strict comparison keeps the earlier of equal trials: with QMIN 0.8, 0.5, 0.5 the
            // result is trial 1.
            if (t.qmin < bestQmin_) {
                bestQmin_ = t.qmin;
                best = int(trials_.size()) - 1;
            }
        }
        // One more reading removes the last candidate's mark from the task in memory; it is not
        // repeated when a reading has already failed.
        if (!reopenFailed && !reopenTask())
            reopenFailed = true;
        deleteTrialFiles();
        records_->task.Solved = 0;
        guard.keepCurrentTask();
    }
    running_ = false;
    // stopped_ takes over the request before stop_ is cleared for the next start. A failed reading
    // counts as a stop too, and buttons() then hides the Excel export.
    stopped_ = stop_ || reopenFailed;
    stop_ = false;
    if (reopenFailed)
        ShowError(GetText(9448), formCaption());
    call(progress.status, GetText(stopped_ ? 720 : 722) + QStringLiteral(" !"));
    return best;
}

GrossErrorElimination::AcceptResult GrossErrorElimination::accept(int trial)
{
    if (trial < 0 || trial >= trials_.size()) {
        Beep();
        return AcceptResult::NoSelection;
    }
    // Both are references into the lists, so trials_ and suspects_ must not change while accept
    // runs.
    const EliminationTrial& t = trials_.at(trial);
    const EliminationSuspect& s = suspects_.at(t.suspect);
    const QString caption = GetFormCaption(false, false);
    {
        ToolRunGuard guard(*records_, ToolRunGuard::Keep {false, true});
        silenceRuns();
        bool opened = reopenTask();
        if (opened && GetMeasurementText(ParseKind(s.kind), s.index, s.second) == QLatin1String("Z")) {
            guard.keepCurrentTask();
            // The guard is still alive here, so the flags are put back by hand; otherwise the
            // message would come while the silent mode is on.
            SetToolRunFlags(guard.flags());
            ShowError(GetText(9449).arg(s.label), caption);
            return AcceptResult::Refused;
        }
        if (opened) {
            markCandidate(s);
            runCandidate(runPanels_, stockTable_);
            deleteTrialFiles();
            records_->task.Solved = 0;
        }
        guard.keepCurrentTask();
        if (!opened) {
            SetToolRunFlags(guard.flags());
            ShowError(GetText(9448), formCaption());
            return AcceptResult::Failed;
        }
    }

    // The block above has ended and the guard with it, so the question is asked outside the silent
    // run.
    QString question = GetText(184) + u' ' + s.label + QStringLiteral(": \n") + GetText(127) + QStringLiteral("\n\n");
    if (t.qmin > 1) {
        question += GetText(800) + u' ' + GetText(543) + QStringLiteral(" !\n\n");
        Beep();
    } else {
        question += GetText(1037) + QStringLiteral(".\n");
    }
    question += GetText(633);
    if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, caption) != MsgAnswer::Yes)
        return AcceptResult::Declined;

    // The verification left a marked task in memory, so the lasting change starts again from the
    // file.
    if (!reopenTask()) {
        ShowError(GetText(9448), formCaption());
        return AcceptResult::Failed;
    }
    // The snapshot is attempted only when EnsureTypeLogTable returns false, and accept gives up
    // when that fails as well. It has to precede the marking, so that it records the settings
    // before the change.
    if (!EnsureTypeLogTable(QString()) &&
        !SaveTypeLogSnapshot(NowDateTime(), QLatin1String(kOriginalSettingsText), QLatin1String(kOriginalSettingsText),
                             0)) {
        ShowError(GetText(9450), caption);
        return AcceptResult::Failed;
    }
    markCandidate(s);
    if (!LogMeasTypeChange(ParseKind(s.kind), s.index, s.second)) {
        // No change goes unlogged: the task goes back to its file.
        reopenTask();
        return AcceptResult::Failed;
    }
    const QString path = gTaskFile.Folder + gTaskFile.Name + gTaskFile.Extension;
    // The backup comes before SaveTask, while the file still holds the previous task.
    BackupFile(path, QStringLiteral(".BAK"));
    if (!SaveTask())
        return AcceptResult::Failed;
    deleteTrialFiles();
    records_->task.Solved = 0;
    // The counterpart of the 0 set by Load: the task file has been changed.
    gGridChanged = -1;
    return AcceptResult::Accepted;
}

bool GrossErrorElimination::ensureSolution() const
{
    if (records_->task.Solved == -1)
        return true;
    // The flags are kept by hand instead of by a guard, and are put back before the error message
    // below, so that it does not appear in silent mode.
    const ToolRunFlags flags = CurrentToolRunFlags();
    silenceRuns();
    const ToolRunResult run = runCandidate(runPanels_, stockTable_);
    SetToolRunFlags(flags);
    if (run.code == 0 && run.solved)
        return true;
    Beep();
    ShowError(run.code != 0 ? GetRunErrorText(run.code) : GetText(1163), GetFormCaption(false, false));
    return false;
}

void GrossErrorElimination::correlationCandidates(QList<int>& positions, QStringList& labels,
                                                  QList<double>& values) const
{
    positions.clear();
    labels.clear();
    values.clear();
    // Walks the suspects and not the candidates, which gives suspect order: candidates chosen as
    // 3, 1 come out as 1, 3. The three lists stay parallel.
    for (int i = 0; i < suspects_.size(); ++i) {
        if (!candidates_.contains(i))
            continue;
        positions.append(i);
        labels.append(suspects_.at(i).label);
        double value = 0;
        TryParseNumber(suspects_.at(i).testValue, value);
        values.append(value);
    }
}

// Candidates and trials keep their positions into the emptied suspect list, so their lines may be
// asked for again only after a new Load.
void GrossErrorElimination::close()
{
    ResetGridData();
    CloseSourceConnections();
    suspects_.clear();
}

}  // namespace voran
