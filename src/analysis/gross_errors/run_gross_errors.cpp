/*
 * Runs the gross-error command around the two analyses: it settles the level, makes the solved
 * copy in internal units the current task, runs one analysis, shows the outcome and puts the
 * globals back. The analyses read gTask and gSolver directly, so the copies taken before and
 * restored after are what keeps the user's task intact. Windows are reached through callbacks in
 * grossErrorWindows, and the command copes with those that are not set. FindGrossErrorSuspects
 * does the same swap for a given level, without any dialog of its own.
 */
#include "analysis/gross_errors/run_gross_errors.h"

#include "analysis/gross_errors/gross_error_report.h"
#include "analysis/gross_errors/normalized_adjustments.h"
#include "core/appinfo/appinfo.h"
#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "solver/solver.h"

namespace voran {

namespace {

QString caption() { return GetFormCaption(false, false); }

// Says that a window of this command is missing: in a box interactively,
// in the run log otherwise.
void notAvailable(const QString& what)
{
    if (gAppState.unattended())
        ReportNotYetAvailable(what);
    else
        ShowInfo(NotYetAvailableText(what), caption());
}

// Step 2: the level of the analysis; false when the command ends here.
bool chooseLevel(int mode)
{
    EquationSystem& s = gSolver;
    // An unattended run can't answer a dialog, so it takes the default level and leaves before the
    // checks that show a message.
    if (gAppState.unattended()) {
        s.GrossErrorLevel = kDefaultGrossErrorLevel;
        return true;
    }
    // Mode 0, the normalized adjustments, needs no significant sum of squares and skips this test.
    if (mode != 0 && !IsPositive(s.SumSquares - s.QminCritical)) {
        ShowInfo(GetText(1037), caption());
        return false;
    }
    const auto& pick = grossErrorWindows().pickLevel;
    if (!pick) {
        notAvailable(QStringLiteral("Choosing the gross error level"));
        return false;
    }
    const std::optional<QString> answer = pick(CStrNumber(kDefaultGrossErrorLevel));
    // No answer ends the command quietly; an answer that isn't a number ends it with a beep, and
    // the level stays as it was.
    if (!answer)
        return false;
    double level = 0;
    if (!TryParseNumber(*answer, level)) {
        Beep();
        return false;
    }
    s.GrossErrorLevel = level;
    return true;
}

// Step 6 for the normalized adjustments: the report, or why there is none.
void showNormalizedAdjustments(int result, const QString& report)
{
    // Every other result opens the file, failures included, since the error text is written at its
    // end.
    if (result == kNoAdjustmentListed)
        ShowInfo(GetText(2018), caption());
    else
        BrowseTextFile(report);
}

// Step 6: what an interactive user sees of the result.
void showResult(int result, const QString& report, TaskModel& keptTask)
{
    switch (result) {
    case kGrossErrorReportWritten: {
        BrowseTextFile(report);
        const MsgAnswer answer = MsgBox(GetText(1186) + QLatin1Char('\n') + GetText(1187), MsgButtons::OkCancel,
                                        MsgIcon::Question, caption());
        if (answer != MsgAnswer::Ok)
            return;
        const auto& eliminate = grossErrorWindows().showElimination;
        if (!eliminate) {
            notAvailable(QStringLiteral("The gross error elimination"));
            return;
        }
        eliminate();
        // The caller overwrites gTask with keptTask afterwards, so a solved state changed by the
        // elimination would be lost without this copy.
        keptTask.Solved = gTask.Solved;
        return;
    }
    case kNoGrossError:
        ShowInfo(GetText(1037), caption());
        return;
    case kNoSuspectFound:
        ShowInfo(GetText(543) + QLatin1Char('\n') + GetText(601), caption());
        return;
    // Failures arrive here as negative numbers; the report itself tells what went wrong.
    default:
        BrowseTextFile(report);
        return;
    }
}

}  // namespace

// One shared instance, created on first use. It is returned by reference so that callbacks set by
// the windows are seen by the code here.
GrossErrorWindows& grossErrorWindows()
{
    static GrossErrorWindows windows;
    return windows;
}

bool FindGrossErrorSuspects(double level, Table2D<QString>& suspects)
{
    const TaskModel keptTask = gTask;
    const TaskModel keptSolved = gTaskSolved;
    const EquationSystem keptSolver = gSolver;
    gTask = gTaskSolvedInternal;
    // The level is written to the global record, and restoring keptSolver below takes it back out.
    gSolver.GrossErrorLevel = level;
    const int result = AnalGErr(gRunFiles.GrossErrorReport, suspects);
    gTask = keptTask;
    gTaskSolved = keptSolved;
    gSolver = keptSolver;
    // False covers a failed run as well as one without suspects; the caller can't tell them apart
    // from this value.
    return result == kGrossErrorReportWritten;
}

int RunGErr(int mode, Table2D<QString>& suspects)
{
    WriteDebugLog(QStringList {QStringLiteral("RunGErr - in")});
    if (!chooseLevel(mode))
        return 0;

    // Cleared so that a nonzero value after the analysis means the grid was changed during this
    // command; the earlier value is put back at the end.
    gGridChangedSaved = gGridChanged;
    gGridChanged = 0;
    TaskModel keptTask = gTask;
    TaskModel keptSolved = gTaskSolved;
    // Copied after chooseLevel, so the restored record still holds the chosen level.
    const EquationSystem keptSolver = gSolver;
    gTask = gTaskSolvedInternal;

    const QString report = gRunFiles.GrossErrorReport;
    const int result = mode == 0 ? AnalNormAdjust(report, suspects) : AnalGErr(report, suspects);
    if (!gAppState.unattended()) {
        if (mode == 0)
            showNormalizedAdjustments(result, report);
        else
            showResult(result, report, keptTask);
    }

    // A changed grid makes the current task the one to keep. The kept copies are exchanged here so
    // that the restore below installs the changed task, and the old solution, which no longer
    // belongs to it, gives way to gTaskEmpty.
    if (gGridChanged != 0) {
        keptTask = gTask;
        gTaskSaved = gTask;
        gLayoutSaved = gLayout;
        keptSolved = gTaskEmpty;
        if (grossErrorWindows().refreshMainWindow)
            grossErrorWindows().refreshMainWindow();
    }

    gTask = keptTask;
    gTaskSolved = keptSolved;
    gSolver = keptSolver;
    ResetGridData();
    gGridChanged = gGridChangedSaved;
    WriteDebugLog(QStringList {QStringLiteral("RunGErr - out")});
    return result;
}

}  // namespace voran
