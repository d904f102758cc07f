#include "startup/app_startup.h"

#include "core/core.h"
#include "history/history.h"
#include "refdata/refdata.h"
#include "solver/solver.h"
#include "sources/sources.h"
#include "startup/subsystem_services.h"

#include <QDateTime>

namespace voran {

namespace {

const QString kTaskExtension = QStringLiteral(".BDT");

// Steps 3 to 6: the root, the task folder and the task name, then the fixed
// folders below the root.
void setFoldersForTask(const QString& taskPath)
{
    gTaskFile.Folder.clear();
    gFolders.Root = paths::programRoot();
    const QString path = taskPath.trimmed();
    if (!path.isEmpty()) {
        gAppState.AutomaticMode = true;
        const BatchTaskPlace place = LocateBatchTask(path, gFolders.Root);
        // Another root only when it is an installation of its own; the run
        // refuses any other before it starts.
        const QString root = BatchRootOf(place, gFolders.Root);
        if (!root.isEmpty())
            gFolders.Root = root;
        gTaskFile.Name = place.name;
        gFolders.Task = place.taskFolder;
    } else {
        gAppState.AutomaticMode = false;
        gTaskFile.Name.clear();
        gFolders.Task = FolderBelow(gFolders.Root, folder_names::kTask);
    }
    gAppState.DataTime.clear();
    SetFolderPaths();
    gTaskFile.Folder = gFolders.Task;
    gTaskFile.Extension = kTaskExtension;
}

// Step 10: the run log, the task's warnings copy and the start line of an
// unattended run.
void startBatchLogs()
{
    StartRunLog(RunStartDay(), QString());
    StartBatchWarningsFile(gRunFilesLog.Warnings);
    const QString word = gAppState.LibraryMode ? QStringLiteral("Start") : GetText(511);
    AppendToLog(QString(), RunHeadLine(gTaskFile.Name, word));
    if (!IsSameFolder(gFolders.Root, paths::programRoot()))
        AppendToLog(QString(), GetText(9505).arg(gFolders.Root, paths::programRoot()));
}

}  // namespace

QString RunHeadLine(const QString& task, const QString& word)
{
    return LogTimeStamp(QDateTime::currentDateTime()) + QStringLiteral(": ") + task + QStringLiteral(" - ") + word;
}

namespace {

// InitApplication; `batchLogs` starts the run log and the warnings copy of a
// batch run when the path switches automatic mode on.
bool initialise(const QString& taskPath, bool batchLogs)
{
    SetProgramVersion();
    BuildFixedWords();
    gErrorCaption = QStringLiteral("Error...");
    gInfoCaption = QStringLiteral("Info...");
    gExcelCaption = QStringLiteral("Microsoft Excel [via ") + ApplicationTitle() + QStringLiteral("]");
    InstallSubsystemServices();
    InstallTaskCaptionSource();
    InstallListingTitleSource();
    InstallImageIdList();

    setFoldersForTask(taskPath);

    ResetLanguageTexts();

    gRunFiles = RunFileNames{};
    SetResultFileNames(gTaskFile.Folder, gTaskFile.Name);

    CreateProgramFolders();
    // The run log first: it names a components database that is rewritten.
    if (batchLogs && gAppState.unattended())
        startBatchLogs();
    // A new installation gets its components database from the shipped data,
    // as does one whose database is empty or damaged. An older one is brought
    // to the current structure here, once, so that the editors only read it.
    if (EnsureComponentsDatabase())
        UpgradeComponentsDatabase();
    EnsureVleWorkbooks(gFolders.Data);
    EnsureStrapsDatabase();

    if (!gAppState.LibraryMode && !Init_Tests())
        return false;

    InitConfiguration();

    gAppState.TaskModified = false;
    gHistoryDb.HistoryAvailable = false;
    gHistoryDb.HistoryOpen = false;

    if (!gAppState.unattended()) {
        AreUsersConverted();
        gUser = gUserEmpty;
    }
    // A batch run reads the register of data sources as the window does: a
    // root that never saw the window gets it here, taken over from an older
    // register where there is one, and a register that holds nothing yet takes
    // the sources an installation lists for it.
    if (!gAppState.LibraryMode) {
        AreSourcesConverted();
        RegisterSeedSources();
        ResetSourceTables();
    }

    SetModelLimits();

    // The descriptions stay empty in automatic and library mode.
    InitPropertyMethods([](int number) { return GetText(number); });
    ClearModel();
    InitSolverVariables();
    return true;
}

}  // namespace

bool InitApplication(const QString& taskPath)
{
    return initialise(taskPath, true);
}

bool InitApplicationOnTask(const QString& taskPath)
{
    const bool automatic = gAppState.AutomaticMode;
    const bool started = initialise(taskPath, false);
    gAppState.AutomaticMode = automatic;
    return started;
}

}  // namespace voran
