#include "startup/batch_periods.h"

#include "core/core.h"
#include "exchange/exchange.h"
#include "history/history.h"
#include "properties/properties.h"
#include "solver/solver.h"
#include "sources/sources.h"
#include "startup/app_startup.h"
#include "startup/run_signals.h"
#include "taskfile/taskfile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <exception>
#include <optional>

namespace voran {

bool gEliminationWindowCanShow = true;

namespace {

// The word of a library-mode run, else the language text.
QString runWord(const char* english, int number)
{
    return gAppState.LibraryMode ? QString::fromLatin1(english) : GetText(number);
}

// Marks the period loop for the solver, and clears the mark however the loop ends.
struct SilentRun {
    SilentRun() { gSilentRun = true; }
    ~SilentRun() { gSilentRun = false; }
    SilentRun(const SilentRun&) = delete;
    SilentRun& operator=(const SilentRun&) = delete;
};

// Before anything is validated the day's run log of the task is started, so
// that a refused run leaves its lines in LOGBOOK: in the root the run would
// use, or the program's own when the path names no root it may use. Nothing
// is written beside a path that is refused.
void startRunLogOfPath(const QString& taskPath)
{
    const BatchTaskPlace place = LocateBatchTask(taskPath, paths::programRoot());
    const QString root = BatchRootOf(place, paths::programRoot());
    gFolders.Root = root.isEmpty() ? paths::programRoot() : root;
    gFolders.Logbook = FolderBelow(gFolders.Root, folder_names::kLogbook);
    QDir().mkpath(gFolders.Logbook);
    gTaskFile.Name = place.name.isEmpty() ? QStringLiteral("???") : place.name;
    StartRunLog(QDate::currentDate(), gTaskFile.Name);
}

// A run that does not start writes its lines under a header of its own, with
// the time, so that they never read as part of another run's log.
BatchRunResult refused(BatchRunResult result, int code, const QString& taskPath)
{
    result.code = code;
    startRunLogOfPath(taskPath);
    AppendToLog(QString(), QStringList {QString(), RunHeadLine(gTaskFile.Name, GetText(9441))});
    return result;
}

// The gross-error file of the task: title block, balance header and the
// heading, text 1036 underlined. It always holds the latest period only.
void startGrossErrorFile(const QString& path)
{
    WriteReportTitleFile(path);
}

// The statuses, flags and tolerances of the task as opened, back in the task,
// so that every period starts from the task's own measurement types.
void restoreStatuses(const TaskModel& opened)
{
    const auto copyList = [](VariableList& to, const VariableList& from) {
        if (to.Type.size() == from.Type.size())
            to.Type = from.Type;
        if (to.MaxError.size() == from.MaxError.size())
            to.MaxError = from.MaxError;
    };
    copyList(gTask.Streams, opened.Streams);
    copyList(gTask.Temperatures, opened.Temperatures);
    copyList(gTask.Pressures, opened.Pressures);
    copyList(gTask.Wetnesses, opened.Wetnesses);
    copyList(gTask.Roughnesses, opened.Roughnesses);
    copyList(gTask.Auxiliaries, opened.Auxiliaries);
    if (gTask.Components.ConcType.Upper1() == opened.Components.ConcType.Upper1() &&
        gTask.Components.ConcType.Upper2() == opened.Components.ConcType.Upper2()) {
        gTask.Components.ConcType = opened.Components.ConcType;
        gTask.Components.ConcMaxError = opened.Components.ConcMaxError;
    }
}

// The table of suspect measurements.
Table2D<QString> analyseGrossErrors(const QString& path)
{
    Table2D<QString> suspects;
    const auto& analysis = batchCalculationServices().grossErrorAnalysis;
    if (!analysis) {
        AppendLinesToFile(path, QStringList {QStringLiteral(" The gross error analysis is not available in this build."),
                                             QString()});
        return suspects;
    }
    const TaskModel keptTask = gTask;
    const EquationSystem keptSolver = gSolver;
    gTask = gTaskSolvedInternal;
    gSolver.GrossErrorLevel = 0.1;
    analysis(path, suspects);
    gTask = keptTask;
    gSolver = keptSolver;
    return suspects;
}

// GEE: the result of the last period calculated goes to the error
// management; with a gross error its suspects go to the elimination window,
// after a warning. A run that calculated no period has no result to give.
void handOverToErrorManagement(BatchRunResult& result, double qmin, const Table2D<QString>& suspects)
{
    if (qmin < 0)
        return;
    gBatch.Qmin = qmin;
    if (qmin <= 1) {
        gBatch.ResultMessage = GetText(1037) + QLatin1Char('.');
        return;
    }
    gGridData = suspects;
    MsgBox(GetText(543).toUpper() + QStringLiteral(" !\n") + GetText(555) + QStringLiteral(" = ") + FormatAdaptive(qmin),
           MsgButtons::Ok, MsgIcon::Exclamation, gTaskFile.Name);
    if (!gEliminationWindowCanShow) {
        // The window exists; a start without a display cannot show it.
        result.stopLine = QStringLiteral("There is no display to open the gross error elimination window on "
                                         "(set DISPLAY or WAYLAND_DISPLAY).");
        AppendToLog(QString(), result.stopLine);
        result.windowMissing = true;
    } else if (!messages().showModal(QStringLiteral("frmElim"))) {
        ReportNotYetAvailable(QStringLiteral("The gross error elimination window"));
        result.serviceMissing = true;
    }
    ResetGridData();
}

// The first year a date text of a batch run may name: the calendar of the
// program's date-time values begins with the last days of 1899.
constexpr int kFirstAcceptedYear = 1900;

// A time of day "hh:nn" or "hh:nn:ss" ("." may stand for ":") that a clock
// shows, from 00:00 to 23:59, or 24:00 for the end of the day; an hour or a
// minute beyond them is refused, not carried into the next day.
bool isClockTime(const QString& text)
{
    static const QRegularExpression clock(QStringLiteral("^(\\d{1,2})[:.](\\d{1,2})(?:[:.](\\d{1,2}))?$"));
    const QRegularExpressionMatch m = clock.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    const int hours = m.captured(1).toInt();
    const int minutes = m.captured(2).toInt();
    const int seconds = m.captured(3).toInt();
    if (hours == 24)
        return minutes == 0 && seconds == 0;
    return hours < 24 && minutes < 60 && seconds < 60;
}

// A date-time text of a batch run: "dd.mm.yyyy" (or "yyyy.mm.dd") with a real
// calendar date of a four-digit year from 1900 on, and a time from the twelfth
// character on. A fifth digit of the year is refused, not read as a time.
bool readBatchDateTime(const QString& text, double& value)
{
    if (text.size() > 10 && text.at(10).isDigit())
        return false;
    if (text.size() > 11 && !isClockTime(text.mid(11)))
        return false;
    bool ok = false;
    value = ParseDateTimeText(text, ok);
    return ok && DatePartsOf(value).year >= kFirstAcceptedYear;
}

// Start and end of the range; false for a text that is no accepted
// date-time or a start in the future. Without either text `given` is false
// and the range is settled once the task's period is known (the last
// complete period).
bool readRange(const QString& startText, const QString& endText, double& start, double& end, bool& given,
               bool& swapped)
{
    given = !startText.isEmpty() || !endText.isEmpty();
    swapped = false;
    if (!startText.isEmpty() && !readBatchDateTime(startText, start))
        return false;
    if (!endText.isEmpty() && !readBatchDateTime(endText, end))
        return false;
    if (!startText.isEmpty() && !endText.isEmpty()) {
        swapped = start > end;
        if (swapped)
            std::swap(start, end);
    } else if (!startText.isEmpty()) {
        end = start;
    } else if (!endText.isEmpty()) {
        start = end;
    } else {
        return true;
    }
    return start <= NowDateTime();
}

}  // namespace

BatchRunResult RunBatchPeriods(int variant, const QString& taskPath, const QString& startText,
                               const QString& endText, int step)
{
    // The run's logs stay open until it ends, and its settings files are
    // read once.
    const LogFilesKeptOpen keptLogs;
    const SettingsReadOnce settingsOnce;
    BatchRunResult result;
    const QString path = taskPath.trimmed();
    const QString startTrimmed = startText.trimmed();
    const QString endTrimmed = endText.trimmed();
    step = std::abs(step);

    if (path.isEmpty() || !paths::exists(path) || paths::isFolder(path))
        return refused(result, kBatchUnknownFile, path);
    const BatchTaskPlace place = LocateBatchTask(path, paths::programRoot());
    if (place.root.isEmpty())
        return refused(result, kBatchBadPath, path);
    // A task path names another root only when that is an installation of
    // its own; a run never builds a program tree beside a task.
    if (BatchRootOf(place, paths::programRoot()).isEmpty()) {
        result = refused(result, kBatchBadPath, path);
        result.stopLine = GetRunErrorText(kBatchBadPath) + QStringLiteral(": ")
            + GetText(9506).arg(EchoedText(place.root), paths::programRoot());
        AppendToLog(QString(), result.stopLine);
        return result;
    }
    double start = 0, end = 0;
    bool datesGiven = false;
    bool datesSwapped = false;
    if (!readRange(startTrimmed, endTrimmed, start, end, datesGiven, datesSwapped))
        return refused(result, kBatchBadDates, path);

    // One run per task: a second run must not start the logs of the first anew.
    const BatchSignalGuard stopSignals;
    TaskRunLock lock(path);
    const TaskRunLock::Outcome locked = lock.acquire(kTaskLockWaitSeconds * 1000);
    if (locked == TaskRunLock::Outcome::Held) {
        result = refused(result, kBatchTaskHeld, path);
        result.stopLine = GetText(9184) + QStringLiteral(" (") + lock.holder()
            + QStringLiteral("): this run waited %1 s for it and ends.").arg(kTaskLockWaitSeconds);
        AppendToLog(QString(), result.stopLine);
        return result;
    }

    if (!InitApplication(path)) {
        result = refused(result, kBatchOpenFailed, path);
        result.stopLine = GetRunErrorText(kBatchOpenFailed);
        AppendToLog(QString(), result.stopLine);
        return result;
    }
    if (locked == TaskRunLock::Outcome::NotPossible)
        AppendToLog(QString(), QStringLiteral("The lock file %1 cannot be made: another run of this task is not "
                                              "kept out.")
                                   .arg(EchoedText(lock.path())));
    startGrossErrorFile(gRunFilesLog.GrossErrorReport);

    result.code = kBatchOpenFailed;
    if (!OpenTask()) {
        // The lines go into the log the run started, also past midnight.
        StartRunLog(RunLogDate());
        const QStringList lines {GetRunErrorText(kBatchOpenFailed), GetText(1367)};
        AppendToLog(QString(), lines);
        AppendToLog(gRunFilesLog.Warnings, lines);
        AppendLinesToFile(gRunFilesLog.GrossErrorReport, QStringList {GetText(1367)});
        gAppState.TaskModified = false;
        ShutdownApplication();
        // Each line shortened on its own: a long damaged item never cuts off
        // the line and field that follow it.
        QStringList failure;
        for (const QString& part : gTaskOpenFailure.split(u'\n', Qt::SkipEmptyParts))
            failure.append(EchoedText(part));
        result.stopLine = GetRunErrorText(kBatchOpenFailed) + QStringLiteral(": ") + failure.join(u' ');
        return result;
    }
    const int period = gTask.BalancingPeriod;
    if (period < 1) {
        result.stopLine = QStringLiteral("The task has no balancing period.");
        AppendToLog(QString(), result.stopLine);
        gAppState.TaskModified = false;
        ShutdownApplication();
        return result;
    }

    result.code = kBatchOk;
    if (!gBatchExportPref.isEmpty()) {
        gCfg.ExportPrefix = gBatchExportPref;
        gTaskData.ExportPrefix = gBatchExportPref;
    }
    if (gBatchMaxStatus > 0) {
        gSolver.STATUSMAX = gBatchMaxStatus;
        gSolverLimits.StatusMax = gBatchMaxStatus;
    }

    // Dates in the wrong order are run in the right one; the log says so,
    // so that a scheduler's mistake is seen.
    if (datesSwapped)
        AppendToLog(QString(), QStringLiteral("/d1 (%1) lies after /d2 (%2): the two were swapped. /d1 names the start "
                                              "of the first period, /d2 the start of the last one.")
                                   .arg(EchoedText(startTrimmed), EchoedText(endTrimmed)));

    // The register of sources is read once for the whole run.
    LoadSources(QString());
    const bool importOnlyAtStart = gImportOnly;

    const TaskModel opened = gTask;
    gTaskSaved = gTask;
    gLayoutSaved = gLayout;

    if (!datesGiven) {
        end = AddMinutes(LastIntervalEnd(period, gTask.StartingHour, 0, 0), -period);
        start = end;
    }
    bool daily = false;
    AlignBatchDates(step == 0 ? period : step, start, end, daily);

    const QString warnings = gRunFilesLog.Warnings;
    const QString grossErrors = gRunFilesLog.GrossErrorReport;
    const QString word = runWord("Balance", 482);
    const SilentRun silent;
    // One connection to the history for the whole run; it closes before the
    // run's end line.
    std::optional<HistoryKeptOpenForRun> history;
    history.emplace();
    // Compared to the whole second.
    const auto notLater = [](double a, double b) { return std::llround(a * 86400.0) <= std::llround(b * 86400.0); };
    QString lastPeriod;
    // SIGINT or SIGTERM: the run ends between two periods, saying after which.
    const auto stoppedBySignal = [&] {
        const int signal = PendingStopSignal();
        if (signal == 0 || result.interruptedBy != 0)
            return result.interruptedBy != 0;
        result.interruptedBy = signal;
        result.stopLine = QStringLiteral("interrupted by signal %1 ").arg(signal)
            + (lastPeriod.isEmpty() ? QStringLiteral("before the first period")
                                    : QStringLiteral("after period ") + lastPeriod);
        AppendToLog(QString(), QStringList {QString(), result.stopLine});
        // The warnings copy leaves out lines that show a period; this one belongs there.
        AppendLinesToFile(warnings, QStringList {result.stopLine, QString()});
        return true;
    };
    const auto nextPeriod = [&](double t) { return daily ? t + 1 : AddMinutes(t, period); };
    // A period that has not ended yet has no values to balance: the range
    // ends with the last period that has, and the run log says how many
    // were left out.
    const double now = NowDateTime();
    int notEnded = 0;
    // What the last period calculated hands to the error management (GEE).
    double lastQmin = -1;
    Table2D<QString> lastSuspects;
    for (double t = start; notLater(t, end) && !stoppedBySignal();) {
        if (!notLater(AddMinutes(t, period), now)) {
            for (double u = t; notLater(u, end); u = nextPeriod(u))
                ++notEnded;
            break;
        }
        ++result.periods;
        gAppState.DataTime = FormatDateTime16(AddMinutes(t, period), true);
        gTask.BalanceEnd = gAppState.DataTime;
        startGrossErrorFile(grossErrors);
        lastPeriod = FormatBalanceInterval(gAppState.DataTime, period);
        const QString line = word + QStringLiteral(": ") + lastPeriod;
        AppendToLog(QString(), QStringList {QString(), line});
        AppendToLog(warnings, QStringList {line, QString()});

        // The gross-error file and the warnings speak of this period only: a
        // period that failed is not judged by the QMIN of an earlier one.
        double periodQmin = -1;
        bool periodSolved = false;
        const PeriodOutcome outcome = CalculateBatchPeriod(variant);
        if (outcome.calculated()) {
            result.solved = periodSolved = gTask.Solved == -1;
            result.qmin = periodQmin = GetQmin();
            AppendToLog(QString(), QString());
            ++result.calculated;
            // Results that could not be stored or exported are counted
            // apart; the run log says why.
            if (outcome.historyFailed || outcome.exportFailed)
                ++result.undelivered;
        }
        result.serviceMissing = result.serviceMissing || outcome.serviceMissing;

        t = nextPeriod(t);
        restoreStatuses(opened);
        // The start values a variant calculation left for the next period.
        ApplyBatchValues(gBatchValues);
        gBatchValues = EmptyStringTable(9);

        Table2D<QString> suspects;
        if (periodQmin > 1) {
            suspects = analyseGrossErrors(grossErrors);
        } else if (periodSolved) {
            AppendLinesToFile(grossErrors, QStringList {QStringLiteral("    ") + SpaceOutText(GetText(1037)) +
                                                      QLatin1Char(' '),
                                                  QString()});
        }
        WritePeriodWarnings(warnings, periodQmin);
        if (periodQmin >= 0) {
            lastQmin = periodQmin;
            lastSuspects = suspects;
        }
        gTask.Variant.Id = 0;
        gTask.Variant.Description.clear();
        gTask.Variant.Param = 0;
        RaiseTestSignalAfterPeriod(result.periods);
        // A calculation that left no results at all ends the run.
        if (outcome.result == PeriodResult::NoResults) {
            result.stopLine = QStringLiteral("The calculation left no results: the run ends after period ") + lastPeriod;
            AppendToLog(QString(), QStringList {QString(), result.stopLine});
            break;
        }
    }
    if (notEnded > 0)
        AppendToLog(QString(), QStringList {QString(), GetText(9440).arg(notEnded)});
    if (gBatch.Mode == QLatin1String("GEE"))
        handOverToErrorManagement(result, lastQmin, lastSuspects);
    stoppedBySignal();
    history.reset();
    // The batch never only stores imported values: the mark that a run
    // without results leaves does not outlast the run.
    gImportOnly = importOnlyAtStart;
    CloseSourceConnections();

    AppendToLog(QString(), QStringList {RunHeadLine(gTaskFile.Name, runWord("End", 512)), QString()});
    gAppState.TaskModified = false;
    if (gBatch.Mode != QLatin1String("GEE"))
        ShutdownApplication();
    return result;
}

void WritePeriodWarnings(const QString& warningsFile, double qmin)
{
    if (qmin > 1) {
        AppendToLog(warningsFile, QStringList {GetText(543).toUpper(),
                                               QStringLiteral("   ") + GetText(555) + QStringLiteral(" = ") +
                                                   FormatAdaptive(qmin),
                                               QString()});
    }
    // The lists speak of this period's solution: a period that was not
    // calculated has none (qmin -1), and the last one would mislead.
    if (qmin < 0)
        return;
    const BatchCalculationServices& services = batchCalculationServices();
    const TaskModel kept = gTask;
    gTask = gTaskSolvedInternal;
    for (const auto* write : {&services.writeClassification, &services.writeNegativeFlows,
                              &services.writeConcentrationsOutOfRange}) {
        if (!*write)
            continue;
        try {
            (*write)(warningsFile);
        } catch (const std::exception&) {
            // a list that cannot be written leaves the others and the run alone
        }
    }
    gTask = kept;
}

}  // namespace voran
