// The run of an export: the results of the solved task, filtered as the
// task's export configuration says, written value by value into the task's
// export target at the time stamp of the balancing period.

#include "exchange/result_export.h"

#include "core/core.h"
#include "exchange/export_run_start.h"
#include "exchange/export_statements.h"
#include "exchange/export_tag_lists.h"
#include "exchange/export_values.h"
#include "exchange/export_variable_lists.h"
#include "exchange/target_batch.h"
#include "solver/solver.h"
#include "sources/sources.h"

#include <QDateTime>

#include <cmath>
#include <optional>
#include <utility>

namespace voran {

namespace {

const QString kTitle = QStringLiteral("RunExport");

// The solved components in the result basis stand in the task while the
// result list is built, when both hold the same components; the task's own
// list comes back on every way out.
class ResultBasisComponents {
public:
    ResultBasisComponents()
    {
        // Equal, non-zero counts are the condition because entries refer to components by
        // position. With 12 solved components against 11 in the task, nothing is swapped and the
        // list is built from the task as it stands.
        swapped_ = gComponentsResultBasis.Count == gTask.Components.Count && gTask.Components.Count > 0;
        if (swapped_)
            std::swap(gTask.Components, gComponentsResultBasis);
    }
    ~ResultBasisComponents()
    {
        // The flag set by the constructor decides, not a new comparison of the counts. A second
        // swap puts both lists back where they were, even when building the result list throws.
        if (swapped_)
            std::swap(gTask.Components, gComponentsResultBasis);
    }
    // A copy would swap once more at its end and leave the task with the wrong list.
    ResultBasisComponents(const ResultBasisComponents&) = delete;
    ResultBasisComponents& operator=(const ResultBasisComponents&) = delete;

private:
    bool swapped_ = false;
};

// A negative code is shown without its sign, as the text already says it is a run-time error: -13
// gives "Error # 13: Run-time error !". Zero means success, and the caller does not ask for a text
// then.
QString resultListFailure(int code)
{
    QString text;
    if (code < 0)
        text = QStringLiteral("Run-time error");
    else if (code == kResultListNoEntry)
        text = QStringLiteral("No variable in the task");
    else if (code == kResultListNoTarget)
        text = QStringLiteral("Export target undefined");
    else if (code == kResultListUnknownTarget)
        text = QStringLiteral("Defined export target unknown");
    else
        text = QStringLiteral("Unspecified error");
    return QStringLiteral("Retrieving task variables failed") + QStringLiteral("\r\n\r\n") + QStringLiteral("Error #") +
           QLatin1Char(' ') + QString::number(std::abs(code)) + QStringLiteral(": ") + text + QStringLiteral(" !");
}

double flowLimit()
{
    double limit = 0;
    // A limit that is empty or not a number becomes 0, and ZeroSmallFlow then changes nothing.
    if (!TryParseNumber(gCfg.FLimit.trimmed(), limit))
        return 0;
    return limit;
}

QString nowStamp()
{
    return LogTimeStamp(QDateTime::currentDateTime());
}

void runLogLine(const QString& line)
{
    AppendReportToRunLog(line);
}

// The time of a failed value as the failure lines show it.
QString failureTime(int sourceIndex, double t, int periodMinutes)
{
    // With a format other than 0 the failure line shows the end of the period itself. Otherwise it
    // shows the stamp that follows from the source's STAMP.
    if (gSources[sourceIndex].FMT != 0)
        return FormatDateTime16(t, true);
    double start = 0;
    return FormatDateTime16(GetExportTime(sourceIndex, t, periodMinutes, start));
}

}  // namespace

double ZeroSmallFlow(Kind kind, double limit, double value)
{
    // The comparison is strict and ignores the sign: with a limit of 0.5, both 0.4 and -0.4 become
    // 0, while 0.5 stays.
    if (IsStreamKind(kind) && limit > std::fabs(value))
        return 0;
    return value;
}

double GetExportTime(int sourceIndex, double t, int periodMinutes, double& start)
{
    // An index beyond the list is not read and counts as stamp 2, the end of the period.
    const int stamp = sourceIndex >= 0 && sourceIndex <= gSources.Count ? gSources[sourceIndex].STAMP : 2;
    return ExportTimeOf(stamp, t, periodMinutes, start);
}

void LogExportFailure(int targetIndex, const QString& tag, const QString& timeText, double value)
{
    // An index out of range leaves the target's name empty, so the failure is still logged.
    const QString id = targetIndex >= 1 && targetIndex <= gTargets.Count ? gTargets[targetIndex].ID : QString();
    runLogLine(GetText(1509) + QLatin1Char(' ') + id + QStringLiteral("; ") + GetText(1001) + QLatin1Char(' ') + tag +
               QStringLiteral("; ") + GetText(2087) + QLatin1Char(' ') + timeText + QStringLiteral("; "));
    runLogLine(QString(9, QLatin1Char(' ')) + GetText(1626) + QLatin1Char(' ') + CStrNumber(value).trimmed() +
               QStringLiteral("; ") + GetText(234));
}

bool ExportAsked()
{
    return gTask.Solved == -1 && !gAppState.LibraryMode && !gTask.Target.trimmed().isEmpty();
}

// Gathers what a run needs before anything is written: both indexes, the result list, the flow
// limit and the time. An empty result means either that no export is asked for or that an error
// has already been shown, so a caller that must tell these apart calls ExportAsked first.
std::optional<ExportRunStart> BeginExportRun(const QString& title)
{
    const QString id = gTask.Target.trimmed();
    if (!ExportAsked())
        return std::nullopt;
    ExportRunStart run;
    run.sourceIndex = FindSourceIndex(id);
    run.targetIndex = FindTargetIndex(id);
    // The same name is looked up among the sources and among the targets. Index 0 means not found,
    // and a run needs both.
    if (run.sourceIndex == 0 || run.targetIndex == 0) {
        ShowError(QStringLiteral("Unknown export target") + QLatin1Char(' ') + QLatin1Char('"') + id +
                      QLatin1Char('"') + QStringLiteral(" !"),
                  title);
        return std::nullopt;
    }
    int code = 0;
    {
        // The inner block ends the swap as soon as the list is built, so the error messages and
        // the steps below see the task's own components again.
        ResultBasisComponents basis;
        code = GetResultVariableList(run.list);
    }
    run.limit = flowLimit();
    if (code != 0) {
        ShowError(resultListFailure(code), title);
        return std::nullopt;
    }
    bool ok = false;
    // At most 16 characters are read, the length of a text such as "31.01.2024 06:00"; anything
    // after that is ignored.
    run.t = ParseDateTimeText(gTask.BalanceEnd.left(16), ok);
    run.periodMinutes = gTask.BalancingPeriod;
    if (!ok) {
        ShowError(GetText(2087) + QLatin1Char(' ') + GetText(1206), title);
        return std::nullopt;
    }
    return run;
}

// An empty result means that the entry is not meant for export, and the caller does not count it
// as a failure. The order matters: the filters judge the value after small flows are zeroed, and
// only a value that passes them is converted for export.
std::optional<double> ExportedValueOf(const ResultEntry& entry, double limit)
{
    if (entry.Tag.isEmpty())
        return std::nullopt;
    double value = ZeroSmallFlow(entry.Kind, limit, entry.Value);
    if (!PassesExportFilters(entry, value))
        return std::nullopt;
    return GetResultValueForExport(entry.ValueKind, KindCode(entry.Kind), value, entry.Index, entry.SubIndex);
}

namespace {
QString& textStoreWorkFile()
{
    // One path shared by the whole program. It stays set until SetTextStoreWorkFile is called
    // again, so whoever sets it must also empty it.
    static QString path;
    return path;
}
}  // namespace

void SetTextStoreWorkFile(const QString& path)
{
    textStoreWorkFile() = path;
}

QString TextStoreWorkFileOfRun()
{
    return textStoreWorkFile();
}

bool UseInSqlTextStore(int targetIndex)
{
    if (targetIndex < 1 || targetIndex > gTargets.Count || gTargets[targetIndex].Kind != source_kind::kInSql)
        return false;
    const QString folder = gTargets[targetIndex].CSV.trimmed();
    return !textStoreWorkFile().isEmpty() && FileExists(textStoreWorkFile()) && !folder.isEmpty() &&
           FolderExists(paths::fromStored(folder));
}

bool RunExport(StatusPanels* form)
{
    const ExportOutcome outcome = ExportResults(form);
    return outcome == ExportOutcome::Partial || outcome == ExportOutcome::Written;
}

ExportOutcome ExportResults(StatusPanels* form)
{
    // Asked here as well, because an empty result of BeginExportRun would otherwise turn "not
    // asked" into "refused".
    if (!ExportAsked())
        return ExportOutcome::NotAsked;
    std::optional<ExportRunStart> run = BeginExportRun(kTitle);
    if (!run)
        return ExportOutcome::Refused;
    const int sourceIndex = run->sourceIndex;
    const int targetIndex = run->targetIndex;
    const double t = run->t;
    const int period = run->periodMinutes;
    // The tag lists come before the preparation of the target, so they are written even when the
    // target then turns out not to be ready.
    if (gTargets[targetIndex].Kind == source_kind::kInSql)
        WriteExportTagLists(gFolders.Task, gTaskFile.Name, run->list);
    // Decided once for the run, so that its values are not split between the text store and the
    // target.
    const bool useTextStore = UseInSqlTextStore(targetIndex);
    QString message;
    if (!PrepareExportTarget(sourceIndex, targetIndex, t, period, message)) {
        ShowError(message, kTitle);
        return ExportOutcome::Refused;
    }

    // The busy pointer exists only with a form. It starts after the last early return and ends
    // before the closing message is shown.
    std::optional<BusyPointer> busy;
    if (form) {
        busy.emplace();
        ShowStatusText(form, GetText(359) + QLatin1Char(' ') + FormatBalanceInterval(gTask.BalanceEnd) +
                                 QStringLiteral(" ..."), 1);
    }
    if (gAppState.AutomaticMode)
        runLogLine(nowStamp() + QStringLiteral(": ") + GetText(359) + QStringLiteral(" ..."));

    int attempted = 0;
    int failed = 0;
    // Values written to a database target count once their batch is
    // committed; a batch whose commit fails is logged value by value.
    TargetBatch batch(sourceIndex);
    QList<std::pair<QString, double>> uncommitted;
    // Counts and logs the values whose commit failed, then empties the list so that none is
    // counted twice. With 10 attempted values, one failed write and a lost batch of three, the
    // report says 4 of 10.
    const auto lose = [&] {
        for (const auto& [tag, value] : std::as_const(uncommitted)) {
            ++failed;
            LogExportFailure(targetIndex, tag, failureTime(sourceIndex, t, period), value);
        }
        uncommitted.clear();
    };
    for (const ResultEntry& e : std::as_const(run->list.Entries)) {
        const std::optional<double> value = ExportedValueOf(e, run->limit);
        if (!value)
            continue;
        ++attempted;
        if (!WriteExportValue(sourceIndex, targetIndex, e.Tag, t, period, *value, useTextStore)) {
            ++failed;
            LogExportFailure(targetIndex, e.Tag, failureTime(sourceIndex, t, period), *value);
            // A value that failed here never enters the uncommitted list, so a later failed commit
            // cannot count it again.
            continue;
        }
        // The value is added before the batch is told of it, because written() may report a failed
        // commit that includes this very value.
        uncommitted.append({e.Tag, *value});
        if (!batch.written())
            lose();
        // Nothing pending means that the values so far are stored, and a later failure no longer
        // concerns them.
        if (batch.pending() == 0)
            uncommitted.clear();
    }
    // The last batch must be committed before FinishExport closes the connection.
    if (!batch.commit(false))
        lose();
    FinishExport(sourceIndex);

    if (form) {
        ShowStatusText(form, QString(), 1);
        busy.reset();
    }
    QString report;
    // Having nothing to export is reported to the user, yet the outcome is still Written because
    // no value failed.
    if (attempted == 0)
        report = QStringLiteral("No value to export!");
    else if (failed > 0)
        report = QStringLiteral("Some tags not exported: ") + QString::number(failed) + QStringLiteral(" of ") +
                 QString::number(attempted) + QStringLiteral(" !");
    if (!report.isEmpty()) {
        if (gAppState.AutomaticMode)
            runLogLine(nowStamp() + QStringLiteral(": ") + report);
        else
            ShowError(report, kTitle);
    }
    return failed > 0 ? ExportOutcome::Partial : ExportOutcome::Written;
}

}  // namespace voran
