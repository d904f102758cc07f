// The batch modes of the command line: each mode's parser, then its work.
#include "startup/batch_modes.h"

#include "core/core.h"
#include "reports/reports.h"
#include "startup/app_startup.h"
#include "startup/batch_periods.h"
#include "startup/command_line.h"
#include "startup/entry_steps.h"
#include "startup/error_management.h"
#include "startup/login.h"
#include "startup/mode_parsers.h"
#include "startup/program_windows.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace voran {

namespace {

// The work of a mode belongs to a part of the program this build lacks.
// A login with an initial password is for the window only, where the new
// password is asked for; a batch mode refuses it with its own line.
int refusePasswordToChange()
{
    EnsureBatchRunLog();
    const QString line = GetText(9187);
    AppendToLog(QString(), line);
    WriteToStandardError(line);
    return kExitFailed;
}

int modeNotAvailable(const QString& service)
{
    EnsureBatchRunLog();
    ReportNotYetAvailable(service);
    WriteToStandardError(service + QStringLiteral(" is not available in this build."));
    return kExitNotAvailable;
}

void setUserAndConfFolders()
{
    gFolders.UserRoot = FolderBelow(gFolders.Root, folder_names::kUser);
    gFolders.Conf = FolderBelow(gFolders.Root, folder_names::kConf);
}

// The folders of the users, and the cipher and the administrator's initial
// password of the configuration: the password check of a mode that runs
// before the application is started reads stored passwords with them.
void prepareCommandLineLogin()
{
    setUserAndConfFolders();
    LoadSecuritySettings(ProgramConfigPath());
}

int runPumpMode(const BatchLine& line)
{
    PumpRequest request;
    if (!ParsePumpCommandLine(line.canonical, request)) {
        // A line refused only because it names the source as its target
        // reaches the pumping, whose log says so beside the definition file.
        const bool sameIds = request.Mode == QLatin1String("PUMP") && !request.Source.isEmpty() &&
                             !request.DefinitionFile.isEmpty() &&
                             request.Source.compare(request.Target, Qt::CaseInsensitive) == 0;
        if (!sameIds)
            return RefuseCommandLine(line);
    }
    gBatchNoExport = false;
    gBatchNoHistory = true;
    return RunCommandLinePumping(request);
}

int runUserMode(const BatchLine& line)
{
    UserRequest request;
    if (!ParseUserCommandLine(line.canonical, request))
        return RefuseCommandLine(line);
    const auto& show = programWindows().showMainWindow;
    if (!show)
        return modeNotAvailable(QStringLiteral("The main window (VM)"));
    if (!WindowApplicationRunning())
        return RefuseWindowWithoutDisplay(QStringLiteral("the main window"));
    prepareCommandLineLogin();
    QString rights;
    const bool known = CheckUserPassword(request.UserId, request.Password, rights);
    // An initial password is replaced in the window's own login only.
    const bool toChange = known && gPasswordChangeRequired;
    if (known && !toChange) {
        gUser.Id = request.UserId.trimmed().toUpper();
        gUser.Password.clear();
        gUser.Language = request.Language;
        gUser.Rights = rights;
    }
    // The window opens also after a refused password, with nobody logged in;
    // the user the line names is never replaced by the process owner.
    if (!show(false))
        return kExitFailed;
    if (!gUser.Id.isEmpty() && gUser.Id == request.UserId.trimmed().toUpper())
        gCfg.Language = gUser.Language;
    if (toChange)
        MsgBox(GetText(9187), MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("VORAN"));
    return QCoreApplication::exec();
}

int runPortalMode(const BatchLine& line)
{
    PortalRequest request;
    if (!ParsePortalCommandLine(line.canonical, request))
        return RefuseCommandLine(line);
    gAppState.AutomaticMode = gAppState.LibraryMode = gAppState.UnattendedReport = false;
    setUserAndConfFolders();
    QString rights;
    if (!CheckUserPassword(request.UserId, request.Password, rights)) {
        EnsureBatchRunLog();
        AppendToLog(QString(), LoginRefusalText());
        WriteToStandardError(LoginRefusalText());
        return kExitFailed;
    }
    if (gPasswordChangeRequired)
        return refusePasswordToChange();
    gUser.Id = request.UserId.trimmed().toUpper();
    gUser.Password.clear();
    gUser.Rights = rights;
    gUser.Language = request.Language;
    const QString portal = request.PortalFolder.isEmpty() ? paths::withSlash(QDir::currentPath()) : request.PortalFolder;
    gFolders.UserRoot = FolderBelow(portal, QStringLiteral("USERS"));
    gFolders.User = FolderBelow(gFolders.UserRoot, gUser.Id);
    gFolders.UserReport = FolderBelow(gFolders.User, QStringLiteral("REPORT"));
    gFolders.Shared = FolderBelow(portal, folder_names::kShared);
    gFolders.SharedReport = FolderBelow(gFolders.Shared, QStringLiteral("REPORT"));
    const auto& show = programWindows().showReportManager;
    if (!show)
        return modeNotAvailable(QStringLiteral("The report manager (PAVO)"));
    if (!WindowApplicationRunning())
        return RefuseWindowWithoutDisplay(QStringLiteral("the report manager"));
    if (!CreatePortalFolders())
        return kExitFailed;
    gEdit.Mode = 8;
    return show() ? QCoreApplication::exec() : kExitFailed;
}

// A report run refused for what its line names: the reason in the run log
// and on standard error.
int refuseReportRun(const QString& reason)
{
    if (!gAppState.TextsLoaded)
        LoadShippedTexts();
    EnsureBatchRunLog();
    AppendToLog(QString(), reason);
    WriteToStandardError(reason);
    return kExitFailed;
}

int runReportMode(const BatchLine& line)
{
    QStringList templates;
    QString refusal;
    if (!ParseReportCommandLine(line.canonical, templates, &refusal))
        return refusal.isEmpty() ? RefuseCommandLine(line) : refuseReportRun(refusal);
    gAppState.AutomaticMode = true;
    gAppState.LibraryMode = false;
    // The print key of the line has no effect: books are never printed.
    BatchReportRequest request;
    request.Names = templates;
    request.TemplatesFolder = paths::withSlash(gReportBaseFolder);
    request.BooksFolder = paths::withSlash(gReportTemplateFolder);
    const DateParts day = DatePartsOf(gReportDate);
    request.ClosingDay = QDate(day.year, day.month, day.day);
    request.Days = gReportDays;
    request.AppendDate = true;
    gAppState.UnattendedReport = true;
    QStringList findings;
    const bool done = CreateReportsBatch(gCodeCells, request, &findings);
    gAppState.UnattendedReport = false;
    if (!done) {
        // What the report log says of the run, on standard error too.
        findings.removeAll(QString());
        if (findings.isEmpty())
            findings << QStringLiteral("Not every template gave its report book; the log says why: ") +
                            gRunFiles.RunLog;
        WriteToStandardError(findings.join(QLatin1Char(' ')));
    }
    return done ? kExitOk : kExitFailed;
}

// The request of modes AC and GEE; false when the parser refused it.
bool parseBatchRequest(const BatchLine& line, const QString& mode)
{
    gBatch = gBatchEmpty;
    gBatch.Mode = mode;
    gTaskFile = gTaskFile2;
    gUser = gUserEmpty;
    return ParseBatchCommandLine(line.canonical, gBatch, gTaskFile, gUser);
}

int runCalculationMode(const BatchLine& line)
{
    if (!parseBatchRequest(line, QStringLiteral("AC")))
        return RefuseCommandLine(line);
    // An unattended calculation logs nobody in: the user of the line is not verified.
    gUser = gUserEmpty;
    return RunCommandLineCalculation(gBatch, gTaskFile, line.logged);
}

int runGrossErrorMode(const BatchLine& line)
{
    if (!parseBatchRequest(line, QStringLiteral("GEE")))
        return RefuseCommandLine(line);
    prepareCommandLineLogin();
    QString rights;
    const bool known = CheckUserPassword(gUser.Id, gUser.Password, rights);
    gUser.Password.clear();
    gUser.Rights = rights;
    if (known && gPasswordChangeRequired)
        return refusePasswordToChange();
    if (!known || rights != QLatin1String("7")) {
        EnsureBatchRunLog();
        const QStringList lines {LoginRefusalText(), QStringLiteral("Operation canceled.")};
        AppendToLog(QString(), lines);
        WriteToStandardError(lines.join(QLatin1Char(' ')));
        return kExitFailed;
    }
    // Where windows can show, the gross-error warning and the elimination
    // window of the run are windows, and so is the review of the changed
    // measurement types after it.
    const auto& prepare = programWindows().prepareModalForms;
    const bool windows = prepare && WindowApplicationRunning();
    if (windows)
        prepare();
    // A build without the windows says that instead.
    gEliminationWindowCanShow = windows || !prepare;
    const int status = RunBatchCalculation(gBatch, gTaskFile);
    gEliminationWindowCanShow = true;
    if (!gBatch.ResultMessage.isEmpty())
        AppendToLog(QString(), gBatch.ResultMessage);
    if (windows) {
        gAppState.AutomaticMode = false;
        ReviewChangedTypes(gTaskFile.Folder + gTaskFile.Name + gTaskFile.Extension);
    }
    ShutdownApplication();
    return status;
}

int runSimulationMode(const BatchLine& line)
{
    SimulationRequest request;
    if (!ParseSimulationCommandLine(line.canonical, request))
        return RefuseCommandLine(line);
    return RunCommandLineSimulation(request, line);
}

}  // namespace

void EnsureBatchRunLog()
{
    if (!gRunFiles.RunLog.isEmpty())
        return;
    if (gTaskFile.Name.isEmpty())
        gTaskFile.Name = QStringLiteral("???");
    if (gFolders.Root.isEmpty())
        gFolders.Root = paths::programRoot();
    gFolders.Logbook = FolderBelow(gFolders.Root, folder_names::kLogbook);
    gFolders.Data = FolderBelow(gFolders.Root, folder_names::kData);
    QDir().mkpath(gFolders.Logbook);
    StartRunLog(QDate::currentDate(), gTaskFile.Name);
}

void WriteToStandardError(const QString& text)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(ExecutableName()), qPrintable(ShownControlCharacters(text)));
}

int RefuseCommandLine(const BatchLine& line)
{
    // A refused line leaves its log line and nothing else: no language
    // database is made for it.
    if (!gAppState.TextsLoaded)
        LoadShippedTexts();
    EnsureBatchRunLog();
    const QString entry = GetText(94) + QStringLiteral(" \"") + EchoedText(line.logged) + QLatin1Char('"');
    AppendToLog(QString(), entry);
    WriteToStandardError(entry);
    return kExitFailed;
}

int DispatchCommandLine(const BatchLine& line)
{
    if (gFolders.Root.isEmpty())
        gFolders.Root = paths::programRoot();
    const QString mode = ModeWordOf(line.canonical);
    if (mode == QLatin1String("PUMP"))
        return runPumpMode(line);
    if (mode == QLatin1String("VM"))
        return runUserMode(line);
    if (mode == QLatin1String("PAVO"))
        return runPortalMode(line);
    if (mode == QLatin1String("AR"))
        return runReportMode(line);
    if (mode == QLatin1String("AC"))
        return runCalculationMode(line);
    if (mode == QLatin1String("GEE"))
        return runGrossErrorMode(line);
    if (mode == QLatin1String("AS"))
        return runSimulationMode(line);
    return RefuseCommandLine(line);
}

}  // namespace voran
