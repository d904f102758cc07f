// The PUMP run of a parsed command line.
#include "startup/batch_modes.h"

#include "core/config/config.h"
#include "core/folders/folders.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "exchange/exchange.h"
#include "startup/app_startup.h"
#include "startup/entry_steps.h"
#include "startup/login.h"
#include "startup/mode_parsers.h"

#include <QDateTime>
#include <QDir>

namespace voran {

namespace {

QString stamped(const QString& text)
{
    return LogTimeStamp(QDateTime::currentDateTime()) + QStringLiteral(": ") + text;
}

QString quoted(const QString& text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// The folders of the root (VORAN_HOME or the executable's folder), made
// where they are missing.
void setPumpingFolders()
{
    gFolders.Root = paths::programRoot();
    SetFolderPaths();
    for (const QString& folder : {gFolders.Logbook, gFolders.Conf, gFolders.Data})
        QDir().mkpath(folder);
}

}  // namespace

int RunCommandLinePumping(const PumpRequest& request)
{
    gAppState.AutomaticMode = true;
    gAppState.LibraryMode = false;
    setPumpingFolders();
    EnsureBatchRunLog();
    // The cipher key of the stored passwords, before the register is read.
    InitConfiguration();

    QString owner = GetLoginUserName();
    if (owner.isEmpty())
        owner = QStringLiteral("(unknown)");
    AppendToLog(QString(), stamped(QStringLiteral("PUMP started by ") + owner + QStringLiteral(": source ") +
                                   quoted(request.Source) + QStringLiteral(", target ") + quoted(request.Target) +
                                   QStringLiteral(", definitions ") + quoted(request.DefinitionFile)));

    PumpRun run;
    run.StartText = request.StartText;
    run.EndText = request.EndText;
    run.PeriodMinutes = request.Step;
    run.SourceId = request.Source;
    run.TargetId = request.Target;
    run.DefinitionFile = request.DefinitionFile;
    run.Average = request.AllValues;
    run.Convert = request.ReplaceValues;
    const PumpOutcome outcome = RunPumping(run);

    const PumpCounters& c = outcome.Counters;
    const QString logPart = QStringLiteral("; log ") + quoted(outcome.LogPath);
    int status = kExitFailed;
    QString problem;
    switch (outcome.End) {
    case PumpEnd::NotStarted:
        problem = outcome.Reason;
        AppendToLog(QString(), stamped(QStringLiteral("PUMP did not start")));
        break;
    case PumpEnd::Refused:
        problem = QStringLiteral("Pumping refused: ") + outcome.Reason + logPart;
        AppendToLog(QString(), stamped(problem));
        break;
    case PumpEnd::Interrupted:
        problem = QStringLiteral("Pumping interrupted: ") + outcome.Reason + logPart;
        AppendToLog(QString(), stamped(problem));
        break;
    case PumpEnd::Completed: {
        // A run that copied only part of what it was asked says so in its
        // last line; one that copied nothing, or whose list had lines it
        // refused, fails.
        QString partial;
        if (c.Exported > 0 && c.Exported < c.Values)
            partial = QStringLiteral(" (partial: %1 of %2 values not exported)").arg(c.Values - c.Exported).arg(c.Values);
        AppendToLog(QString(), stamped(QStringLiteral("PUMP ended: %1 values, %2 exported, %3 excluded, %4 failed")
                                           .arg(c.Values)
                                           .arg(c.Exported)
                                           .arg(c.Excluded)
                                           .arg(c.Failed) +
                                       partial + logPart));
        if (c.Failed > 0)
            problem = QStringLiteral("%1 of %2 values could not be written to the target").arg(c.Failed).arg(c.Values) +
                      logPart;
        else if (c.Exported == 0)
            problem = QStringLiteral("Nothing was pumped: none of the %1 values was exported").arg(c.Values) + logPart;
        else if (outcome.RefusedLines > 0)
            problem = QStringLiteral("Lines of the definition file refused: %1").arg(outcome.RefusedLines) +
                      logPart;
        else
            status = kExitOk;
        break;
    }
    }
    if (!problem.isEmpty())
        WriteToStandardError(problem);
    ShutdownApplication();
    return status;
}

}  // namespace voran
